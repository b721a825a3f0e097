/*
 * Exercises VLWeb retrievals of text, pictures and bytes against the embedded test server. A test
 * sets the server's answers first, starts a retrieval on a new instance, and steps frames until
 * status is true; only then are error and the result fields final. The checks cover following an
 * address found in a reply, time limits, size limits, the lifetime of instances, and the offline
 * period that VLNetwork keeps for the world. Most waits are paced to the wall clock because the
 * transfers are real.
 */
#include "web/VLWeb.h"

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "tests/web/WebFixture.h"
#include "web/VLNetwork.h"

namespace VorlaneWeb::test {
namespace {

using nlohmann::json;

json reply(const std::string& body, unsigned status = 200) { return {{"status", status}, {"reply", body}}; }

std::string pngBytes() {
    vx::Texture texture(2, 2);
    texture.fill({1, 0, 0, 1});
    std::vector<uint8_t> png;
    // EXPECT and not ASSERT, because ASSERT leaves with a plain return, which a function with a
    // result cannot have.
    EXPECT_TRUE(texture.encodePng(png));
    return {png.begin(), png.end()};
}

class VLWebTest : public WebFixture {
protected:
    // Waits for the end of a retrieval that has been started; success and failure both end it.
    VLWeb& finished(VLWeb& web) {
        EXPECT_TRUE(runPacedUntil([&] { return web.status; }));
        return web;
    }
    // Starts a retrieval without waiting, so that a test can either pass it to finished or step
    // the frames itself.
    VLWeb& text(const std::string& path, float timeout1 = 2, float timeout2 = 5) {
        VLWeb& web = VLWeb::Instance(w_.world());
        web.retrieveText(url(path), vx::Form{{"k", "v"}}, timeout1, timeout2);
        return web;
    }
};

TEST_F(VLWebTest, OfflineFinishesInsideTheStartCall) {
    net_->client().setOffline(true);
    VLWeb& web = VLWeb::Instance(w_.world());
    web.retrieveText(url("/t/any"), vx::Form{{"k", "v"}}, 2, 5);
    // No frame has run since the start, so the failure was set within the call itself. A caller
    // must expect status to be true as soon as it returns.
    EXPECT_TRUE(web.status);
    EXPECT_EQ(web.error, "VLWEB ERROR loading page (no network)!");
    EXPECT_EQ(web.requestedUrl, url("/t/any"));
    EXPECT_TRUE(received("").empty());
}

TEST_F(VLWebTest, TextReplyThatIsAnAddressIsFollowedOnceWithTheSameForm) {
    // Line breaks are removed throughout the reply before it is followed, so "sec", a break and
    // "ond" lead to /t/second. The second reply is an address too, but only one step is taken, so
    // it is returned as the text.
    answer({{"/t/first", reply("{base}/t/sec\nond\n")}, {"/t/second", reply("{base}/t/third")}});
    VLWeb& web = finished(text("/t/first"));
    EXPECT_EQ(web.error, std::nullopt);
    EXPECT_EQ(web.textResult, url("/t/third"));
    EXPECT_EQ(web.filename, "second");
    const auto second = received("/t/second");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].fields, (vx::server::FormFields{{"k", "v"}}));
    EXPECT_TRUE(received("/t/third").empty());
}

TEST_F(VLWebTest, NoRedirectKindReturnsTheAddressUnchanged) {
    answer({{"/t/first", reply("{base}/t/second\n")}});
    VLWeb& web = VLWeb::Instance(w_.world());
    // The third argument, true, selects the form that does not follow addresses. The text then
    // keeps its final line break.
    web.retrieveText(url("/t/first"), vx::Form{{"k", "v"}}, true, 2, 5);
    finished(web);
    EXPECT_EQ(web.textResult, url("/t/second") + "\n");
    EXPECT_TRUE(received("/t/second").empty());
}

TEST_F(VLWebTest, WindowsStoreLinkIsNotFollowed) {
    // The prefix points at the test server so that a request made by mistake would show up in its
    // record.
    ServerHosts::of(w_.world()).windowsPhoneStoreUrlPrefix = url("/store?appid=");
    answer({{"/t/first", reply("{base}/store?appid=42")}});
    VLWeb& web = finished(text("/t/first"));
    EXPECT_EQ(web.textResult, url("/store?appid=42"));
    EXPECT_TRUE(received("/store").empty());
}

struct ReplyCase {
    const char* name;
    json fault;
    std::optional<std::string> error;  // none: success
};

class VLWebReplyTest : public VLWebTest, public ::testing::WithParamInterface<ReplyCase> {};

// Runs once for each ReplyCase. A failure leaves the text empty and counts one error; a success
// returns the body unchanged and counts none.
TEST_P(VLWebReplyTest, SuccessTest) {
    answer({{"/t/reply", GetParam().fault}});
    VLWeb& web = finished(text("/t/reply"));
    EXPECT_EQ(web.error, GetParam().error);
    if (GetParam().error) {
        EXPECT_EQ(web.textResult, "");
        EXPECT_EQ(web.counter, 1);
    } else {
        // Reading a missing key from a constant json object is undefined, so each case needs a
        // "reply" entry; the reply helper provides it.
        EXPECT_EQ(web.textResult, GetParam().fault["reply"].get<std::string>());
        EXPECT_EQ(web.counter, 0);
    }
}

// Status 200 alone is not success: a body of one character fails, and so does "Not Found" anywhere
// in it. Those failures give no reason after the colon, while an HTTP error adds its status line.
INSTANTIATE_TEST_SUITE_P(
    Replies, VLWebReplyTest,
    ::testing::Values(ReplyCase{"OneCharacterFails", reply("x"), "VLWEB ERROR loading page: "},
                      ReplyCase{"TwoCharactersSucceed", reply("ok"), std::nullopt},
                      ReplyCase{"NotFoundAnywhereFails", reply("all fine. Not Found. fine"), "VLWEB ERROR loading page: "},
                      ReplyCase{"HttpStatusFails", reply("gone", 500), "VLWEB ERROR loading page: 500 Internal Server Error"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first limit as passed by the caller, and the seconds after which the wait must really end.
struct TimeoutCase {
    float timeout1;
    double limit;
};

class VLWebTimeoutTest : public VLWebTest, public ::testing::WithParamInterface<TimeoutCase> {};

// The server never answers within the test, so the world's clock may run freely.
TEST_P(VLWebTimeoutTest, FirstWaitEndsAtItsLimit) {
    answer({{"/t/slow", {{"delay_ms", 60000u}, {"status", 200u}, {"reply", "late"}}}});
    VLWeb& web = text("/t/slow", GetParam().timeout1);
    const double started = w_->time().realtimeAsDouble();
    // Stops 0.1 s short of the limit, when the retrieval must still be waiting, then allows 0.2 s
    // more. For a limit of 2 s it has to end between 1.9 and 2.1 s.
    w_.runFor(GetParam().limit - 0.1);
    EXPECT_FALSE(web.status);
    EXPECT_TRUE(w_.runUntil([&] { return web.status; }, 0.2));
    EXPECT_NEAR(w_->time().realtimeAsDouble() - started, GetParam().limit, 0.1);
    EXPECT_EQ(web.error, "VLWEB ERROR loading page: ");
}

// A first limit of 0 means the default of 7 s, not an immediate end; 2 is used as given.
INSTANTIATE_TEST_SUITE_P(Limits, VLWebTimeoutTest, ::testing::Values(TimeoutCase{0, 7}, TimeoutCase{2, 2}));

TEST_F(VLWebTest, SecondLimitZeroEndsTheSecondWaitAtOnce) {
    answer({{"/t/first", reply("{base}/t/second")}, {"/t/second", reply("answer")}});
    // Unlike the first limit, a second limit of 0 is taken literally: the followed request fails
    // although the server has an answer for it.
    VLWeb& web = finished(text("/t/first", 2, 0));
    EXPECT_EQ(web.error, "VLWEB ERROR loading page: ");
    EXPECT_EQ(web.textResult, "");
}

TEST_F(VLWebTest, FilenameIsTheLastSegmentOfTheFinalAddress) {
    writePicture("appspot/abc.png", pngBytes());
    answer({{"/t/first", reply("{base}/android/ad/appspot/abc.png")}});
    // The picture is fetched directly, then through a reply that names its address. Both must give
    // "abc.png", so the name cannot come from the address first asked for, which would give
    // "first".
    for (const std::string path : {"/android/ad/appspot/abc.png", "/t/first"}) {
        VLWeb& web = VLWeb::Instance(w_.world());
        web.retrieveImage(url(path), std::nullopt, 2, 5);
        finished(web);
        EXPECT_EQ(web.error, std::nullopt) << path;
        ASSERT_NE(web.imageResult, nullptr) << path;
        EXPECT_EQ(web.imageResult->width(), 2);
        EXPECT_EQ(web.filename, "abc.png") << path;
        web.destroyInstance();
    }
}

TEST_F(VLWebTest, BinaryKindKeepsTheBytes) {
    // Control characters show that the bytes arrive as they are; the text result stays empty for
    // this kind.
    answer({{"/t/bytes", reply("\x01\x02\x03")}});
    VLWeb& web = VLWeb::Instance(w_.world());
    web.retrieveBinary(url("/t/bytes"), std::nullopt, 2, 5);
    finished(web);
    ASSERT_TRUE(web.bytesResult.has_value());
    EXPECT_EQ(*web.bytesResult, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(web.textResult, "");
}

TEST_F(VLWebTest, ImageKindFailsWhenTheReplyIsNoPicture) {
    // The transfer itself succeeds here, so the error comes from decoding the body as a picture.
    answer({{"/t/notapicture", reply("<html>hello</html>")}});
    VLWeb& web = VLWeb::Instance(w_.world());
    web.retrieveImage(url("/t/notapicture"), std::nullopt, 2, 5);
    finished(web);
    EXPECT_EQ(web.error, "VLWEB ERROR loading page: ");
    EXPECT_EQ(web.imageResult, nullptr);
}

TEST_F(VLWebTest, AReplyOverItsKindsLimitFailsWithTheReason) {
    // Each kind gets a different small limit, and each case below sends one byte more than its
    // own, such as 1025 against 1024. A mixed-up limit would show in the message.
    net_->client().setReplyLimits({.text = 1024, .image = 2048, .bytes = 3072});
    struct Case {
        // The pointer's type picks the overload with exactly these four parameters, since default
        // arguments play no part in a member function pointer.
        void (VLWeb::*start)(std::string, std::optional<vx::Form>, float, float);
        size_t size;
        const char* error;
    };
    const Case cases[] = {
        {&VLWeb::retrieveText, 1025, "VLWEB ERROR loading page: Reply too large: over the 1 KiB limit of a text reply"},
        {&VLWeb::retrieveImage, 2049, "VLWEB ERROR loading page: Reply too large: over the 2 KiB limit of an image reply"},
        {&VLWeb::retrieveBinary, 3073, "VLWEB ERROR loading page: Reply too large: over the 3 KiB limit of a bytes reply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The size in the path gives each case an address of its own.
        const std::string path = "/t/big" + std::to_string(c.size);
        answer({{path, reply(std::string(c.size, 'b'))}});
        VLWeb& web = VLWeb::Instance(w_.world());
        (web.*c.start)(url(path), std::nullopt, 2, 5);
        finished(web);
        EXPECT_EQ(web.error, c.error);
        EXPECT_EQ(web.textResult, "");
        EXPECT_EQ(web.bytesResult, std::nullopt);
        EXPECT_EQ(web.imageResult, nullptr);
    }
}

TEST_F(VLWebTest, TheDefaultTextLimitHoldsFourMebibytes) {
    // 4 shifted by 20 bits is 4194304 bytes. A reply of exactly that size passes and one byte more
    // fails, so the limit itself is allowed.
    const std::string atLimit(size_t{4} << 20, 'a');
    answer({{"/t/at", reply(atLimit)}, {"/t/over", reply(atLimit + "a")}});
    VLWeb& at = finished(text("/t/at"));
    EXPECT_EQ(at.error, std::nullopt);
    EXPECT_EQ(at.textResult.size(), atLimit.size());
    VLWeb& over = finished(text("/t/over"));
    EXPECT_EQ(over.error, "VLWEB ERROR loading page: Reply too large: over the 4 MiB limit of a text reply");
}

// The data contains zero bytes, so the string needs its explicit length of 33. The picture breaks
// both limits: 16000 is over 8192 a side, and 256000000 pixels are over 16777216.
TEST_F(VLWebTest, APictureDeclaringAHugeSizeFailsWithoutBeingDecoded) {
    // A PNG signature and header chunk declaring 16000x16000 RGBA pixels, with no pixel data.
    writePicture("appspot/huge.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x3e\x80\0\0\x3e\x80\x08\x06\0\0\0"
                                                 "\x41\x7e\xdf\xde", 33));
    VLWeb& web = VLWeb::Instance(w_.world());
    web.retrieveImage(url("/android/ad/appspot/huge.png"), std::nullopt, 2, 5);
    finished(web);
    // The specific message shows that the declared size was checked; a failed decoding would leave
    // nothing after the colon.
    EXPECT_EQ(web.error,
              "VLWEB ERROR loading page: Picture too large: 16000x16000 pixels, the limit is 8192 a side and 16777216 in all");
    EXPECT_EQ(web.imageResult, nullptr);
}

TEST_F(VLWebTest, DestroyInstanceRemovesOnlyItsOwnObject) {
    VLWeb& kept = VLWeb::Instance(w_.world());
    kept.retrieveText(url("/t/any"), std::nullopt, 2, 5, true);
    VLWeb& plain = VLWeb::Instance(w_.world());
    plain.destroyInstance();
    // The destroyed object is gone from searches only after a frame.
    w_.runFrames(1);
    std::vector<VLWeb*> left;
    w_->findObjectsOfType(left);
    EXPECT_EQ(left, std::vector<VLWeb*>{&kept});
    EXPECT_EQ(kept.objectName(), "VLWebInstance");
}

TEST_F(VLWebTest, OnlyInstancesStartedToBeKeptSurviveASceneLoad) {
    w_->setBuildList({{"PrePostAd", [](vx::World&) {}}, {"Game", [](vx::World&) {}}});
    // The first scene must be loaded before the instances are made, so that both belong to it when
    // the second load replaces it.
    w_->loadScene(0);
    w_.runFrames(1);
    VLWeb& kept = VLWeb::Instance(w_.world());
    // The last argument, true, asks for the instance to outlive a scene load; the other one leaves
    // it out and goes with its scene.
    kept.retrieveBinary(url("/t/any"), std::nullopt, 2, 5, true);
    VLWeb& dropped = VLWeb::Instance(w_.world());
    dropped.retrieveBinary(url("/t/any"), std::nullopt, 2, 5);
    w_->loadScene(1);
    w_.runFrames(2);
    std::vector<VLWeb*> left;
    w_->findObjectsOfType(left);
    EXPECT_EQ(left, std::vector<VLWeb*>{&kept});
}

TEST_F(VLWebTest, RepeatedTransportFailuresStartAnOfflinePeriod) {
    VLWeb& web = VLWeb::Instance(w_.world());
    // With a maximum of one, a single transport failure is enough to start the offline period,
    // which ends 30 s from now.
    web.maxerrors = 1;
    web.retrieveText("http://127.0.0.1:1/refused", std::nullopt, 2, 5);
    finished(web);
    EXPECT_NEAR(VLNetwork::shared(w_.world()).VLNetworkTime, w_->time().realtimeSinceStartup() + 30, 0.1);

    VLWeb& notFound = VLWeb::Instance(w_.world());
    notFound.maxerrors = 1;
    // Clears the period left by the first part; otherwise the second retrieval would start while
    // the world counts as offline.
    VLNetwork::shared(w_.world()).VLNetworkTime = 0;
    notFound.retrieveText(url("/t/missing"), std::nullopt, 2, 5);
    finished(notFound);
    EXPECT_EQ(notFound.error, "VLWEB ERROR loading page: 404 Not Found");
    // A 404 is an answer from a server that was reached, so it fails the retrieval without
    // starting an offline period.
    EXPECT_EQ(VLNetwork::shared(w_.world()).VLNetworkTime, 0);
}

}  // namespace
}  // namespace VorlaneWeb::test
