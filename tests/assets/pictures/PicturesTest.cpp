/*
 * Checks the painted pictures and the canvas that draws shapes and words. The picture tests look
 * entries up by name, paint them and sample the resulting texture; the canvas tests draw onto a
 * cleared texture and examine its alpha. GUI coordinates count rows from the top while texture
 * rows count from the bottom, so the canvas tests convert between the two.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "assets/pictures/Canvas.h"
#include "assets/pictures/PictureSet.h"
#include "engine/text/TextEngine.h"

namespace vx::pictures {
namespace {

// Returns null when no name matches. The pointer reaches into the caller's vector and lasts only
// as long as that vector.
const Picture* find(const std::vector<Picture>& all, const std::string& name) {
    for (const Picture& p : all)
        if (p.name == name) return &p;
    return nullptr;
}

int opaquePixels(const Texture& t) {
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) n += t.getPixel(x, y).a > 0.5f;
    return n;
}

TEST(Pictures, EveryPictureTheScenesNeedExistsOnceAndPaintsSomething) {
    std::vector<Picture> all = allPictures();
    std::set<std::string> names;
    // `insert` reports false in `second` when the name is already in the set, which is how a
    // duplicate is caught.
    for (const Picture& p : all) EXPECT_TRUE(names.insert(p.name).second) << "twice: " << p.name;

    std::vector<std::string> needed = {"game/progress_score", "game/emptyTex", "game/fullTex", "game/water",
                                       "game/clouds_1", "game/clouds_2", "game/sun", "game/moon",
                                       "ui/house_banner", "ui/interstitial_portrait", "ui/preroll", "ui/postroll",
                                       "ui/app_icon_1", "ui/button_close"};
    for (int i = 1; i <= 4; ++i) needed.push_back("game/start_" + std::to_string(i));
    for (const char* c : {"count_1", "count_2", "count_3", "count_go"}) needed.push_back(std::string("game/") + c);
    for (int i = 1; i <= 6; ++i) needed.push_back("game/die_" + std::to_string(i));
    for (const char* s : {"morning", "afternoon", "evening", "night"}) needed.push_back(std::string("game/sky_") + s);
    for (const char* g : {"ambient", "fog", "clouds_tint", "sun"}) needed.push_back(std::string("game/") + g + "_gradient");
    for (const std::string& n : needed) EXPECT_TRUE(names.count(n)) << "missing: " << n;

    for (const Picture& p : all) {
        TexturePtr t = paint(p, nullptr);
        EXPECT_EQ(t->width(), p.width);
        EXPECT_EQ(t->height(), p.height);
        EXPECT_GT(opaquePixels(*t), 0) << p.name;
    }
}

TEST(Pictures, CloudsVanishAroundMidnightSoTheSkyCanSwapThem) {
    std::vector<Picture> all = skyPictures();
    TexturePtr tint = paint(*find(all, "game/clouds_tint_gradient"), nullptr);
    // The horizontal coordinate is the time of day, with midnight at both ends. Sampling blends
    // neighbouring pixels, so an alpha of exactly 0 needs every pixel that contributes to be fully
    // clear.
    for (float night : {0.0f, 0.05f, 0.1f, 0.9f, 0.97f}) EXPECT_EQ(tint->getPixelBilinear(night, 0.5f).a, 0) << night;
    for (float day : {0.3f, 0.5f, 0.7f}) EXPECT_GT(tint->getPixelBilinear(day, 0.5f).a, 0.5f) << day;
}

TEST(Pictures, CloudLayerWrapsWithoutASeam) {
    for (const char* name : {"game/clouds_1", "game/clouds_2"}) {
        // The temporary list lives until the end of this statement, long enough for `paint` to use
        // the entry found in it.
        TexturePtr t = paint(*find(skyPictures(), name), nullptr);
        float worst = 0;
        // When the layer repeats, its last column sits beside its first, so the two are compared
        // row by row and the largest alpha step is kept.
        for (int y = 0; y < t->height(); ++y)
            worst = std::max(worst, std::abs(t->getPixel(0, y).a - t->getPixel(t->width() - 1, y).a));
        EXPECT_LT(worst, 0.15f) << name;
    }
}

TEST(Canvas, ShrinksWordsToStayInsideTheirRectangle) {
    // Construction throws when no fonts can be loaded, and the test is then skipped. The pointer
    // lets the engine be created inside the try block and outlive it.
    std::unique_ptr<TextEngine> text;
    try {
        text = std::make_unique<TextEngine>();
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no fonts: " << e.what();
    }
    Texture t(400, 200);
    t.fill(Color::clear());
    Canvas c(t, text.get());
    Rect box{100, 50, 200, 60};
    c.text("A CAPTION FAR TOO LONG FOR ITS BOX", 64, Color::white(), box, TextAnchor::MiddleCenter);
    int inside = 0, outside = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            if (t.getPixel(x, y).a < 0.1f) continue;
            // Flips the row into GUI coordinates: texture row 199 of 200 becomes y = 0.
            float gy = static_cast<float>(t.height() - 1 - y);
            (box.contains({static_cast<float>(x), gy}) ? inside : outside)++;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST(Canvas, ShapesAreAntialiasedAndPlacedInGuiCoordinates) {
    Texture t(100, 100);
    t.fill(Color::clear());
    Canvas c(t, nullptr);
    c.circle({25, 25}, 10.2f, Color::white());  // top-left quarter in GUI coordinates
    EXPECT_EQ(t.getPixel(25, 100 - 1 - 25).a, 1);  // rows run bottom-up
    // Texture row 25 is GUI row 74, far below the circle, so paint here would mean the vertical
    // flip was missed.
    EXPECT_EQ(t.getPixel(25, 25).a, 0);
    // The rim reaches x = 25 + 10.2 = 35.2, so it covers only part of pixel 35.
    float edge = t.getPixel(35, 100 - 1 - 25).a;  // the rim is partly covered
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 1);
}

}  // namespace
}  // namespace vx::pictures
