#include "engine/net/CurlMulti.h"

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

CurlMulti::CurlMulti() {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("curl_multi_init failed");
    curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, kMaxIdleConnections);
}

CurlMulti::~CurlMulti() { curl_multi_cleanup(multi_); }

void CurlMulti::add(CurlTransfer& transfer) {
    if (curl_multi_add_handle(multi_, transfer.handle()) != CURLM_OK) throw std::runtime_error("curl_multi_add_handle failed");
}

void CurlMulti::remove(CurlTransfer& transfer) { curl_multi_remove_handle(multi_, transfer.handle()); }

int CurlMulti::perform() {
    int running = 0;
    curl_multi_perform(multi_, &running);
    return running;
}

void CurlMulti::wait(int timeoutMs) { curl_multi_poll(multi_, nullptr, 0, timeoutMs, nullptr); }

std::optional<CurlMulti::Finished> CurlMulti::nextFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message belongs to the handle and dies with its removal below, so read it first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        CurlTransfer& transfer = CurlTransfer::of(easy);
        Finished finished{&transfer, transfer.outcome(result)};
        curl_multi_remove_handle(multi_, easy);
        return finished;
    }
    return std::nullopt;
}

}  // namespace vx
