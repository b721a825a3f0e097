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
//
// A 3D scene is drawn when the next non-empty GUI list comes, or at endFrame(); a GUI list with
// an unblended quad over the whole frame (an opaque full-screen page) hides it, and the commands
// under that quad: they are not drawn at all, and frameStats() counts only what was.
//
// Materials given to prepare(), and the scene programs' own warm-up draws, wait until a frame
// has shown something, so that nothing holds the first picture back; after it, one of them is
// prepared as each frame begins.
#include <cstddef>
#include <filesystem>
#include <memory>

#include "engine/gfx/Renderer.h"

namespace vx {

class GlContext;
class TextEngine;

// OpenGL and its types stay behind this header, inside engine/gfx/gl.
class GlRenderer final : public Renderer {
public:
    // The context must be current; throws GlError when the shaders cannot be built. Linked
    // programs are kept in `programCacheFolder` for later runs (see GlProgramCache); none
    // without one.
    GlRenderer(GlContext& context, TextEngine& text, std::filesystem::path programCacheFolder = {});
    ~GlRenderer() override;

    const char* name() const override { return "opengl"; }
    void beginFrame(int width, int height, Color clearColor) override;
    void drawScene(const SceneDrawList& list) override;
    void drawGui(const GuiDisplayList& list) override;
    void endFrame() override;
    void prepare(const Material& material) override;
    void prepare(const TexturePtr& texture) override;
    // The frame finished by the last endFrame() at the output size; false before the first
    // one and while drawing.
    bool readPixels(Texture& out) override;
    void holdBackdrop() override;
    bool drawBackdrop() override;
    void releaseBackdrop() override;

    // Offscreen only: the size frames are shown at (0 x 0: each frame's own size).
    void setOutputSize(int width, int height);
    int outputWidth() const;
    int outputHeight() const;

    size_t cachedTextureCount() const;

private:
    struct Impl;  // the GUI program and buffers, the frame target, texture cache, glyph atlas, scene pass
    std::unique_ptr<Impl> impl_;
};

}  // namespace vx
