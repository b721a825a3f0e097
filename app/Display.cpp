#include "app/Display.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/gfx/gl/GlContext.h"
#include "engine/gfx/gl/GlRenderer.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/UiInputDispatcher.h"

namespace vx::app {

namespace {

// Headless without drawing: the null renderer, no events.
class NullDisplay final : public Display {
public:
    std::unique_ptr<Renderer> makeRenderer(const std::filesystem::path&) override { return std::make_unique<NullRenderer>(); }
};

// An OpenGL context, offscreen or on a window; the window also brings the desktop's events.
class GlDisplay final : public Display {
public:
    GlDisplay(std::unique_ptr<GlContext> context, std::string title) : context_(std::move(context)), title_(std::move(title)) {}

    std::unique_ptr<Renderer> makeRenderer(const std::filesystem::path& programCacheFolder) override {
        auto renderer = std::make_unique<GlRenderer>(*context_, text_, programCacheFolder);
        // A lowered resolution is shown scaled up to the surface, as on the window.
        if (context_->offscreen()) renderer->setOutputSize(context_->width(), context_->height());
        return renderer;
    }
    TextEngine* textEngine() override { return &text_; }

    // The window is the phone's panel: a set resolution changes the size frames are drawn at,
    // never the window's, and the renderer scales each frame to the window.
    void attach(World& world) override {
        if (context_->offscreen()) return;
        world.platform().screenWidth = context_->width();
        world.platform().screenHeight = context_->height();
        drawableWidth_ = context_->width();
        drawableHeight_ = context_->height();
    }

    bool pumpEvents(World& world) override {
        if (context_->offscreen()) return true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return false;
            handle(world, e);
        }
        // Text input is on only while a UI input field has the focus, so that letter keys
        // stay game keys otherwise.
        UiInputDispatcher* ui = UiInputDispatcher::current(world);
        bool typing = ui && ui->wantsTextInput();
        if (typing != SDL_IsTextInputActive()) typing ? SDL_StartTextInput() : SDL_StopTextInput();
        return true;
    }

    void present() override {
        if (!context_->offscreen()) context_->swap();
    }

    void showFrameRate(double fps) override {
        if (context_->offscreen()) return;
        char title[64];
        std::snprintf(title, sizeof title, "%s - %.0f fps", title_.c_str(), fps);
        context_->setTitle(title);
    }

private:
    // Window points to screen pixels (y upwards) at the current resolution.
    Vec2 toTouch(World& world, int x, int y) const {
        int ww = context_->windowWidth(), wh = context_->windowHeight();
        const Platform& p = world.platform();
        float sx = ww > 0 ? static_cast<float>(p.screenWidth) / static_cast<float>(ww) : 1.0f;
        float sy = wh > 0 ? static_cast<float>(p.screenHeight) / static_cast<float>(wh) : 1.0f;
        return {static_cast<float>(x) * sx, static_cast<float>(p.screenHeight) - static_cast<float>(y) * sy};
    }

    // The screen follows a resized window and keeps a lowered resolution's share of it.
    void windowResized(World& world) {
        Platform& p = world.platform();
        int w = context_->width(), h = context_->height();
        if (drawableWidth_ > 0 && drawableHeight_ > 0) {
            p.screenWidth = std::max(1, static_cast<int>(std::lround(static_cast<double>(w) * p.screenWidth / drawableWidth_)));
            p.screenHeight = std::max(1, static_cast<int>(std::lround(static_cast<double>(h) * p.screenHeight / drawableHeight_)));
        } else {
            p.screenWidth = w;
            p.screenHeight = h;
        }
        drawableWidth_ = w;
        drawableHeight_ = h;
    }

    static Key keyOf(SDL_Keycode k) {
        switch (k) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        case SDLK_s: return Key::S;
        case SDLK_w: return Key::W;
        case SDLK_q: return Key::Q;
        case SDLK_e: return Key::E;
        case SDLK_c: return Key::C;
        case SDLK_F1: return Key::F1;
        case SDLK_F2: return Key::F2;
        case SDLK_MENU: return Key::Menu;
        default: return Key::None;
        }
    }

    // Backspace and Return edit the focused text field; true when the key was used so.
    static bool editKey(World& world, SDL_Keycode k) {
        UiInputDispatcher* ui = UiInputDispatcher::current(world);
        if (!ui || !ui->wantsTextInput()) return false;
        if (k == SDLK_BACKSPACE) ui->backspace();
        else if (k == SDLK_RETURN) ui->submit();
        else return false;
        return true;
    }

    // A and D tilt the desktop "device" left and right while held, as a phone's accelerometer
    // would read it; with neither held it lies flat.
    void tiltKey(Input& in, SDL_Keycode k, bool down) {
        if (k == SDLK_a) tiltLeft_ = down;
        else if (k == SDLK_d) tiltRight_ = down;
        else return;
        constexpr float kTilt = 0.35f;
        float x = (tiltRight_ ? kTilt : 0.0f) - (tiltLeft_ ? kTilt : 0.0f);
        in.setAcceleration({x, 0, -std::sqrt(1 - x * x)});
    }

    void handle(World& world, const SDL_Event& e) {
        Input& in = world.input();
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                in.pointerDown(0, toTouch(world, e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) in.pointerMove(0, toTouch(world, e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                in.pointerUp(0, toTouch(world, e.button.x, e.button.y));
            }
            break;
        case SDL_TEXTINPUT:
            if (UiInputDispatcher* ui = UiInputDispatcher::current(world)) ui->typeText(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (SDL_IsTextInputActive() && editKey(world, e.key.keysym.sym)) break;
            // F3 sends the app to the background and back, as a phone's home button would.
            if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) world.platform().setPaused(!world.platform().paused());
            if (!e.key.repeat)
                if (Key k = keyOf(e.key.keysym.sym); k != Key::None) in.keyDown(k);
            tiltKey(in, e.key.keysym.sym, true);
            break;
        case SDL_KEYUP:
            if (Key k = keyOf(e.key.keysym.sym); k != Key::None) in.keyUp(k);
            tiltKey(in, e.key.keysym.sym, false);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                windowResized(world);
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                world.platform().setPaused(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                world.platform().setPaused(false);
            }
            break;
        default:
            break;
        }
    }

    std::unique_ptr<GlContext> context_;
    std::string title_;
    TextEngine text_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    bool mouseDown_ = false;
    bool tiltLeft_ = false, tiltRight_ = false;
};

}  // namespace

std::unique_ptr<Display> Display::offscreen(int width, int height, bool noRender, std::string& error) {
    if (noRender) return std::make_unique<NullDisplay>();
    auto context = GlContext::createOffscreen(width, height, error);
    if (!context) return nullptr;
    return std::make_unique<GlDisplay>(std::move(context), "");
}

std::unique_ptr<Display> Display::window(const std::string& title, int width, int height, std::string& error) {
    auto context = GlContext::createWindow(title, width, height, true, error);
    if (!context) return nullptr;
    context->setVsync(true);
    return std::make_unique<GlDisplay>(std::move(context), title);
}

}  // namespace vx::app
