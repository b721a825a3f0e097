// The ad player's page pictures painted ahead on a thread of their own, as the game scene's
// load does: among the resources only once kept, and then the same pictures buildVideoAds finds.
#include <gtest/gtest.h>

#include <string>

#include "ads/player/VideoAdsArt.h"
#include "ads/player/VideoAdsObject.h"
#include "engine/res/Resources.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

TEST(PagePicturesTest, PaintedAheadTheyJoinTheResourcesWhenKeptAsThePicturesPaintedAtOnce) {
    TestWorld w;
    Resources& res = w->resources();
    VideoAdsPictures pictures(w.world());
    EXPECT_FALSE(res.loadTexture("videoads/no_signal")) << "none among the resources before they are kept";
    pictures.keep();

    const std::pair<std::string, TexturePtr> atOnce[] = {{"videoads/no_signal", videoads::noSignal(256)},
                                                         {"videoads/ring", videoads::ring(256, 0.16f)},
                                                         {"videoads/close", videoads::closeIcon(128)}};
    for (const auto& [name, whole] : atOnce) {
        SCOPED_TRACE(name);
        const TexturePtr kept = res.loadTexture(name);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->width(), whole->width());
        EXPECT_EQ(kept->rgba(), whole->rgba());
    }

    // Kept ones are not painted again: a second painter leaves them as they are.
    const TexturePtr first = res.loadTexture("videoads/ring");
    VideoAdsPictures again(w.world());
    again.keep();
    EXPECT_EQ(res.loadTexture("videoads/ring"), first);
}

}  // namespace
}  // namespace vx::test
