#include "engine/net/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

namespace vx {
namespace {

// libcurl's default pool holds four idle connections per transfer still added, so it shrinks as
// a burst of parallel downloads finishes and closes most of the burst's connections. A fixed pool keeps a burst's
// connections for the next one; the server side holds idle keep-alive connections cheaply.
constexpr long kMaxIdleConnections = 64;

// libcurl wants one process-wide initialisation before any handle exists, and it is not safe
// to undo while another client might still run; a function-local static does it exactly once
// (thread-safely) and the library simply stays initialised until the process ends.
void initialiseCurlOnce() {
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) throw std::runtime_error(std::string("curl_global_init: ") + curl_easy_strerror(result));
}

}  // namespace

HttpClient::HttpClient() {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("curl_multi_init failed");
    curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, kMaxIdleConnections);
}

HttpClient::~HttpClient() {
    while (!transfers_.empty()) transfers_.back()->cancel();
    curl_multi_cleanup(multi_);
}

std::shared_ptr<Download> HttpClient::get(const std::string& url) { return start(url, nullptr); }

std::shared_ptr<Download> HttpClient::post(const std::string& url, const Form& form) {
    const std::string body = encodeForm(form);
    return start(url, &body);
}

std::shared_ptr<Download> HttpClient::start(const std::string& url, const std::string* postBody) {
    std::shared_ptr<Download> download(new Download(*this, url, postBody, settings_));
    if (offline_) {
        offlineFailures_.push_back(download.get());
    } else if (curl_multi_add_handle(multi_, download->easy_) != CURLM_OK) {
        throw std::runtime_error("curl_multi_add_handle failed");
    }
    transfers_.push_back(download.get());
    return download;
}

void HttpClient::poll() {
    failOfflineDownloads();
    int running = 0;
    curl_multi_perform(multi_, &running);
    if (lockstepSeconds_ > 0) waitForRunningTransfers(running);
    completeFinishedTransfers();
}

void HttpClient::waitForRunningTransfers(int running) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(lockstepSeconds_));
    while (running > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return;
        curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::min<long long>(left, 100)), nullptr);
        curl_multi_perform(multi_, &running);
    }
}

void HttpClient::failOfflineDownloads() {
    std::vector<Download*> failing;
    failing.swap(offlineFailures_);
    for (Download* download : failing) {
        std::erase(transfers_, download);
        download->fail(curl_easy_strerror(CURLE_COULDNT_RESOLVE_HOST));
    }
}

void HttpClient::completeFinishedTransfers() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message belongs to the handle and dies with its removal below, so read it first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        Download* download = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &download);
        curl_multi_remove_handle(multi_, easy);
        std::erase(transfers_, download);
        download->complete(result);
        connectionsOpened_ += download->connectionsOpened();
    }
}

void HttpClient::forget(Download& download) {
    std::erase(transfers_, &download);
    if (std::find(offlineFailures_.begin(), offlineFailures_.end(), &download) != offlineFailures_.end()) {
        std::erase(offlineFailures_, &download);
    } else {
        // An unfinished transfer's connection is closed, not kept: no waiting on the peer.
        curl_multi_remove_handle(multi_, download.easy_);
    }
}

Reachability HttpClient::reachability() const {
    return offline_ ? Reachability::NotReachable : probeReachability();
}

}  // namespace vx
