#pragma once
// The renderer behind the frame: the null backend for tests and --no-render, the OpenGL
// backend for the window and offscreen screenshots.
#include <memory>
#include <string>

#include "engine/render/GuiDisplayList.h"
#include "engine/render/Texture.h"

namespace vx {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;
    // Called once per frame before anything is drawn; width and height in pixels.
    virtual void beginFrame(int width, int height, Color clearColor) = 0;
    virtual void drawGui(const GuiDisplayList& list) = 0;
    virtual void endFrame() = 0;
    // The last finished frame as a texture (bottom row first); false when the backend draws nothing.
    virtual bool readPixels(Texture& out) = 0;
};

class NullRenderer final : public Renderer {
public:
    const char* name() const override { return "null"; }
    void beginFrame(int, int, Color) override {}
    void drawGui(const GuiDisplayList&) override {}
    void endFrame() override {}
    bool readPixels(Texture&) override { return false; }
};

}  // namespace vx
