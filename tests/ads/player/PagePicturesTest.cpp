// The ad player's page pictures painted ahead a band at a time, as the game scene's load does:
// the same pixels as painted at once, and among the resources only once whole.
#include <gtest/gtest.h>

#include <string>

#include "ads/player/VideoAdsArt.h"
#include "ads/player/VideoAdsObject.h"
#include "engine/res/Resources.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

TEST(PagePicturesTest, PaintedInBandsTheyAreThePicturesPaintedAtOnceAndAppearWhole) {
    TestWorld w;
    Resources& res = w->resources();
    VideoAdsPictures pictures(w.world());
    int steps = 0;
    bool seenHalfPainted = false;
    while (pictures.paintNextBand()) {
        ++steps;
        if (steps == 1 || steps == 5) seenHalfPainted |= res.loadTexture(steps == 1 ? "videoads/no_signal" : "videoads/ring") != nullptr;
    }
    EXPECT_FALSE(seenHalfPainted) << "a picture joins the resources once whole";
    EXPECT_EQ(steps, 4 + 4 + 2) << "bands of 64 rows: 256, 256 and 128 rows";

    const std::pair<std::string, TexturePtr> atOnce[] = {{"videoads/no_signal", videoads::noSignal(256).finish()},
                                                         {"videoads/ring", videoads::ring(256, 0.16f).finish()},
                                                         {"videoads/close", videoads::closeIcon(128).finish()}};
    for (const auto& [name, whole] : atOnce) {
        SCOPED_TRACE(name);
        const TexturePtr banded = res.loadTexture(name);
        ASSERT_TRUE(banded);
        EXPECT_EQ(banded->width(), whole->width());
        EXPECT_EQ(banded->rgba(), whole->rgba());
        EXPECT_GT(banded->version(), 1u) << "applied, so that renderers upload it";
    }
    EXPECT_FALSE(VideoAdsPictures(w.world()).paintNextBand()) << "kept pictures are not painted again";
}

}  // namespace
}  // namespace vx::test
