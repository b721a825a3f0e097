// The UI layer through the OpenGL backend, offscreen: a canvas with a text, a half-filled image
// and a button, checked at chosen pixels.
#include <gtest/gtest.h>

#include "engine/gfx/gl/GlContext.h"
#include "engine/gfx/gl/GlRenderer.h"
#include "engine/gui/Gui.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/UiText.h"
#include "tests/engine/render/SceneHelpers.h"
#include "tests/engine/ui/UiTestScene.h"

namespace vx::test {
namespace {

// Alpha is left out. The margin of 0.02 allows five steps of an 8-bit channel, as 5 / 255 is just
// under it.
bool near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
}

// A 240 x 160 world drawn through the OpenGL backend offscreen, with the UI layer.
class UiScreenshot : public ::testing::Test {
protected:
    // A failed assertion here makes GoogleTest skip the test body, so the tests can take the
    // renderer as given.
    void SetUp() override {
        std::string error;
        context = GlContext::createOffscreen(240, 160, error);
        ASSERT_TRUE(context) << error;
        w->setRenderer(std::make_unique<GlRenderer>(*context, text));
        w->addSystem(std::make_unique<UiSystem>(&text));
    }
    Texture screenshot() {
        Texture shot;
        EXPECT_TRUE(w->renderer().readPixels(shot));
        return shot;
    }

    // The order of these members matters: they are destroyed in reverse, so the world, which owns
    // the renderer, goes first, while the context and text engine the renderer was built on still
    // exist.
    std::unique_ptr<GlContext> context;
    TextEngine text;
    // The size has to match the offscreen context made in SetUp.
    TestWorld w{{1.0 / 60.0, 1, 240, 160, false, false}};
};

TEST_F(UiScreenshot, CanvasWithTextFilledImageAndButton) {
    w->clearColor = Color::white();
    w->createObject("UI Dispatcher").addComponent<UiInputDispatcher>();
    Canvas& canvas = makeCanvas(w, "HUD", 0);

    UiImage& bar = makeBox(w, canvas.object(), "bar", {10, 10, 100, 20}).addComponent<UiImage>();
    bar.color = {0, 0, 1, 1};
    bar.type = UiImageType::Filled;
    bar.fillMethod = UiFillMethod::Horizontal;
    bar.fillOrigin = UiFillOrigin::Left;
    // Half of 100 pixels from x 10 fills the bar as far as x 60, so the probes at 30 and 90 fall
    // on either side.
    bar.fillAmount = 0.5f;

    int clicks = 0;
    UiButton& button = makeButton(w, canvas.object(), "button", {10, 50, 100, 40}, clicks);
    button.object().getComponent<UiImage>()->color = {0, 0.8f, 0, 1};
    // A white tint leaves the image's own green as it is.
    button.normalColor = Color::white();

    UiText& label = makeBox(w, canvas.object(), "label", {120, 50, 110, 40}).addComponent<UiText>();
    label.text = "<color=#ff0000ff>Score</color>";
    label.fontSize = 24;
    // Black, so that red pixels can only come from the markup.
    label.color = Color::black();

    w.runFrames(2);
    const Texture shot = screenshot();
    // Screenshot rows run from the bottom up, so a screen y of 20 is read from row 160 - 1 - 20 =
    // 139.
    auto at = [&](int x, int y) { return shot.getPixel(x, shot.height() - 1 - y); };
    EXPECT_TRUE(near(at(30, 20), {0, 0, 1, 1})) << "filled half of the bar";
    EXPECT_TRUE(near(at(90, 20), Color::white())) << "empty half of the bar";
    EXPECT_TRUE(near(at(60, 70), {0, 0.8f, 0, 1})) << "button";
    int red = 0;
    // Glyph shapes and their smoothed edges make single pixels unreliable, so red ones are counted
    // over the whole label box.
    for (int y = 50; y < 90; ++y)
        for (int x = 120; x < 230; ++x) {
            Color c = at(x, y);
            red += c.r > 0.8f && c.g < 0.3f && c.b < 0.3f;
        }
    EXPECT_GT(red, 20) << "the marked-up text is drawn in red";

    // The button takes a tap on the screen where it is drawn.
    w.tap({60, 70});
    EXPECT_EQ(clicks, 1);
}

// A GUI pass that covers the whole screen in red, as a scene whose screens are GUI calls does.
class RedGuiScreen : public Component {
public:
    void onGui() override {
        Gui& gui = world().gui();
        // A copy, so the colour change does not reach the shared skin.
        GuiStyle style = gui.skin.box;
        style.backgroundColor = {1, 0, 0, 1};
        gui.box({0, 0, 240, 160}, "", style);
    }
};

TEST_F(UiScreenshot, ACanvasOverTheGuiIsDrawnInFrontOfItAndTheOthersBehind) {
    w->createObject("GUI screen").addComponent<RedGuiScreen>();
    Canvas& under = makeCanvas(w, "Under", 0);
    makeBox(w, under.object(), "green", {10, 10, 100, 100}).addComponent<UiImage>().color = {0, 1, 0, 1};
    // Both canvases have sorting order 0; only overGui sets them apart.
    Canvas& over = makeCanvas(w, "Over", 0);
    over.overGui = true;
    makeBox(w, over.object(), "blue", {130, 10, 100, 100}).addComponent<UiImage>().color = {0, 0, 1, 1};

    w.runFrames(2);
    const Texture shot = screenshot();
    auto at = [&](int x, int y) { return shot.getPixel(x, shot.height() - 1 - y); };
    EXPECT_TRUE(near(at(60, 60), {1, 0, 0, 1})) << "the GUI covers the canvas under it";
    EXPECT_TRUE(near(at(180, 60), {0, 0, 1, 1})) << "the canvas over the GUI";
    EXPECT_EQ(w->system<UiSystem>()->displayList().size(), 2u) << "both canvases' drawing, the one over the GUI last";
}

// A device's own view over the app: a blue square that moves 40 pixels right every frame.
class MovingDeviceView : public WorldSystem {
public:
    // Moves on by 40 per draw, so it also tells how many times the view was drawn.
    float x = 0;
    void renderOverApp(World&, Renderer& renderer) override {
        // The list is kept between frames, so without clearing it the earlier squares would be
        // drawn again.
        list_.clear();
        GuiCommand& c = list_.push();
        c.kind = GuiCommandKind::Box;
        c.rect = {x, 60, 40, 40};
        c.color = {0, 0, 1, 1};
        c.source = "device view";
        renderer.drawGui(list_);
        x += 40;
    }

private:
    GuiDisplayList list_;
};

// A component's immediate-mode box, in the colour it is given.
class GuiBox : public Component {
public:
    Color color{1, 1, 1, 1};
    void onGui() override {
        GuiStyle style = world().gui().skin.box;
        style.backgroundColor = color;
        world().gui().box({180, 120, 40, 30}, "", style);
    }
};

// The view is drawn at x 0, 40, 80 and 120 in the four frames. The second is the first suspended
// one, and its picture is kept without the view. In the third the view covers x 80 to 120, so
// (100, 80) is blue, and (60, 80), which it covered a frame earlier, shows the red canvas again.
// Points (200, 20) and (200, 135) stay clear of the view; the second lies in the GUI box.
TEST_F(UiScreenshot, ASuspendedWorldShowsThePictureItWasSuspendedWithUnderTheDevicesViews) {
    Canvas& canvas = makeCanvas(w, "Screen", 0);
    UiImage& screen = makeBox(w, canvas.object(), "screen", {0, 0, 240, 160}).addComponent<UiImage>();
    screen.color = {1, 0, 0, 1};
    GuiBox& box = w->createObject("gui box").addComponent<GuiBox>();
    MovingDeviceView& view = w->addSystem(std::make_unique<MovingDeviceView>());
    auto colourAt = [&](int x, int y) {
        const Texture shot = screenshot();
        return shot.getPixel(x, shot.height() - 1 - y);
    };
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};

    w.runFrames(1);
    w->setSuspended(true);
    w.runFrames(1);  // drawn as usual, and kept; the view at x 40
    // Both colours change only after the kept frame, so either one showing up now would mean the
    // app was drawn again.
    screen.color = green;
    box.color = blue;
    w.runFrames(1);  // the view at x 80
    EXPECT_TRUE(near(colourAt(100, 80), blue)) << "the device's view draws every frame";
    EXPECT_TRUE(near(colourAt(60, 80), red)) << "where the view was, the kept picture, without the view";
    EXPECT_TRUE(near(colourAt(200, 20), red)) << "the canvas is laid out but its new colour is not drawn";
    EXPECT_TRUE(near(colourAt(200, 135), {1, 1, 1, 1})) << "the GUI of the last frame before is kept with the picture";

    w->setSuspended(false);
    w.runFrames(1);
    EXPECT_TRUE(near(colourAt(200, 20), green)) << "awake again, the app draws";
    EXPECT_TRUE(near(colourAt(200, 135), blue));
    EXPECT_TRUE(near(colourAt(140, 80), blue));
    EXPECT_EQ(view.x, 160);
}

// A page drawn by the GUI over the 3D scene, as a title screen is, and a small red box on it.
class PageOverTheScene : public Component {
public:
    TexturePtr page;
    Rect where{0, 0, 240, 160};
    bool blended = false;
    void onGui() override {
        Gui& gui = world().gui();
        gui.drawTexture(where, page, ScaleMode::StretchToFill, blended);
        GuiStyle style = gui.skin.box;
        style.backgroundColor = {1, 0, 0, 1};
        gui.box({10, 120, 20, 20}, "", style);
    }
};

TEST_F(UiScreenshot, ASceneUnderAnOpaquePageOverTheWholeFrameIsNotDrawn) {
    RenderSystem::of(w.world());
    addMainCamera(w.world());
    addMeshObject(w.world(), "cube", cubeMesh(), std::make_shared<Material>(ShaderKind::Lit, "lit"), {0, 0, 6});
    auto page = std::make_shared<Texture>(4, 4);
    page->fill({0, 1, 0, 1});
    PageOverTheScene& over = w->createObject("title").addComponent<PageOverTheScene>();
    over.page = page;

    struct Case {
        const char* what;
        Rect where;
        bool blended;
        // The count is of the scene alone: it is 0 in the first case although the page and the box
        // are drawn.
        int sceneDrawCalls;
    };
    // The page is solid green in all three cases, so the blended one looks the same on screen; the
    // scene is drawn there because of the flag and not because of the pixels.
    for (const Case& c : {Case{"opaque over the whole frame", {0, 0, 240, 160}, false, 0},
                          Case{"blended over the whole frame", {0, 0, 240, 160}, true, 1},
                          Case{"opaque over part of the frame", {0, 0, 240, 60}, false, 1}}) {
        over.where = c.where;
        over.blended = c.blended;
        w.runFrames(1);
        EXPECT_EQ(w->renderer().frameStats().drawCalls, c.sceneDrawCalls) << c.what;
        const Texture shot = screenshot();
        auto at = [&](int x, int y) { return shot.getPixel(x, shot.height() - 1 - y); };
        EXPECT_TRUE(near(at(60, 20), {0, 1, 0, 1})) << c.what << ": the page";
        EXPECT_TRUE(near(at(20, 130), {1, 0, 0, 1})) << c.what << ": what is drawn over it";
        if (c.sceneDrawCalls == 0) continue;
        // The solid page hides the cube here, so only the draw count can show that it was drawn.
        if (c.blended) continue;
        // The page ends at y 60, so the screen centre shows the cube; any colour but the page's
        // green and the clear colour will do.
        const Color cube = at(120, 80);
        EXPECT_FALSE(near(cube, {0, 1, 0, 1}) || near(cube, w->clearColor)) << c.what << ": the cube below the page";
    }
}

}  // namespace
}  // namespace vx::test
