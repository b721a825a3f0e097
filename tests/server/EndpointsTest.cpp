// Every endpoint of the three platforms answers from the app's content.
#include <cctype>
#include <ostream>
#include <string_view>

#include "ServerFixture.h"

namespace vx::server::test {
namespace {

// One request and the whole body it must get. The path may carry a query, while the fields travel
// in the posted form.
struct EndpointCase {
    const char* path;
    FormFields fields;
    const char* reply;  // "{base}" stands for the server's address
};

// Failures and --gtest_list_tests show the case in words.
void PrintTo(const EndpointCase& c, std::ostream* out) {
    *out << c.path;
    for (const auto& [name, value] : c.fields) *out << " " << name << "=" << value;
}

// "android_ad_videoad_videoad_quorvel_android_pl_getPrioList_0": the path, the fields' names and
// the case's place in the table, which keeps two cases of one path apart.
std::string caseName(const ::testing::TestParamInfo<EndpointCase>& info) {
    // GoogleTest accepts only letters, digits and underscores in a parameterized test's name and
    // needs the names to be unique within the suite.
    std::string name;
    auto add = [&name](std::string_view text) {
        for (char c : text) {
            // isalnum is undefined for negative values, which a plain char can hold, hence the
            // cast.
            const bool word = std::isalnum(static_cast<unsigned char>(c)) != 0;
            if (word) name += c;
            else if (!name.empty() && name.back() != '_') name += '_';
        }
        // Closes the part with one underscore, so the next part or the index does not run into it;
        // a part that already ended in a separator gets no second one.
        if (!name.empty() && name.back() != '_') name += '_';
    };
    // The leading slash adds nothing because the name is still empty, and a run such as ".pl?"
    // ends in a single underscore: "/android/ad/feedback/rating.pl?" becomes
    // "android_ad_feedback_rating_pl_".
    add(info.param.path);
    // Field values are left out, so cases that differ just in a value share this text and are told
    // apart by the index.
    for (const auto& field : info.param.fields) add(field.first);
    return name + std::to_string(info.index);
}

// Puts the server's address, known only once it runs, into an expected reply. The interstitial
// replies hold the mark twice, so it goes on until none is left.
std::string expand(std::string text, const std::string& base) {
    // The search starts again from the front after a replacement, so `base` must not contain
    // "{base}" itself or the loop would not end.
    for (std::size_t at = text.find("{base}"); at != std::string::npos; at = text.find("{base}")) {
        text.replace(at, 6, base);
    }
    return text;
}

// The table is built at the first call and lives until the program ends. Its paths and replies are
// pointers to string literals, so copies of a case stay valid.
const std::vector<EndpointCase>& endpointCases() {
    // Redirect rows name their target in the query, in a form field or in both, and the answer
    // must be the same kind of address. Picture endings do not reach it: "com.t.x_landscape" leads
    // to the id com.t.x and "com.t.b.png" to com.t.b. Replies are compared to the last character,
    // so the slash in "details/?id=" matters. A new row is best added at the end: the index is
    // part of the test's name, and a row put in the middle renames those after it.
    static const std::vector<EndpointCase> cases{
        {"/android/ad/videoad/videoad_quorvel_android.pl", {{"getPrioList", "y"}}, "DONTgetPrioList,adxinterstitial"},
        {"/android/ad/videoad/videoad_quorvel_android.pl", {{"s", "y"}}, "gap:30,admobinterstitial"},
        {"/android/ad/videoad/videoad_quorvel_android.pl", {{"incentive", "true"}}, "admobincentive"},
        {"/games/ad/videoad/videoad_quorvel_iphone.pl", {}, "gap:30,admobinterstitial"},
        {"/games/wp/ad/videoad/videoad_quorvel_wp.pl", {{"getPrioList", "y"}}, "DONTgetPrioList,adxinterstitial"},
        {"/android/ad/videoad/adnw_quorvel.pl", {{"ad_network", "admob"}, {"ad_id", ""}}, "60"},
        {"/games/ad/videoad/adnw_quorvel.pl", {{"ad_network", "adx"}}, "60"},
        {"/games/wp/ad/videoad/adnw_quorvel.pl", {{"ad_network", "windows"}}, "60"},
        {"/android/ad/houseads/houseads.pl", {{"pl", "y"}}, "{base}/android/ad/houseads/com.t.one.png"},
        {"/android/ad/interstitial/interstitial_quorvel.pl",
         {{"pl", "y"}},
         "com.t.page\xC2\xA7portrait\xC2\xA7{base}/android/ad/interstitial/com.t.page.jpg\xC2\xA7landscape\xC2\xA7"
         "{base}/android/ad/interstitial/com.t.page_landscape.jpg"},
        {"/games/ad/interstitial/interstitial.pl",
         {},
         "com.t.page\xC2\xA7portrait\xC2\xA7{base}/games/ad/interstitial/com.t.page.jpg\xC2\xA7landscape\xC2\xA7"
         "{base}/games/ad/interstitial/com.t.page_landscape.jpg"},
        {"/games/wp/ad/interstitial/interstitial.pl",
         {},
         "com.t.page\xC2\xA7portrait\xC2\xA7{base}/games/wp/ad/interstitial/com.t.page.jpg\xC2\xA7landscape\xC2\xA7"
         "{base}/games/wp/ad/interstitial/com.t.page_landscape.jpg"},
        {"/android/ad/interstitial/interstitial_redirect_quorvel.pl?com.t.page",
         {{"vorlaneadid", "com.t.page"}},
         "https://example.test/page"},
        {"/games/ad/interstitial/interstitial_redirect.pl?com.t.page", {}, "https://example.test/page"},
        {"/games/wp/ad/interstitial/interstitial_redirect.pl?com.t.page", {}, "https://example.test/page"},
        {"/android/ad/pread/pread.pl", {{"r_adtype", "p"}, {"pl", "y"}}, "{base}/android/ad/pread/com.t.pre.jpg"},
        {"/android/ad/pread/pread.pl", {{"r_adtype", "l"}}, "{base}/android/ad/pread/com.t.pre_landscape.jpg"},
        {"/games/ad/pread/pread_quorvel.pl", {{"r_adtype", "p"}}, "{base}/games/ad/pread/com.t.pre.jpg"},
        {"/games/wp/ad/pread/pread.pl", {{"r_adtype", "l"}}, "{base}/games/wp/ad/pread/com.t.pre_landscape.jpg"},
        {"/android/ad/postad/postad.pl", {{"r_adtype", "p"}}, "{base}/android/ad/postad/com.t.post.jpg"},
        {"/games/wp/ad/postad/postad.pl", {{"r_adtype", "l"}}, "{base}/games/wp/ad/postad/com.t.post_landscape.jpg"},
        {"/android/ad/pread/redirect.pl?com.t.x_landscape",
         {{"pl", "y"}, {"redirect_cache_id", "com.t.x_landscape"}},
         "market://details?id=com.t.x"},
        {"/games/ad/pread/redirect.pl?com.t.x", {}, "market://details?id=com.t.x"},
        {"/games/wp/ad/pread/redirect.pl?com.t.x", {}, "market://details?id=com.t.x"},
        {"/android/ad/pread/age_gate.pl", {{"y", "1990"}}, "OK"},
        {"/android/ad/appspot/appspot_list.pl", {{"pl", "y"}, {"version", "2"}}, "600,com.t.a,com.t.b"},
        {"/games/ad/appspot/appspot_list.pl", {}, "600,com.t.a,com.t.b"},
        {"/games/wp/ad/appspot/appspot_list.pl", {}, "600,com.t.a,com.t.b"},
        {"/android/ad/appspot/redirect.pl?com.t.a.png",
         {{"pl", "y"}, {"redirect_id", "com.t.a.png"}},
         "market://details/?id=com.t.a"},
        {"/android/ad/appspot/redirect.pl?com.t.b.png", {}, "market://details?id=com.t.b"},
        {"/games/ad/appspot/redirect.pl?com.t.a.png", {}, "market://details/?id=com.t.a"},
        {"/games/wp/ad/appspot/redirect.pl?com.t.a.png", {}, "market://details/?id=com.t.a"},
        {"/android/ad/appspot/redirect.pl", {{"redirect_id", "com.t.b.png"}}, "market://details?id=com.t.b"},
        {"/android/ad/shopspot/shopspot_list.pl", {{"pl", "y"}}, "120,com.t.shop"},
        {"/games/ad/shopspot/shopspot_list.pl", {}, "120,com.t.shop"},
        {"/games/wp/ad/shopspot/shopspot_list.pl", {}, "120,com.t.shop"},
        {"/android/ad/shopspot/redirect.pl?com.t.shop.png", {}, "market://details?id=com.t.shop"},
        {"/games/ad/shopspot/redirect.pl?com.t.shop.png", {}, "market://details?id=com.t.shop"},
        {"/games/wp/ad/shopspot/redirect.pl?com.t.shop.png", {}, "market://details?id=com.t.shop"},
        {"/android/ad/quit/more_apps.pl?appquitmenu", {{"pl", "y"}, {"os", "android"}}, "market://search?q=pub:Test"},
        {"/android/ad/quit/more_apps.pl?socialnetworks", {}, "market://search?q=pub:Test"},
        {"/android/ad/feedback/rating.pl?", {{"feedback", "nice"}, {"stars", "5"}}, "OK"},
    };
    return cases;
}

// WithParamInterface adds the parameter to the existing fixture, so the same ServerFixture also
// serves the plain TEST_F tests below.
class EndpointReplyTest : public ServerFixture, public ::testing::WithParamInterface<EndpointCase> {};

// Runs once per row, with a new fixture object for each. The row for the house banner expects the
// first entry of a rotating list, so it relies on no earlier request having moved that list on.
TEST_P(EndpointReplyTest, AnswersFromTheContent) {
    const EndpointCase& endpoint = GetParam();
    // No file is written for this app id, so the answers come from the default content.
    const HttpResult result = client_.post(url(endpoint.path), appForm("com.t.unknown", endpoint.fields));
    // Stops here when the request itself failed, as the status and body would then say nothing
    // about the endpoint.
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, expand(endpoint.reply, server_->url()));
    EXPECT_EQ(result.contentType, "text/plain; charset=utf-8");
}

// caseName replaces the bare index GoogleTest would otherwise use, so a failing row can be found
// by its path.
INSTANTIATE_TEST_SUITE_P(AllPlatforms, EndpointReplyTest, ::testing::ValuesIn(endpointCases()), caseName);

using ContentTest = ServerFixture;

TEST_F(ContentTest, AppFileIsLaidOverTheDefault) {
    // The app's file names a single key of a single section; what the other requests here read is
    // left to the default.
    writeApp("com.t.own", nlohmann::json::parse(R"({"videoad": {"order": ["vorlaneinterstitial"]}})"));
    const std::string order = url("/android/ad/videoad/videoad_quorvel_android.pl");
    // The app's list replaces the default's whole, so "gap:30" is gone together with
    // "admobinterstitial".
    EXPECT_EQ(client_.post(order, appForm("com.t.own")).body, "vorlaneinterstitial");
    // Keys the app file does not name come from the default.
    EXPECT_EQ(client_.post(order, appForm("com.t.own", {{"getPrioList", "y"}})).body,
              "DONTgetPrioList,adxinterstitial");
    // The wait of 60 is not in the app's file either, and the request gets it although it names no
    // ad network.
    EXPECT_EQ(client_.post(url("/android/ad/videoad/adnw_quorvel.pl"), appForm("com.t.own")).body, "60");
    // Laying one app's file over the default must leave the default itself as it was for other
    // apps.
    EXPECT_EQ(client_.post(order, appForm("com.t.other")).body, "gap:30,admobinterstitial");
}

TEST_F(ContentTest, AppIdThatIsNoPlainNameGetsTheDefault) {
    // Placed directly in the content folder, outside the folder of app files. An id of "../evil"
    // used as a path from there would find this file and answer "evil", so the first id below
    // tests a lookup that could really succeed.
    writeFile(dir_.path() / "content" / "evil.json", R"({"videoad": {"order": ["evil"]}})");
    const std::string order = url("/android/ad/videoad/videoad_quorvel_android.pl");
    // Ids with a parent step, a separator or a leading dot. They are not refused with an error:
    // the reply is the one an unknown app gets.
    for (const char* appId : {"../evil", "..", "/etc/passwd", "a/b", ".hidden"}) {
        EXPECT_EQ(client_.post(order, appForm(appId)).body, "gap:30,admobinterstitial") << appId;
    }
}

TEST_F(ContentTest, EditedContentIsServedWithoutRestart) {
    const std::string order = url("/android/ad/videoad/videoad_quorvel_android.pl");
    // Asked before the app has a file, so the server has already answered with the default and
    // must notice that a file appears.
    EXPECT_EQ(client_.post(order, appForm("com.t.live")).body, "gap:30,admobinterstitial");
    writeApp("com.t.live", nlohmann::json::parse(R"({"videoad": {"order": ["adxinterstitial2"]}})"));
    EXPECT_EQ(client_.post(order, appForm("com.t.live")).body, "adxinterstitial2");
    // The second write replaces a file that was already served, a different case from a file that
    // is new.
    writeApp("com.t.live", nlohmann::json::parse(R"({"videoad": {"order": ["adxinterstitial3", "x"]}})"));
    EXPECT_EQ(client_.post(order, appForm("com.t.live")).body, "adxinterstitial3,x");
}

// Two banners and three requests: the third wraps round to the first. The expected order also
// needs the list to stand at its first entry when the test starts.
TEST_F(ContentTest, ListsRotateFromRequestToRequest) {
    const std::string banner = url("/android/ad/houseads/houseads.pl");
    EXPECT_EQ(client_.post(banner, appForm("a")).body, server_->url() + "/android/ad/houseads/com.t.one.png");
    EXPECT_EQ(client_.post(banner, appForm("a")).body, server_->url() + "/android/ad/houseads/com.t.two.png");
    EXPECT_EQ(client_.post(banner, appForm("a")).body, server_->url() + "/android/ad/houseads/com.t.one.png");
}

TEST_F(ContentTest, UnknownPathIsNotFound) {
    const HttpResult result = client_.post(url("/android/ad/nothing.pl"), appForm("a"));
    // An unknown path is an error, unlike an unknown app id, which is answered from the default
    // content.
    EXPECT_EQ(result.status, 404);
    EXPECT_EQ(result.body, "Not Found");
}

TEST_F(ContentTest, PicturesAreServedByGetAndByPostOnEveryPlatformRoot) {
    for (const char* root : {"/android/ad/", "/games/ad/", "/games/wp/ad/"}) {
        // The three roots lead to the same picture, so the body must be the same under each of
        // them.
        const HttpResult got = client_.get(url(std::string(root) + "appspot/com.t.a.png"));
        EXPECT_EQ(got.status, 200) << root;
        EXPECT_EQ(got.body, "PNG-a");
        EXPECT_EQ(got.contentType, "image/png");
    }
    // The house banner is fetched as a plain-text address, then that address with the same form.
    const HttpResult address = client_.post(url("/android/ad/houseads/houseads.pl"), appForm("a", {{"pl", "y"}}));
    // The reply's body is used as the address just as it came, so it has to be absolute, with no
    // line break or other text around it. The picture is then asked for by POST, which must give
    // the file as GET does.
    const HttpResult picture = client_.post(address.body, appForm("a", {{"pl", "y"}}));
    EXPECT_EQ(picture.status, 200);
    // The first banner of the rotation, com.t.one.png, as this is the test's first request for
    // one.
    EXPECT_EQ(picture.body, "PNG-one");
}

TEST_F(ContentTest, HealthAnswersOk) {
    // Sent without a form, so the answer cannot depend on an app id.
    const HttpResult result = client_.get(url("/health"));
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "OK");
}

TEST_F(ContentTest, KeepAliveServesManyRequestsOnOneConnection) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(client_.post(url("/android/ad/pread/age_gate.pl"), appForm("a")).body, "OK");
    }
    // Counts connections over the client's whole life, so no request may come before the loop. A
    // server that closed the connection after a reply would push the count above 1.
    EXPECT_EQ(client_.connectionsOpened(), 1);
}

}  // namespace
}  // namespace vx::server::test
