/*
 * Brings up SDL video, a window and an OpenGL context in that order, and takes them down in
 * reverse. Both public factories go through create(), which returns a context only when every step
 * has worked. Failed steps append their reason to error, so a headless start that tries two
 * drivers can report both. The driver name is kept because createWindow() uses it to recognise a
 * window nobody could see.
 */
#include "engine/gfx/gl/GlContext.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/gfx/gl/RasteriserThreads.h"

namespace vx {

namespace {

// Starts SDL video on the named driver, or on SDL's own choice when driver is null. SDL counts
// these starts, so one made while video is already running adds a reference and keeps the current
// driver.
bool startVideo(const char* driver, std::string& error) {
    // The hint only picks the driver for this start; SDL_VIDEODRIVER in the environment wins.
    std::string previous = SDL_GetHint(SDL_HINT_VIDEODRIVER) ? SDL_GetHint(SDL_HINT_VIDEODRIVER) : "";
    if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!ok) error += std::string(driver ? driver : "default") + " video driver: " + SDL_GetError() + "; ";
    // The earlier hint is put back even after a failure, so that the next start is not tied to
    // this driver.
    if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, previous.empty() ? nullptr : previous.c_str());
    return ok;
}

// Must run before the window is created, since SDL picks the window's pixel format from these
// attributes.
void requestCoreProfile() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // No depth buffer for the window itself: the renderer draws into its own framebuffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

}  // namespace

std::unique_ptr<GlContext> GlContext::createWindow(const std::string& title, int width, int height, bool resizable,
                                                   std::string& error) {
    error.clear();
    unsigned flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? static_cast<unsigned>(SDL_WINDOW_RESIZABLE) : 0u);
    auto context = create(title, width, height, flags, false, error);
    // Without a display SDL falls back to its offscreen driver: a window nobody sees. Only
    // an explicit SDL_VIDEODRIVER=offscreen asks for that.
    if (context && context->driver_ == "offscreen" && !std::getenv("SDL_VIDEODRIVER")) {
        // Returning here destroys the finished context, which closes its window and releases
        // video.
        error = "no display to open a window on (SDL fell back to its offscreen video driver)";
        return nullptr;
    }
    return context;
}

// Tries the offscreen driver first, then whatever SDL picks. After a successful second try error
// may still hold the first one's reason, so the returned pointer is what tells success.
std::unique_ptr<GlContext> GlContext::createOffscreen(int width, int height, std::string& error) {
    error.clear();
    unsigned flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    std::unique_ptr<GlContext> context;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // A context on SDL's offscreen driver needs no display server at all.
        bool forced = std::getenv("SDL_VIDEODRIVER") != nullptr;
        if (!forced && startVideo("offscreen", error)) {
            context = create("offscreen", width, height, flags, true, error);
            // If create() failed, it has already released its own reference, so this call shuts
            // video down and the attempt below can start on another driver.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the context holds its own reference
        }
    }
    if (!context) context = create("offscreen", width, height, flags, true, error);
    if (!context) {
        error = "no OpenGL 3.3 context could be made headless: " + error;
        return nullptr;
    }
    // Offscreen, the frame waits for the software rasteriser's threads every time (see
    // GlRenderer's endFrame()); they are there once the context is.
    spreadRasteriserThreads();
    return context;
}

std::unique_ptr<GlContext> GlContext::create(const std::string& title, int width, int height, unsigned flags,
                                             bool offscreen, std::string& error) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GlContext> context(new GlContext);
    context->offscreen_ = offscreen;
    if (!startVideo(nullptr, error)) return nullptr;
    // Set only after a successful start, so the destructor gives back exactly the reference taken
    // here. Each later return relies on that destructor to undo the steps done so far.
    context->videoStarted_ = true;
    requestCoreProfile();
    context->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        static_cast<Uint32>(flags));
    // Read before the window is checked, so that the failure messages can name the driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    context->driver_ = driver ? driver : "unknown";
    const std::string& where = context->driver_;
    if (!context->window_) {
        error += where + " window: " + SDL_GetError() + "; ";
        return nullptr;
    }
    context->context_ = SDL_GL_CreateContext(context->window_);
    if (!context->context_) {
        error += where + " OpenGL 3.3 core context: " + SDL_GetError() + "; ";
        return nullptr;
    }
    // epoxy reports ten times the major version plus the minor, so 3.3 is 33 and 4.5 is 45. It
    // needs a current context, which SDL_GL_CreateContext() has just provided.
    if (epoxy_gl_version() < 33) {
        error += where + ": OpenGL " + std::to_string(epoxy_gl_version()) + " is older than 3.3; ";
        return nullptr;
    }
    context->description_ = where + ": " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
                            reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return context;
}

// The context goes before its window and video goes last. Each step is tested because create() may
// have stopped part way.
GlContext::~GlContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

// Does nothing offscreen, so callers need not tell the two kinds apart.
void GlContext::swap() {
    if (!offscreen_) SDL_GL_SwapWindow(window_);
}

// SDL applies the interval to the current context, so this one must be current.
void GlContext::setVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

// On a screen with two pixels per coordinate, an 800-wide window gives 1600 here and 800 from
// windowWidth(). Mouse positions need scaling by that ratio to become pixels.
int GlContext::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlContext::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int GlContext::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int GlContext::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}


void GlContext::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

}  // namespace vx
