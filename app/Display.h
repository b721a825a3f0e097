#pragma once
// Where frames go: a desktop window (SDL2 + OpenGL) with its events, or an offscreen surface
// for headless runs (OpenGL, or nothing at all with --no-render).
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace vx {
class World;
}

namespace vx::app {

class Display {
public:
    virtual ~Display() = default;
    static std::unique_ptr<Display> window(const std::string& title, int width, int height, std::string& error);
    static std::unique_ptr<Display> offscreen(int width, int height, bool noRender, std::string& error);

    virtual std::unique_ptr<Renderer> makeRenderer() = 0;
    virtual void attach(World&) {}
    // Moves platform events into the world; false when the user closed the window.
    virtual bool pumpEvents(World&) { return true; }
    virtual void present() {}
};

}  // namespace vx::app
