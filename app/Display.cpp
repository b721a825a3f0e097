#include "app/Display.h"

namespace vx::app {

namespace {

// Headless without drawing: the null renderer, no events.
class NullDisplay final : public Display {
public:
    std::unique_ptr<Renderer> makeRenderer() override { return std::make_unique<NullRenderer>(); }
};

}  // namespace

std::unique_ptr<Display> Display::offscreen(int, int, bool noRender, std::string& error) {
    if (noRender) return std::make_unique<NullDisplay>();
    error = "offscreen rendering is not available in this build";
    return nullptr;
}

std::unique_ptr<Display> Display::window(const std::string&, int, int, std::string& error) {
    error = "windows are not available in this build";
    return nullptr;
}

}  // namespace vx::app
