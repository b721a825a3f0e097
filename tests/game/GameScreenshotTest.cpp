// The game scene as a player sees it on a phone (540x960), a landscape screen (1280x720) and a
// tablet (2048x1536), rendered through the OpenGL backend offscreen and checked by what can
// be measured in the picture: the title's words are all on screen, the countdown digit has
// no box around it, and the HUD's plates do not overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "assets/pictures/PictureSet.h"
#include "engine/gfx/gl/GlContext.h"
#include "engine/gfx/gl/GlRenderer.h"
#include "engine/res/Resources.h"
#include "engine/systems/StandardSystems.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/csVantorix.h"
#include "scenes/GameScene.h"
#include "tests/game/ScreenShapes.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

float difference(Color a, Color b) {
    return (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b)) / 3;
}

// The real game scene with its generated pictures, drawn by the OpenGL backend offscreen.
class GameOnScreen : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        const Shape& s = GetParam();
        std::string error;
        context_ = GlContext::createOffscreen(s.width, s.height, error);
        ASSERT_TRUE(context_) << error;
        w_ = std::make_unique<TestWorld>(TestWorldOptions{.screenWidth = s.width, .screenHeight = s.height});
        World& world = w_->world();
        world.resources() = Resources(VX_BUILD_DIR "/assets");
        auto renderer = std::make_unique<GlRenderer>(*context_, text_);
        const GlRenderer& gl = *renderer;
        world.setRenderer(std::move(renderer));
        addStandardSystems(world, {&text_, false});
        world.build([&] { scenes::buildGameScene(world); });
        game_ = world.find("csVantorix")->getComponent<csVantorix>();
        titleUploadedByTheBuild_ = !game_->start_4->waitsToDecode() && gl.cachedTextureCount() > 0;
        w_->runFrames(1);
    }

    World& world() { return w_->world(); }
    Texture shot() {
        Texture t;
        EXPECT_TRUE(world().renderer().readPixels(t));
        return t;
    }
    // A screenshot pixel at GUI coordinates (origin top-left); the picture's rows run bottom-up.
    static Color at(const Texture& shot, float x, float y) {
        return shot.getPixel(static_cast<int>(x), shot.height() - 1 - static_cast<int>(y));
    }
    const GuiCommand* drawnCommand(const TexturePtr& texture) {
        std::vector<const GuiCommand*> found = w_->guiTextures(texture.get());
        return found.empty() ? nullptr : found.front();
    }
    Rect screenRectOf(const char* name) {
        SceneObject* o = world().find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<RectTransform>()->screenRect() : Rect{};
    }

    std::unique_ptr<GlContext> context_;
    TextEngine text_;
    std::unique_ptr<TestWorld> w_;
    csVantorix* game_ = nullptr;
    bool titleUploadedByTheBuild_ = false;
};

// The title picture fills the screen and is cropped to do so; every pixel of its words (where
// the picture differs from the same picture painted without words) must land on the screen,
// and the screenshot there must show them.
TEST_P(GameOnScreen, TitleKeepsTheGamesNameAndTapToStartOnScreen) {
    const GuiCommand* title = drawnCommand(game_->start_4);
    ASSERT_NE(title, nullptr);
    const Texture& withWords = *game_->start_4;
    const pictures::Picture* picture = nullptr;
    const std::vector<pictures::Picture> all = pictures::hudPictures();  // picture points into it
    for (const pictures::Picture& p : all)
        if (p.name == "game/start_4") picture = &p;
    ASSERT_NE(picture, nullptr);
    TexturePtr withoutWords = pictures::paint(*picture, nullptr);
    Texture screen = shot();

    int words = 0, onScreen = 0, compared = 0;
    float mismatch = 0;
    const Rect uv = title->uv, r = title->rect;
    for (int y = 0; y < withWords.height(); ++y)
        for (int x = 0; x < withWords.width(); ++x) {
            if (difference(withWords.getPixel(x, y), withoutWords->getPixel(x, y)) < 0.25f) continue;
            ++words;
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(withWords.width());
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(withWords.height());
            const float sx = r.x + (u - uv.x) / uv.width * r.width;
            const float sy = r.y + (1 - (v - uv.y) / uv.height) * r.height;  // v runs upwards
            if (sx < 0 || sy < 0 || sx >= static_cast<float>(screen.width()) || sy >= static_cast<float>(screen.height()))
                continue;
            ++onScreen;
            if (words % 5) continue;
            mismatch += difference(at(screen, sx, sy), withWords.getPixel(x, y));
            ++compared;
        }
    ASSERT_GT(words, 1000) << "the title has words";
    EXPECT_EQ(onScreen, words) << "every pixel of the title's words is on screen";
    ASSERT_GT(compared, 0);
    EXPECT_LT(mismatch / static_cast<float>(compared), 0.12f) << "and the screenshot shows them";
}

// The corners of the countdown picture lie outside its disc: there the screen must show the
// scene as it is without the countdown. A picture drawn opaque shows them as a box.
TEST_P(GameOnScreen, CountdownDigitHasNoBoxAroundIt) {
    game_->startButtonPressed = true;
    game_->tryagainButtonPressed = true;
    game_->m_resetTimer = 15.4f;
    w_->runFrames(1);
    const GuiCommand* digit = drawnCommand(game_->count_3);
    ASSERT_NE(digit, nullptr);
    const Rect r = digit->rect;
    Texture withCountdown = shot();
    game_->count_3.reset();
    w_->runFrames(1);
    Texture without = shot();

    const float corner = r.width * 0.12f;
    float worst = 0;
    for (int c = 0; c < 4; ++c) {
        const float x0 = c % 2 ? r.xMax() - corner : r.x + 1, y0 = c / 2 ? r.yMax() - corner : r.y + 1;
        float total = 0;
        int n = 0;
        for (float y = y0; y < y0 + corner - 1; y += 1)
            for (float x = x0; x < x0 + corner - 1; x += 1, ++n) total += difference(at(withCountdown, x, y), at(without, x, y));
        worst = std::max(worst, total / static_cast<float>(n));
    }
    EXPECT_LT(worst, 0.03f) << "the corners show the scene behind the digit";
    // The digit's disc itself is drawn: red above the digit.
    Color disc = at(withCountdown, r.x + r.width / 2, r.y + r.height * 0.17f);
    EXPECT_GT(disc.r, 0.7f);
    EXPECT_LT(disc.g, 0.45f);
}

// The scene's build decodes and uploads the title picture and leaves the pictures it does not show
// (tutorial pages, countdown, death panels) to be decoded when they are first drawn.
TEST_P(GameOnScreen, TheTitleFrameDecodesOnlyWhatItShows) {
    EXPECT_TRUE(titleUploadedByTheBuild_) << "the title page is ready before the scene's first frame";
    EXPECT_FALSE(game_->start_4->waitsToDecode());
    for (const TexturePtr& unseen : {game_->start_1, game_->start_2, game_->start_3, game_->count_3, game_->count_go, game_->die_1})
        EXPECT_TRUE(unseen->waitsToDecode());
    game_->count_3->rgba();
    EXPECT_FALSE(game_->count_3->waitsToDecode()) << "decoded at its first use";
}

// While running the three plates lie side by side without overlapping, inside the screen, clear
// of the bonus bar, and every figure has a caption; the widest figures still fit their plates.
TEST_P(GameOnScreen, HudPlatesAreDisjointLabelledAndHoldTheirFigures) {
    game_->startMenu = false;
    game_->CreatePlayer();
    w_->runFrames(2);
    const Rect screen{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    const char* plates[] = {"coins", "distance", "points", "bonus bar"};
    std::vector<Rect> rects;
    for (const char* p : plates) {
        rects.push_back(screenRectOf(p));
        const Rect& r = rects.back();
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= screen.width && r.yMax() <= screen.height) << p << " on screen";
    }
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_TRUE(intersect(rects[i], rects[j]).width <= 0 || intersect(rects[i], rects[j]).height <= 0)
                << plates[i] << " overlaps " << plates[j];

    struct Figure {
        const char* plate;
        const char* caption;
        const char* label;
        const char* widest;
    };
    // A quarter of an hour of running at full speed.
    const Figure figures[] = {{"coins", "coins caption", "actual_score_text_coins", "8888"},
                              {"distance", "distance caption", "actual_score_text_distance", "8880 m"},
                              {"points", "points caption", "actual_score_text_points", "88888"}};
    const float scale = rects[0].height / 168;  // the plates are 168 canvas units tall
    for (const Figure& f : figures) {
        SceneObject* caption = world().find(f.caption);
        ASSERT_NE(caption, nullptr) << f.caption;
        EXPECT_FALSE(caption->getComponent<UiText>()->text.empty());
        const UiText* label = world().find(f.label)->getComponent<UiText>();
        const Rect box = screenRectOf(f.label), plate = screenRectOf(f.plate);
        EXPECT_GE(box.x, plate.x);
        EXPECT_LE(box.xMax(), plate.xMax() + 0.5f) << f.label;
        const float wide = text_.layoutText(f.widest, static_cast<int>(std::lround(static_cast<float>(label->fontSize) * scale)),
                                            box.width, TextAnchor::MiddleLeft, false).width;
        EXPECT_LE(wide, box.width) << f.widest << " fits " << f.label;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameOnScreen, screenShapes(), shapeName);

}  // namespace
}  // namespace vx::test
