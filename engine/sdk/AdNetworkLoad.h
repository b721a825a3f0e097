#pragma once
// One ad load of the mobile-ads stand-in against the ad network: a POST that asks for an
// advertisement of one ad unit, then, when the network fills it, the download of its picture.
// Polled once per frame like every download; it ends with an advertisement or with the failure
// message the SDK reports, at the latest after its time limit.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/Form.h"
#include "engine/gfx/Texture.h"
#include "engine/sdk/AdRequest.h"

namespace vx {
class Download;
class HttpClient;
}  // namespace vx

namespace vx::sdk {

// What a filled load brings: the advertisement the overlay shows.
struct AdCreative {
    std::string adId;
    std::string title;
    std::string clickUrl;
    TexturePtr picture;  // null when the network named none
    float seconds = 5;   // how long the advertisement runs
};

// Who asks: the fields of the load besides the request's own.
struct AdLoadQuery {
    std::string appId;
    std::string unitId;
    std::string format;  // "interstitial" or "rewarded"
    long loadNumber = 1;
    bool landscape = false;
};

// The POST form of a load (the order the network's log shows them in).
Form adLoadForm(const AdLoadQuery& query, const AdRequest& request);

// The network's reply made into an advertisement without its picture, or nothing with the
// failure message in `error` (the network's own message, or one for a reply that is no answer).
std::optional<AdCreative> parseAdReply(std::string_view reply, std::string& error, std::string& pictureUrl);

class AdNetworkLoad {
public:
    // A load with no client (no network service in the world) fails at its first poll.
    AdNetworkLoad(HttpClient* client, const std::string& networkUrl, const Form& form, double now, double timeLimit);
    ~AdNetworkLoad();
    AdNetworkLoad(const AdNetworkLoad&) = delete;
    AdNetworkLoad& operator=(const AdNetworkLoad&) = delete;

    // Moves the exchange on; true once it has ended.
    bool poll(double now);
    bool done() const { return stage_ == Stage::Done; }
    // After the end: the advertisement, or nothing and the failure message.
    const std::optional<AdCreative>& creative() const { return creative_; }
    const std::string& error() const { return error_; }

private:
    enum class Stage { Asking, Picture, Done };
    void fail(std::string message);
    void readReply();
    void readPicture();

    HttpClient* client_;
    std::shared_ptr<Download> download_;
    Stage stage_ = Stage::Asking;
    double deadline_;
    std::optional<AdCreative> creative_;
    AdCreative pending_;
    std::string error_;
};

}  // namespace vx::sdk
