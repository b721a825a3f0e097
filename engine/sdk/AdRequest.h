#pragma once
// An ad request of the mobile-ads stand-in and its builder: extras (text key and value, sent to
// the ad network as they are), the child-directed treatment tag (unset unless the app sets it)
// and test devices. Every load takes one request.
//
//   sdk::AdRequest request = sdk::AdRequestBuilder().addExtra("max_ad_content_rating", "T")
//                                                   .tagForChildDirectedTreatment(true).build();
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx::sdk {

struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;
    std::optional<bool> childDirected;
    std::vector<std::string> testDevices;

    // The extra's value, or nothing when the request has no such extra.
    std::optional<std::string> extra(std::string_view key) const;
};

class AdRequestBuilder {
public:
    // A key given twice keeps its first place and takes the later value.
    AdRequestBuilder& addExtra(std::string key, std::string value);
    AdRequestBuilder& tagForChildDirectedTreatment(bool childDirected);
    AdRequestBuilder& addTestDevice(std::string deviceId);
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

}  // namespace vx::sdk
