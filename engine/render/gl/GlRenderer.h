#pragma once
// The OpenGL 3.3 backend. A frame is drawn into an offscreen frame target (so the last frame
// can always be read back), then copied to the window in endFrame(); the caller swaps:
//
//   renderer.beginFrame(w, h, clear);   // 3D passes will draw into the bound target here
//   renderer.drawGui(displayList);
//   renderer.endFrame();
//   context.swap();
//
// The frame is drawn at the size beginFrame() gives (the platform's resolution) and shown
// scaled to the output: the window's drawable size, or for an offscreen context the size set
// with setOutputSize() (the frame's own size until then). A lowered resolution thus looks as
// on a phone, softer but filling the screen, in the window and in what readPixels() returns.
//
// GUI commands are drawn back to front (GuiDisplayList::sortedForDrawing), each through its own
// matrix, scissored to its screen-space clip rectangle (an all-zero clip, the default, means
// not clipped), blended when alphaBlend is set. Boxes are flat colour, or their texture when
// one is given; textures show their uv rectangle (v upwards, as Texture stores rows) stretched
// over rect, so the GUI's scale modes arrive as rect + uv; text is laid out by the TextEngine
// inside rect with the command's alignment, word wrap, font size and colour.
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlFrameTarget.h"
#include "engine/render/gl/GlGlyphAtlas.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlSceneRenderer.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/text/TextEngine.h"

namespace vx {

class GlRenderer final : public Renderer {
public:
    // The context must be current; throws GlError when the shaders cannot be built.
    GlRenderer(GlContext& context, TextEngine& text);
    ~GlRenderer() override;

    const char* name() const override { return "opengl"; }
    void beginFrame(int width, int height, Color clearColor) override;
    void drawScene(const SceneDrawList& list) override {
        target_.bind(width_, height_);
        frameStats_ += scene_.draw(list, width_, height_);
    }
    void drawGui(const GuiDisplayList& list) override;
    void endFrame() override;
    // The frame finished by the last endFrame() at the output size; false before the first
    // one and while drawing.
    bool readPixels(Texture& out) override;

    // Offscreen only: the size frames are shown at (0 x 0: each frame's own size).
    void setOutputSize(int width, int height);
    int outputWidth() const;
    int outputHeight() const;

    size_t cachedTextureCount() const { return textures_.size(); }

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct BatchState {
        GLuint texture = 0;
        bool alphaOnly = false;
        bool blend = true;
        bool scissor = false;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        bool operator==(const BatchState&) const = default;
    };

    void drawCommand(const GuiCommand& command);
    void drawText(const GuiCommand& command, BatchState state);
    BatchState stateFor(const GuiCommand& command) const;
    void setState(const BatchState& state);
    void pushQuad(const Rect& rect, const Affine2& m, float u0, float vTop, float u1, float vBottom, Color c);
    void flush();

    GlContext& context_;
    TextEngine& text_;
    GlProgram program_;
    GLint viewSizeUniform_ = -1, alphaOnlyUniform_ = -1;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    GlFrameTarget target_;
    GlFrameTarget scaled_;  // the frame at the output size, for readPixels()
    GlTextureCache textures_;
    GlSceneRenderer scene_{textures_};
    GlGlyphAtlas atlas_;
    BatchState state_;
    std::vector<Vertex> vertices_;
    std::vector<const GuiCommand*> sorted_;
    int width_ = 0, height_ = 0;
    int outputWidth_ = 0, outputHeight_ = 0;
    bool frameReady_ = false;
};

}  // namespace vx
