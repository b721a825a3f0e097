// The rewarded video as a player sees it: the game scene drawn by the OpenGL backend
// offscreen, its ad player asked for a rewarded advertisement, which the mobile-ads stand-in
// loads from the server's ad network over https and shows over the paused game with the
// countdown to the reward. The game itself never asks for one, so the test switches the
// player's rewarded slot on and asks in the game's name.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ads/player/AdPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/gl/GlContext.h"
#include "engine/gfx/gl/GlRenderer.h"
#include "engine/gfx/gl/PngFile.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetSystem.h"
#include "engine/res/Resources.h"
#include "engine/sdk/FullScreenAd.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/RewardBasedVideoAd.h"
#include "engine/systems/StandardSystems.h"
#include "engine/text/TextEngine.h"
#include "scenes/GameScene.h"
#include "server/EmbeddedServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"
#include "web/ServerHosts.h"

namespace vx::test {
namespace {

// Longest wall-clock wait of a frame for its transfers, as in the app's headless runs.
constexpr double kTransferWait = 3;

class RewardedVideoOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context_ = GlContext::createOffscreen(540, 960, error);
        ASSERT_TRUE(context_) << error;
        server_ = std::make_unique<server::EmbeddedServer>(
            server::EmbeddedServer::Options{VX_SERVER_CONTENT_DIR, {}, true, 1});
        const std::filesystem::path pem = dir_.path() / "server.pem";
        writeFileAtomically(pem, server_->tlsCertificatePem());

        World& world = w_.world();
        world.resources() = Resources(VX_BUILD_DIR "/assets");
        world.setRenderer(std::make_unique<GlRenderer>(*context_, text_));
        addStandardSystems(world, {&text_, false});
        HttpClient& client = world.system<NetSystem>()->client();
        client.setCaFile(pem.string());
        client.setLockstep(kTransferWait);
        VorlaneWeb::ServerHosts& hosts = VorlaneWeb::ServerHosts::of(world);
        hosts.androidAdServer = hosts.androidSslServer = hosts.iosAdServer = hosts.windowsAdServer = server_->tlsUrl();
        sdk_ = &sdk::MobileAds::of(world);
        sdk_->settings.networkUrl = server_->tlsUrl() + "/adnetwork/load";
        // The game scene leaves the rewarded slot switched off, as the game shows no rewarded
        // video; a scene that offers one switches it on before the player wakes.
        world.build([&] {
            scenes::buildGameScene(world);
            world.find("VorlaneVideoAds")->getComponent<AdPlayer>()->AdmobIncentiveActive = true;
        });
    }

    // The last frame, written as a PNG and read back from it.
    Texture shot(const std::string& name) {
        Texture frame;
        EXPECT_TRUE(w_->renderer().readPixels(frame));
        std::string error;
        const std::filesystem::path file = dir_.path() / name;
        EXPECT_TRUE(writePngFile(frame, file, error)) << error;
        const std::string bytes = readFile(file);
        Texture png;
        EXPECT_TRUE(png.loadImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
        return png;
    }

    TempDir dir_;
    std::unique_ptr<GlContext> context_;
    TextEngine text_;
    std::unique_ptr<server::EmbeddedServer> server_;
    TestWorld w_;
    sdk::MobileAds* sdk_ = nullptr;
};

// A pixel at GUI coordinates (origin top-left); the picture's rows run bottom-up.
Color at(const Texture& t, int x, int y) { return t.getPixel(x, t.height() - 1 - y); }

bool apart(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.3f; }

// Share of the rectangle's pixels (GUI pixels, on a grid of 2) at which `test(x, y)` holds.
template <typename Test>
double share(Rect r, Test test) {
    int hits = 0;
    int all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); y += 2)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); x += 2, ++all) hits += test(x, y);
    return all ? static_cast<double>(hits) / all : 0;
}

TEST_F(RewardedVideoOnScreen, TheRewardedVideoCoversThePausedGameAndCountsDownToTheReward) {
    sdk::RewardBasedVideoAd& video = sdk_->rewardedVideo();
    ASSERT_TRUE(w_.runUntil([&] { return video.isLoaded(); }, 10)) << "the ad player loads the rewarded video";
    const Texture game = shot("game.png");

    SceneObject* requester = w_->find("csVantorix");
    ASSERT_NE(requester, nullptr);
    w_->find("VorlaneVideoAds")->sendMessage("VorlaneShowVideoAdIncentive", MessageArg{ref(*requester)});
    ASSERT_TRUE(w_.runUntil([&] { return sdk_->overlay() != nullptr; }, 5)) << "no advertisement came up";
    w_.runFrames(1);
    ASSERT_EQ(sdk_->onScreenAd(), &video) << "the rewarded video, not an interstitial";
    const float leftFirst = sdk_->overlay()->secondsLeft();
    const Texture first = shot("rewarded-video.png");
    w_.runFor(1);
    ASSERT_NE(sdk_->overlay(), nullptr) << "the video is still running";
    EXPECT_NEAR(leftFirst - sdk_->overlay()->secondsLeft(), 1, 0.05);
    const Texture second = shot("rewarded-video-1s.png");

    // The advertisement's picture, below the corner where the badge and the countdown sit:
    // not the game behind it, and holding still while the countdown moves on.
    const Rect card = sdk_->overlay()->adRect();
    const Rect picture{card.x + card.width * 0.1f, card.y + card.height * 0.2f, card.width * 0.8f, card.height * 0.5f};
    auto changed = [](const Texture& a, const Texture& b) {
        return [&a, &b](int x, int y) { return apart(at(a, x, y), at(b, x, y)); };
    };
    EXPECT_GT(share(picture, changed(first, game)), 0.6) << "the picture covers the game";
    EXPECT_LT(share(picture, changed(first, second)), 0.01) << "the picture holds still";

    // The countdown "Reward in N s": yellow letters on a dark pill left of the close button,
    // with another number a second later.
    const Rect close = sdk_->overlay()->closeRect();
    const Rect countdown{close.x - close.width * 4, close.y, close.width * 4, close.height};
    auto yellow = [](const Texture& t) {
        return [&t](int x, int y) {
            const Color c = at(t, x, y);
            return c.r > 0.85f && c.g > 0.7f && c.b < 0.5f;
        };
    };
    for (const Texture* t : {&first, &second}) {
        EXPECT_GT(share(countdown, yellow(*t)), 0.01) << "the countdown's letters";
        EXPECT_LT(share(countdown, yellow(*t)), 0.4) << "letters, not a yellow block";
    }
    EXPECT_GT(share(countdown, changed(first, second)), 0.002) << "the number counts down";
}

}  // namespace
}  // namespace vx::test
