/*
 * Runs one ad load as a small state machine moved on by poll(). The constructor posts the form,
 * readReply() parses the answer and either finishes or starts the picture's download, and
 * readPicture() completes the advertisement. One deadline covers both downloads, and every failure
 * passes through fail(), which ends the load.
 */
#include "engine/sdk/AdNetworkLoad.h"

#include <nlohmann/json.hpp>

#include "engine/net/Download.h"
#include "engine/net/HttpClient.h"

namespace vx::sdk {

Form adLoadForm(const AdLoadQuery& query, const AdRequest& request) {
    Form form{{"app_id", query.appId},
              {"ad_unit", query.unitId},
              {"format", query.format},
              {"load", std::to_string(query.loadNumber)},
              {"orientation", query.landscape ? "landscape" : "portrait"}};
    // An unset choice sends no field at all, which the network can tell from an explicit "false".
    if (request.childDirected) form.emplace_back("child_directed", *request.childDirected ? "true" : "false");
    for (const std::string& device : request.testDevices) form.emplace_back("test_device", device);
    for (const auto& [key, value] : request.extras) form.emplace_back("extra:" + key, value);
    return form;
}

std::optional<AdCreative> parseAdReply(std::string_view reply, std::string& error, std::string& pictureUrl) {
    // With exceptions off, malformed JSON gives a discarded value, which is no object and so fails
    // the next check.
    const nlohmann::json body = nlohmann::json::parse(reply, nullptr, false);
    if (!body.is_object() || !body.contains("fill") || !body["fill"].is_boolean()) {
        error = "Internal error: the ad network's reply is no answer";
        return std::nullopt;
    }
    auto text = [&](const char* name) {
        const auto found = body.find(name);
        return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    if (!body["fill"].get<bool>()) {
        error = text("error");
        if (error.empty()) error = "No fill";
        return std::nullopt;
    }
    AdCreative ad;
    ad.adId = text("ad_id");
    ad.title = text("title");
    ad.clickUrl = text("click");
    const auto seconds = body.find("seconds");
    // Without a number the default of 5 seconds stays and passes the range check; 601 would be
    // refused.
    if (seconds != body.end() && seconds->is_number()) ad.seconds = seconds->get<float>();
    // A length the overlay could not count down (negative, absurd) is the network's fault.
    if (!(ad.seconds >= 0 && ad.seconds <= 600)) {
        error = "Internal error: the advertisement's length is out of range";
        return std::nullopt;
    }
    pictureUrl = text("picture");
    return ad;
}

AdNetworkLoad::AdNetworkLoad(HttpClient* client, const std::string& networkUrl, const Form& form, double now,
                             double timeLimit)
    : client_(client), deadline_(now + timeLimit) {
    // Without a client or an address download_ stays null, which poll() turns into a failure.
    if (client_ && !networkUrl.empty()) download_ = client_->post(networkUrl, form);
}

AdNetworkLoad::~AdNetworkLoad() = default;

bool AdNetworkLoad::poll(double now) {
    if (stage_ == Stage::Done) return true;
    if (!download_) {
        fail("Network Error: no connection to the ad network");
        return true;
    }
    if (!download_->isDone()) {
        // The limit counts only while a download is still running: started at 100 with a limit of
        // 10, a reply found complete at 111 is still used.
        if (now >= deadline_) fail("Network Error: timed out");
        return done();
    }
    if (stage_ == Stage::Asking) readReply();
    else readPicture();
    return done();
}

void AdNetworkLoad::readReply() {
    if (!download_->error().empty()) return fail("Network Error: " + download_->error());
    std::string pictureUrl;
    std::optional<AdCreative> ad = parseAdReply(download_->text(), error_, pictureUrl);
    if (!ad) return fail(error_);
    // Held back in pending_, so creative() stays empty until the picture has arrived.
    pending_ = std::move(*ad);
    if (pictureUrl.empty()) {
        creative_ = std::move(pending_);
        stage_ = Stage::Done;
        download_.reset();
        return;
    }
    stage_ = Stage::Picture;
    // Replaces the finished download; client_ cannot be null here, since the first download came
    // from it.
    download_ = client_->get(pictureUrl, ReplyKind::Image);
}

void AdNetworkLoad::readPicture() {
    if (!download_->error().empty()) return fail("Network Error: advertisement picture: " + download_->error());
    pending_.picture = download_->texture();
    if (!pending_.picture) return fail("Internal error: the advertisement picture is no picture");
    creative_ = std::move(pending_);
    stage_ = Stage::Done;
    download_.reset();
}

// The message is taken by value because readReply() passes error_ itself, which is assigned here.
void AdNetworkLoad::fail(std::string message) {
    error_ = std::move(message);
    creative_.reset();
    stage_ = Stage::Done;
    download_.reset();
}

}  // namespace vx::sdk
