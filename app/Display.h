#pragma once
// Where frames go: a desktop window (SDL2 + OpenGL) with its events, or an offscreen surface
// for headless runs (OpenGL, or nothing at all with --no-render).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/gfx/Renderer.h"

namespace vx {
class World;
class TextEngine;
}

namespace vx::app {

class Display {
public:
    virtual ~Display() = default;
    static std::unique_ptr<Display> window(const std::string& title, int width, int height, std::string& error);
    static std::unique_ptr<Display> offscreen(int width, int height, bool noRender, std::string& error);

    // A drawing renderer keeps its linked shader programs in `programCacheFolder` for later runs.
    virtual std::unique_ptr<Renderer> makeRenderer(const std::filesystem::path& programCacheFolder) = 0;
    // The text engine the renderer draws with, for the UI layer to share; null without one.
    virtual TextEngine* textEngine() { return nullptr; }
    virtual void attach(World&) {}
    // Moves platform events into the world; false when the user closed the window.
    virtual bool pumpEvents(World&) { return true; }
    virtual void present() {}
    // The frames per second of the last second, for the window's title.
    virtual void showFrameRate(double) {}
};

}  // namespace vx::app
