// The demo content the build draws: every picture its replies point at is served.
#include "HttpClient.h"

#include "server/EmbeddedServer.h"

#include <gtest/gtest.h>

namespace vx::server::test {
namespace {

// Asks the endpoints as a client would, takes the picture addresses out of their replies and
// fetches them.
TEST(DemoContentTest, EveryAdvertisedPictureIsServed) {
    EmbeddedServer server({VX_SERVER_CONTENT_DIR, {}, false, 1});
    HttpClient client;
    const FormFields form{{"app_id", "com.vorlane.demo"}, {"pl", "y"}};
    auto reply = [&](const std::string& path, FormFields more = {}) {
        FormFields fields = form;
        fields.insert(fields.end(), more.begin(), more.end());
        return client.post(server.url() + path, fields).body;
    };
    auto expectPicture = [&](const std::string& url, const char* type) {
        // A failed assertion here leaves just this lambda; the test goes on with the next picture.
        ASSERT_TRUE(url.starts_with(server.url())) << url;
        const HttpResult picture = client.get(url);
        EXPECT_EQ(picture.status, 200) << url;
        EXPECT_EQ(picture.contentType, type) << url;
        EXPECT_GT(picture.body.size(), 100u) << url;
    };

    EXPECT_EQ(reply("/android/ad/videoad/videoad_quorvel_android.pl"), "vorlaneinterstitial,admobinterstitial");
    // Lists may rotate between requests, so a second round can reach a second entry.
    for (int i = 0; i < 2; ++i) {
        expectPicture(reply("/android/ad/houseads/houseads.pl"), "image/png");
        for (const char* kind : {"p", "l"}) {
            expectPicture(reply("/android/ad/pread/pread.pl", {{"r_adtype", kind}}), "image/jpeg");
            expectPicture(reply("/android/ad/postad/postad.pl", {{"r_adtype", kind}}), "image/jpeg");
        }
        const std::string page = reply("/android/ad/interstitial/interstitial_quorvel.pl");
        const std::string sign = "\xC2\xA7";
        std::vector<std::string> parts;
        for (std::size_t start = 0;;) {
            const std::size_t at = page.find(sign, start);
            // At the last part `at` is npos, and substr cuts the oversized count at the end of the
            // page.
            parts.push_back(page.substr(start, at - start));
            if (at == std::string::npos) break;
            start = at + sign.size();
        }
        // The name, then two pairs of orientation and address, which puts the addresses at 2 and
        // 4.
        ASSERT_EQ(parts.size(), 5u) << page;
        expectPicture(parts[2], "image/jpeg");
        expectPicture(parts[4], "image/jpeg");
    }
    for (const auto& [list, root] : {std::pair{"/android/ad/appspot/appspot_list.pl", "/android/ad/appspot/"},
                                     std::pair{"/android/ad/shopspot/shopspot_list.pl", "/android/ad/shopspot/"}}) {
        const std::string names = reply(list);
        std::size_t start = names.find(',');
        // Without a comma the loop below would check nothing and the test would pass.
        ASSERT_NE(start, std::string::npos) << names;
        while (start != std::string::npos) {
            const std::size_t next = names.find(',', start + 1);
            // The text before the first comma is not a picture. With "600,com.t.a,com.t.b",
            // `start` is 3 and `next` 11, giving the 7 characters "com.t.a"; for the last name
            // `next` is npos and substr stops at the end.
            expectPicture(server.url() + root + names.substr(start + 1, next - start - 1) + ".png", "image/png");
            start = next;
        }
    }
}

}  // namespace
}  // namespace vx::server::test
