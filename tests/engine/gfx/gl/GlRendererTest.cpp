/*
 * Draws GUI frames with the OpenGL renderer on an offscreen context and checks single pixels of
 * the result. Tests fill one display list through box(), picture() and label(); render() then
 * clears to white, draws the list, ends the frame and reads the output into shot, which at() and
 * darkPixels() sample in GUI coordinates. Tests that need another frame size or a kept picture
 * call beginFrame, drawGui and endFrame themselves, in that order. A render does not empty the
 * list, so a second one repeats the same commands unless the test clears it.
 */
#include "engine/gfx/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Material.h"
#include "engine/gfx/gl/GlContext.h"
#include "engine/gfx/gl/PngFile.h"
#include "engine/text/TextEngine.h"
#include "tests/support/TempDir.h"

namespace vx {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kMagenta{1, 0, 1, 1};

// A headless context is required: CI runs on this same machine, so a missing one is a failure.
class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = GlContext::createOffscreen(kWidth, kHeight, error);
        ASSERT_NE(context, nullptr) << error;
        renderer = std::make_unique<GlRenderer>(*context, text);
    }

    // Hands back the queued command so that a test can add a matrix or a clip to it in the same
    // statement. The tests don't hold on to the reference across a later push.
    GuiCommand& box(Rect rect, Color color, int depth = 0) {
        GuiCommand& c = list.push();
        c.kind = GuiCommandKind::Box;
        c.rect = rect;
        c.color = color;
        c.depth = depth;
        c.source = "box";
        return c;
    }
    GuiCommand& picture(Rect rect, TexturePtr texture, Rect uv = {0, 0, 1, 1}) {
        GuiCommand& c = list.push();
        c.kind = GuiCommandKind::Texture;
        c.rect = rect;
        c.texture = std::move(texture);
        c.uv = uv;
        c.color = Color::white();
        c.source = "texture";
        return c;
    }
    GuiCommand& label(Rect rect, std::string s, Color color, int size) {
        GuiCommand& c = list.push();
        c.kind = GuiCommandKind::Text;
        c.rect = rect;
        c.text = std::move(s);
        c.color = color;
        c.fontSize = size;
        c.alignment = TextAnchor::MiddleLeft;
        c.source = "label";
        return c;
    }

    // An ASSERT in a helper leaves only the helper, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test too, instead of sampling a stale or empty shot.
    void render() {
        renderer->beginFrame(kWidth, kHeight, Color::white());
        renderer->drawGui(list);
        renderer->endFrame();
        ASSERT_TRUE(renderer->readPixels(shot));
        ASSERT_EQ(shot.width(), kWidth);
        ASSERT_EQ(shot.height(), kHeight);
    }
    // At GUI coordinates (origin top-left); the screenshot's rows run bottom-up.
    Color at(int x, int y) const { return shot.getPixel(x, kHeight - 1 - y); }
    // Green tells ink from paper here: the white background has green 1, while red and black both
    // have 0, so red text counts as dark as well. The right and bottom edges of the area are
    // excluded.
    int darkPixels(Rect area) const {
        int n = 0;
        for (int y = static_cast<int>(area.y); y < area.yMax(); ++y)
            for (int x = static_cast<int>(area.x); x < area.xMax(); ++x) n += at(x, y).g < 0.5f ? 1 : 0;
        return n;
    }

    // The renderer is built from text and context and must be destroyed before them. Members go in
    // reverse order of declaration, so it has to stay below both.
    TextEngine text;
    std::unique_ptr<GlContext> context;
    std::unique_ptr<GlRenderer> renderer;
    GuiDisplayList list;
    Texture shot;
};

void expectColor(Color actual, Color expected, const char* what) {
    constexpr float tolerance = 2.5f / 255;
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

// 8 x 4, two blue columns at each side and four green ones between.
TexturePtr stripes() {
    auto t = std::make_shared<Texture>(8, 4);
    t->wrapMode = WrapMode::Clamp;
    // Stretched over 40 pixels each column is 5 wide: blue for offsets 0 to 9, green for 10 to 29,
    // blue again for 30 to 39, apart from any filtering at the joins.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) t->setPixel(x, y, x < 2 || x >= 6 ? kBlue : kGreen);
    t->apply();
    return t;
}

TEST_F(GlRendererTest, ScreenshotOfAKnownDisplayList) {
    box({10, 10, 40, 30}, kRed);
    box({60, 10, 40, 30}, {0, 0, 1, 0.5f});
    TexturePtr texture = stripes();
    picture({10, 60, 40, 40}, texture);                    // stretch to fill
    picture({60, 60, 40, 40}, texture, {0.25f, 0, 0.5f, 1});  // scale and crop: the middle half
    picture({110, 70, 40, 20}, texture);                   // scale to fit: letterboxed into 40 x 40
    // A clockwise quarter turn about the top-left corner moves the box from x 170 to 210, y 10 to
    // 20, to x 160 to 170, y 10 to 50. So (165, 40) is covered and (190, 15) no longer is.
    box({170, 10, 40, 10}, kMagenta).matrix = Affine2::rotateAround(90, {170, 10});
    box({10, 110, 60, 30}, Color::black()).clip = {10, 110, 30, 30};
    label({100, 110, 130, 40}, "Hello, world", kRed, 20);
    ASSERT_NO_FATAL_FAILURE(render());

    expectColor(at(30, 25), kRed, "red box");
    expectColor(at(80, 25), {0.5f, 0.5f, 1, 1}, "half-transparent blue over white");
    expectColor(at(12, 80), kBlue, "stretch shows the blue edge");
    expectColor(at(30, 80), kGreen, "stretch middle");
    // Offset 6 of 40 is u = 0.25 + 0.5 * 0.15 = 0.325, column 2, green. Without the crop it would
    // be u = 0.15, column 1, blue.
    expectColor(at(66, 80), kGreen, "crop shows only the middle");
    expectColor(at(92, 80), kGreen, "crop right side");
    expectColor(at(130, 65), Color::white(), "fit leaves the letterbox empty");
    expectColor(at(112, 80), kBlue, "fit shows the whole width");
    expectColor(at(165, 40), kMagenta, "box turned 90 degrees about its corner");
    expectColor(at(190, 15), Color::white(), "where the box was before turning");
    expectColor(at(20, 120), Color::black(), "inside the clip");
    expectColor(at(55, 120), Color::white(), "outside the clip");
    EXPECT_GT(darkPixels({100, 110, 130, 40}), 50) << "text drawn";
    EXPECT_EQ(darkPixels({0, 145, 240, 15}), 0) << "nothing below the text";
    // The pixel with the least green is the one most fully covered by a glyph. Red text keeps its
    // red channel near 1 there, where black text would pull it towards 0.
    Color reddest = Color::white();
    for (int x = 100; x < 230; ++x)
        for (int y = 110; y < 150; ++y)
            if (at(x, y).g < reddest.g) reddest = at(x, y);
    EXPECT_GT(reddest.r, 0.9f) << "text takes the command's colour";

    std::string error;
    test::TempDir dir;
    auto path = dir.path() / "gui.png";
    ASSERT_TRUE(writePngFile(shot, path, error)) << error;
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Texture decoded;
    ASSERT_TRUE(decoded.loadImage(bytes));
    // Row 134 from the bottom is row 25 from the top, inside the red box. If the file came back
    // upside down, the same position would hold the black clipped box, so this checks the row
    // order as well as the colour.
    EXPECT_EQ(decoded.getPixel(30, kHeight - 1 - 25), shot.getPixel(30, kHeight - 1 - 25));
}

TEST_F(GlRendererTest, LowerDepthIsDrawnInFront) {
    box({10, 10, 50, 50}, kGreen, -10);
    box({10, 10, 50, 50}, kRed, 5);
    ASSERT_NO_FATAL_FAILURE(render());
    expectColor(at(30, 30), kGreen, "front box");
}

TEST_F(GlRendererTest, ChangedTextureIsUploadedAgain) {
    auto texture = std::make_shared<Texture>(2, 2);
    texture->fill(kRed);
    picture({0, 0, 20, 20}, texture);
    ASSERT_NO_FATAL_FAILURE(render());
    expectColor(at(10, 10), kRed, "first upload");

    // The same Texture object stays in the list, so the renderer can't rely on a new pointer to
    // notice the change.
    texture->fill(kBlue);
    texture->apply();
    ASSERT_NO_FATAL_FAILURE(render());
    expectColor(at(10, 10), kBlue, "after apply()");
}

TEST_F(GlRendererTest, TexturesThatDiedLeaveTheCache) {
    auto texture = std::make_shared<Texture>(2, 2);
    picture({0, 0, 20, 20}, texture);
    ASSERT_NO_FATAL_FAILURE(render());
    EXPECT_EQ(renderer->cachedTextureCount(), 1u);

    // Both the command and the local pointer own the texture, so both have to go before it dies.
    // Its entry has left the cache by the end of the next frame.
    list.clear();
    texture.reset();
    ASSERT_NO_FATAL_FAILURE(render());
    EXPECT_EQ(renderer->cachedTextureCount(), 0u);
}

// A lowered resolution: the frame is drawn at half size and shown over the whole output.
TEST_F(GlRendererTest, ASmallerFrameIsShownScaledToTheOutput) {
    renderer->setOutputSize(kWidth, kHeight);
    box({0, 0, kWidth / 4, kHeight / 2}, kRed);
    renderer->beginFrame(kWidth / 2, kHeight / 2, Color::white());
    renderer->drawGui(list);
    renderer->endFrame();
    ASSERT_TRUE(renderer->readPixels(shot));
    ASSERT_EQ(shot.width(), kWidth);
    ASSERT_EQ(shot.height(), kHeight);
    // The red half of the small frame covers the left half of the output.
    EXPECT_EQ(at(kWidth / 4, kHeight / 2).g, 0.0f);
    EXPECT_EQ(at(kWidth / 4, kHeight / 2).r, 1.0f);
    EXPECT_EQ(at(kWidth * 3 / 4, kHeight / 2), Color::white());
    // Edges are blended over two output pixels, as a phone's scaler does, not one.
    Color edge = at(kWidth / 2 - 1, kHeight / 2);
    // With linear filtering, output pixel 119 is centred at 59.75 in the small frame, a quarter of
    // the way from the last red texel centre (59.5) to the first white one (60.5), so its green is
    // about 0.25. Nearest sampling would give exactly 0 and 1.
    Color next = at(kWidth / 2, kHeight / 2);
    EXPECT_TRUE((edge.g > 0.0f && edge.g < 1.0f) || (next.g > 0.0f && next.g < 1.0f)) << edge.g << " " << next.g;
}

TEST_F(GlRendererTest, AKeptPictureStartsLaterFramesOfItsSizeOnly) {
    EXPECT_FALSE(renderer->drawBackdrop()) << "nothing kept yet";
    box({0, 0, kWidth / 2, kHeight}, kRed);
    renderer->beginFrame(kWidth, kHeight, Color::white());
    renderer->drawGui(list);
    renderer->holdBackdrop();
    renderer->endFrame();

    // With the red box gone from the list, red in the next frame can only come from the kept
    // picture.
    list.clear();
    box({kWidth - 20, 0, 20, 20}, kBlue);
    renderer->beginFrame(kWidth, kHeight, Color::white());
    ASSERT_TRUE(renderer->drawBackdrop());
    renderer->drawGui(list);
    renderer->endFrame();
    ASSERT_TRUE(renderer->readPixels(shot));
    EXPECT_EQ(at(10, kHeight / 2), kRed) << "the kept picture";
    EXPECT_EQ(at(kWidth * 3 / 4, kHeight / 2), Color::white());
    EXPECT_EQ(at(kWidth - 10, 10), kBlue) << "drawn over it";

    renderer->beginFrame(kWidth / 2, kHeight / 2, Color::white());
    EXPECT_FALSE(renderer->drawBackdrop()) << "a frame of another size";
    renderer->endFrame();
    renderer->releaseBackdrop();
    renderer->beginFrame(kWidth, kHeight, Color::white());
    EXPECT_FALSE(renderer->drawBackdrop()) << "released";
    renderer->endFrame();
}

// Preparing holds back neither the frames before the first one that shows something nor that
// one; after it, one material a frame is prepared (its textures uploaded), unseen.
TEST_F(GlRendererTest, PreparedMaterialsWaitForAFrameShownThenComeOneAFrame) {
    // Keeps the materials and their textures alive after the loop's own pointers go. Textures that
    // die leave the cache, which would spoil the counts below.
    std::vector<MaterialPtr> materials;
    for (ShaderKind kind : {ShaderKind::Lit, ShaderKind::SkyBlend}) {
        auto texture = std::make_shared<Texture>(2, 2);
        texture->fill(kBlue);
        auto material = std::make_shared<Material>(kind);
        material->setMainTexture(texture);
        renderer->prepare(*material);
        materials.push_back(material);
    }
    ASSERT_NO_FATAL_FAILURE(render());
    EXPECT_EQ(renderer->cachedTextureCount(), 0u) << "a frame that shows nothing";
    box({0, 0, 20, 20}, kRed);
    ASSERT_NO_FATAL_FAILURE(render());
    EXPECT_EQ(renderer->cachedTextureCount(), 0u) << "the first frame shown";

    size_t prepared = 0;
    // A frame may prepare nothing, but it may not add more than one texture. The limit of 20
    // frames ends the loop if preparing stalls, and the check after it then fails.
    for (int frame = 0; frame < 20 && prepared < materials.size(); ++frame) {
        ASSERT_NO_FATAL_FAILURE(render());
        EXPECT_LE(renderer->cachedTextureCount(), prepared + 1) << "one a frame";
        prepared = renderer->cachedTextureCount();
        expectColor(at(10, 10), kRed, "the box");
        expectColor(at(100, 100), Color::white(), "the clear colour");
    }
    EXPECT_EQ(prepared, materials.size());
}

TEST_F(GlRendererTest, NoPixelsBeforeTheFirstFrame) {
    Texture out;
    EXPECT_FALSE(renderer->readPixels(out));
}

}  // namespace
}  // namespace vx
