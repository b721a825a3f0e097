#pragma once
// How a scene builds its objects. A build function is either plain,
//
//   void buildDemoScene(World& world);                 // everything in one go
//
// or a coroutine that may be spread over frames when the scene loads in the background:
//
//   SceneBuild buildGameScene(World& world) {
//       for (...) { loadPicture(world, name); co_yield share; }   // a point to pause at
//       makeObjects(world);
//   }
//
// Each co_yield gives how much of the build is done (0 to 1) and lets a background load go on
// in the next frame when this frame's budget is spent; a load at once runs every step in the
// same frame. Write build coroutines as free functions: their parameters are copied into the
// coroutine, captures of a lambda would not be.
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace vx {

class World;

class SceneBuild {
public:
    struct promise_type {
        float progress = 0;
        std::exception_ptr error;
        SceneBuild get_return_object() { return SceneBuild(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(float done) noexcept {
            progress = done;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit SceneBuild(Handle h) : handle_(h) {}
    SceneBuild(SceneBuild&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    SceneBuild& operator=(SceneBuild&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;
    ~SceneBuild() { reset(); }

    // Runs the build up to its next co_yield or its end; true while steps remain. An exception
    // of the build comes out here.
    bool step();
    bool done() const { return !handle_ || handle_.done(); }
    // The share done by the last step: what it yielded, 1 once the build has ended.
    float progress() const;

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// One entry's build: a plain function of the world or a SceneBuild coroutine.
class SceneBuilder {
public:
    SceneBuilder() = default;
    template <class F>
        requires std::invocable<F&, World&>
    SceneBuilder(F f) {
        if constexpr (std::is_same_v<std::invoke_result_t<F&, World&>, SceneBuild>) {
            make_ = std::move(f);
        } else {
            make_ = [plain = std::function<void(World&)>(std::move(f))](World& world) { return inOneStep(plain, world); };
        }
    }

    explicit operator bool() const { return static_cast<bool>(make_); }
    SceneBuild operator()(World& world) const { return make_(world); }

private:
    static SceneBuild inOneStep(std::function<void(World&)> build, World& world);

    std::function<SceneBuild(World&)> make_;
};

}  // namespace vx
