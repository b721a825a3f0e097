#pragma once
// An OpenGL 3.3 core context: on a desktop window, or headless for tests, CI and --headless
// runs. Headless uses SDL's "offscreen" video driver (EGL; Mesa's llvmpipe renders without any
// display server) and falls back to a hidden window on the default driver. The environment
// variable SDL_VIDEODRIVER, when set, overrides the driver choice.
//
// The GlRenderer draws into its own framebuffer; with a window, call swap() after endFrame().
// SDL stays behind this header: the window is an opaque member.
#include <memory>
#include <string>

struct SDL_Window;

namespace vx {

class GlContext {
public:
    // nullptr on failure, with the reason in error.
    static std::unique_ptr<GlContext> createWindow(const std::string& title, int width, int height, bool resizable,
                                                   std::string& error);
    static std::unique_ptr<GlContext> createOffscreen(int width, int height, std::string& error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    void makeCurrent();
    void swap();
    void setVsync(bool on);
    // Drawable size in pixels (larger than the window size on high-density screens).
    int width() const;
    int height() const;
    // The window's size in screen coordinates, as its mouse events count them.
    int windowWidth() const;
    int windowHeight() const;
    void setTitle(const std::string& title);
    bool offscreen() const { return offscreen_; }
    // Video driver, GL renderer and version, for logs: "offscreen: llvmpipe (...), 4.5 (Core Profile) Mesa ...".
    const std::string& description() const { return description_; }

private:
    GlContext() = default;
    static std::unique_ptr<GlContext> create(const std::string& title, int width, int height, unsigned flags,
                                             bool offscreen, std::string& error);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool videoStarted_ = false;
    std::string driver_;
    std::string description_;
};

}  // namespace vx
