/*
 * Runs getRedirect as a task against the embedded test server and checks what it sent, which
 * address it opened, and what it left in analytics and the click report. Each test builds a
 * request with one of the helper methods, may replace the server's answer or the global app query,
 * and passes the request to click, which returns once the task has ended. The checks then read the
 * state of the world, the server's record of requests and the count of retrieval objects still
 * alive.
 */
#include "engine/task/TaskScheduler.h"
#include "web/getRedirect.h"

#include <gtest/gtest.h>

#include "engine/sdk/Analytics.h"
#include "shell/GlobalVariables.h"
#include "tests/web/WebFixture.h"
#include "web/ClickReport.h"
#include "web/VLWeb.h"

namespace VorlaneWeb::test {
namespace {

using vx::server::FormFields;

// Runs a redirect task the way a promotion does: on a component of its own object.
class Clicker : public vx::Component {};

class GetRedirectTest : public WebFixture {
protected:
    // The base fixture comes first because the world used below is its work. The query set here
    // supplies the leading fields, own_apps and app_id, of the forms the tests expect.
    void SetUp() override {
        WebFixture::SetUp();
        analytics_ = &w_->addSystem(vx::Analytics::forWorld(w_.world()));
        global_ = &w_->createObject(std::string(vx::GlobalVariables::kObjectName)).addComponent<vx::GlobalVariables>();
        global_->global_app_query = "own_apps=&app_id=com.t.app";
        clicker_ = &w_->createObject("Clicker").addComponent<Clicker>();
    }

    // Starts the task and runs paced frames until it has ended.
    void click(RedirectRequest request) {
        const vx::TaskId id = clicker_->startTask(getRedirect(w_.world(), std::move(request)));
        EXPECT_TRUE(runPacedUntil([&] { return !w_->tasks().isRunning(id); }));
        // Destroyed objects may still be found until a frame has passed, so one more runs before a
        // test counts what is left.
        w_.runFrames(1);
    }

    // A request whose query travels twice: as the query of the address and as the redirect_id
    // field. Its reply is to be used as it is, not fetched as another address.
    RedirectRequest appList(const std::string& query) {
        RedirectRequest r;
        r.endpoint = server_->url() + "/android/ad/appspot/redirect.pl";
        r.query = query;
        r.ownFields = {{"pl", "y"}, {"redirect_id", query}};
        r.noRedirect = true;
        r.timeout1 = 2;
        r.timeout2 = 5;
        r.analytics = RedirectRequest::Analytics{"appspot", "appspot_click", RedirectRequest::AnalyticsValue::ReplyWithoutStorePrefix};
        return r;
    }

    // Differs from the app list in its endpoint, in logging the complete reply, and in leaving the
    // slash before the question mark alone.
    RedirectRequest shopList(const std::string& query) {
        RedirectRequest r = appList(query);
        r.endpoint = server_->url() + "/android/ad/shopspot/redirect.pl";
        r.analytics = RedirectRequest::Analytics{"shopspot", "shopspot_click", RedirectRequest::AnalyticsValue::Reply};
        r.repairSlashQuestion = false;
        return r;
    }

    // Has no query of its own, since the endpoint already carries one, and no analytics. Link
    // repair keeps its default setting, which the tests below show to be on.
    RedirectRequest quitMenu() {
        RedirectRequest r;
        r.endpoint = server_->url() + "/android/ad/quit/more_apps.pl?appquitmenu";
        r.ownFields = {{"pl", "y"}, {"os", "android"}, {"appquitmenu", "appquitmenu"}};
        r.timeout1 = 5;
        r.timeout2 = 15;
        return r;
    }

    // Counts the VLWeb components still in the world; zero after a click means the task has
    // disposed of its retrieval.
    size_t retrievalsLeft() {
        std::vector<VLWeb*> left;
        w_->findObjectsOfType(left);
        return left.size();
    }

    vx::Analytics* analytics_ = nullptr;
    vx::GlobalVariables* global_ = nullptr;
    Clicker* clicker_ = nullptr;
};

TEST_F(GetRedirectTest, FormStartsWithTheAppQueryPiecesThenTheCallersFields) {
    // Only a=1 and b=2 survive: the second value is cut at its second equals sign, and the pieces
    // without an equals sign or a name are dropped.
    global_->global_app_query = "a=1&&b=2=3&noequals&=nameless";
    click(appList("com.t.a.png"));
    const auto sent = received("/android/ad/appspot/redirect.pl");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields, (FormFields{{"a", "1"}, {"b", "2"}, {"pl", "y"}, {"redirect_id", "com.t.a.png"}}));
    // The address keeps the complete item name, ending included.
    EXPECT_EQ(sent[0].query, "com.t.a.png");
}

TEST_F(GetRedirectTest, AppListRepairsTheStoreLinkAndLogsItWithoutThePrefix) {
    click(appList("com.t.a.png"));
    EXPECT_EQ(w_->platform().openedUrls, std::vector<std::string>{"market://details?id=com.t.a"});
    EXPECT_EQ(analytics_->events(), (std::vector<vx::AnalyticsEvent>{{"appspot", "appspot_click", "id=com.t.a"}}));
    EXPECT_EQ(retrievalsLeft(), 0u);
    const auto& clicks = ClickReport::of(w_.world()).entries();
    ASSERT_EQ(clicks.size(), 1u);
    // This request names no item, so the entry takes the query as its name.
    EXPECT_EQ(clicks[0].item, "com.t.a.png");
    EXPECT_EQ(clicks[0].url, "market://details?id=com.t.a");
}

TEST_F(GetRedirectTest, ShopListOpensTheReplyUnrepaired) {
    click(shopList("com.t.a.png"));
    // With the repair off, the slash stays both in the opened address and in the logged value.
    EXPECT_EQ(w_->platform().openedUrls, std::vector<std::string>{"market://details/?id=com.t.a"});
    EXPECT_EQ(analytics_->events(),
              (std::vector<vx::AnalyticsEvent>{{"shopspot", "shopspot_click", "market://details/?id=com.t.a"}}));
}

TEST_F(GetRedirectTest, QuitMenuFollowsAWebAddressWithTheSameFormAndOpensTheSecondReply) {
    // The first reply is a web address with a line break at its end, which must not become part of
    // the second request. The second reply is the store link that gets opened.
    answer({{"/android/ad/quit/more_apps.pl", {{"status", 200u}, {"reply", "{base}/t/target\n"}}},
            {"/t/target", {{"status", 200u}, {"reply", "market://details/?id=com.t.more"}}}});
    click(quitMenu());
    EXPECT_EQ(w_->platform().openedUrls, std::vector<std::string>{"market://details?id=com.t.more"});
    const auto target = received("/t/target");
    ASSERT_EQ(target.size(), 1u);
    // The second request carries the app query fields as well as the caller's, just as the first
    // did.
    EXPECT_EQ(target[0].fields, (FormFields{{"own_apps", ""}, {"app_id", "com.t.app"}, {"pl", "y"}, {"os", "android"},
                                            {"appquitmenu", "appquitmenu"}}));
    EXPECT_TRUE(analytics_->events().empty());
}

TEST_F(GetRedirectTest, LandscapeIsRemovedFromTheQueryWhereTheCallerAsks) {
    RedirectRequest r = quitMenu();
    r.endpoint = server_->url() + "/android/ad/interstitial/interstitial_redirect_quorvel.pl";
    r.query = "com.t.page_landscape";
    r.removeLandscape = true;
    r.keepAcrossLoads = true;
    // The suffix "_landscape" is gone from the address while the rest of the query stays. Since
    // click takes its request by value, r can be used both here and there.
    EXPECT_EQ(redirectUrl(r), r.endpoint + "?com.t.page");
    click(r);
    EXPECT_EQ(w_->platform().openedUrls, std::vector<std::string>{"market://details?id=com.t.page"});
}

TEST_F(GetRedirectTest, FailedRetrievalOpensNothingAndLogsNothing) {
    // A reply of one character counts as a failed retrieval even with status 200, so there is no
    // address to act on.
    answer({{"/android/ad/appspot/redirect.pl", {{"status", 200u}, {"reply", "x"}}}});
    click(appList("com.t.a.png"));
    EXPECT_TRUE(w_->platform().openedUrls.empty());
    EXPECT_TRUE(analytics_->events().empty());
    EXPECT_EQ(retrievalsLeft(), 0u);
    EXPECT_TRUE(ClickReport::of(w_.world()).entries().empty());
}

TEST_F(GetRedirectTest, ClickReportNamesTheItemTheCallerGivesAndSkipsARefusedAddress) {
    RedirectRequest named = quitMenu();
    named.item = "quitMenu more apps";
    click(named);
    // This reply is long enough to count as a successful retrieval but is refused as an address.
    // The report is read after both clicks, so its single entry must come from the first one.
    answer({{"/android/ad/quit/more_apps.pl", {{"status", 200u}, {"reply", "-refused"}}}});
    click(quitMenu());
    const auto& clicks = ClickReport::of(w_.world()).entries();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].item, "quitMenu more apps");
    EXPECT_EQ(clicks[0].url, "market://search?q=pub:Test");
}

TEST_F(GetRedirectTest, OfflineClickLeavesNoTrace) {
    net_->client().setOffline(true);
    click(appList("com.t.a.png"));
    EXPECT_TRUE(w_->platform().openedUrls.empty());
    EXPECT_TRUE(analytics_->events().empty());
    EXPECT_TRUE(received("").empty());
    EXPECT_EQ(retrievalsLeft(), 0u);
    // Analytics creates its file only when there is something to record, so its absence shows that
    // no event was written either.
    EXPECT_FALSE(std::filesystem::exists(analytics_->file()));
}

TEST_F(GetRedirectTest, WithoutTheGlobalObjectOnlyTheCallersFieldsAreSent) {
    // The frame lets the removal take effect before the click. From here on global_ points to a
    // destroyed component and must not be used.
    w_->destroy(&global_->object());
    w_.runFrames(1);
    click(quitMenu());
    const auto sent = received("/android/ad/quit/more_apps.pl");
    ASSERT_EQ(sent.size(), 1u);
    // Without the global object there is no app query to read, so the form starts directly with
    // the caller's fields and the click still succeeds.
    EXPECT_EQ(sent[0].fields, (FormFields{{"pl", "y"}, {"os", "android"}, {"appquitmenu", "appquitmenu"}}));
    EXPECT_EQ(w_->platform().openedUrls, std::vector<std::string>{"market://search?q=pub:Test"});
}

}  // namespace
}  // namespace VorlaneWeb::test
