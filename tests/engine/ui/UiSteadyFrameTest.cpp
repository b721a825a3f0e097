// Counts heap allocations of the UI layer's drawing once a screen has been drawn before.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {
// Counts calls to the global operator new, which is replaced below for the whole test program, so
// it is atomic in case other threads allocate.
std::atomic<long> allocations{0};
}  // namespace

// Array new ends up here too, as its default form calls this one. A request for zero bytes takes
// one, because operator new may not return null.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vx::test {
namespace {

TEST(UiSteadyFrame, DrawingAnUnchangedScreenDoesNotAllocate) {
    TestWorld w;
    UiSystem& ui = addUi(w);
    Canvas& canvas = makeCanvas(w, "HUD", 0);
    for (int i = 0; i < 8; ++i) {
        SceneObject& box = makeBox(w, canvas.object(), "label " + std::to_string(i), {0, i * 40.0f, 300, 40});
        box.addComponent<UiImage>();
        auto& text = w->createObject("text", &box).addComponent<UiText>();
        text.text = i % 2 ? "plain label number " + std::to_string(i)
                          : "label <color=#ffff00ff>coloured " + std::to_string(i) + "</color> end";
    }
    // These frames let buffers and cached text grow to their final size before counting starts.
    w.runFrames(2);
    size_t commands = ui.displayList().size();

    long before = allocations.load();
    // Calls the drawing directly, so allocations elsewhere in a frame do not count.
    for (int i = 0; i < 10; ++i) ui.renderUi(w.world(), w->renderer());
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(ui.displayList().size(), commands);
}

}  // namespace
}  // namespace vx::test
