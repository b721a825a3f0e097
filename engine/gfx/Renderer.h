#pragma once
// The renderer behind the frame: the null backend for tests and --no-render, the OpenGL
// backend for the window and offscreen screenshots.
#include <memory>
#include <string>

#include "engine/gfx/GuiDisplayList.h"
#include "engine/gfx/SceneDrawList.h"
#include "engine/gfx/Texture.h"

namespace vx {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;
    // Called once per frame before anything is drawn; width and height in pixels.
    virtual void beginFrame(int width, int height, Color clearColor) = 0;
    // The 3D scene, drawn before the GUI; backends without 3D drawing ignore it.
    virtual void drawScene(const SceneDrawList&) {}
    virtual void drawGui(const GuiDisplayList& list) = 0;
    virtual void endFrame() = 0;
    // Between frames: the work a material's first draw would do (uploading its textures, the
    // driver's build of its shader state), so that the first frame showing it costs what later
    // ones do; done now or spread over the coming frames, as the backend says. Backends with
    // no such work ignore it.
    virtual void prepare(const Material&) {}
    // The same for a texture: uploaded now (a picture kept for later is decoded for it).
    virtual void prepare(const TexturePtr&) {}
    // The last finished frame as a texture (bottom row first); false when the backend draws nothing.
    virtual bool readPixels(Texture& out) = 0;

    // A picture that does not change, drawn once and shown again: holdBackdrop() keeps what this
    // frame has drawn so far; drawBackdrop(), right after beginFrame(), draws the kept picture
    // and says whether it could (one is kept, of this frame's size); releaseBackdrop() frees it.
    // Backends that draw nothing keep nothing.
    virtual void holdBackdrop() {}
    virtual bool drawBackdrop() { return false; }
    virtual void releaseBackdrop() {}

    // What drawScene() submitted since the last beginFrame() (backends that count it).
    const RenderStats& frameStats() const { return frameStats_; }

protected:
    RenderStats frameStats_;
};

class NullRenderer final : public Renderer {
public:
    const char* name() const override { return "null"; }
    void beginFrame(int, int, Color) override { frameStats_ = {}; }
    void drawScene(const SceneDrawList& list) override { frameStats_ += list.stats(); }
    void drawGui(const GuiDisplayList&) override {}
    void endFrame() override {}
    bool readPixels(Texture&) override { return false; }
};

}  // namespace vx
