#include "engine/net/CurlMulti.h"

#include <stdexcept>

#include "engine/net/CurlLibrary.h"

namespace vx {
namespace {

// libcurl's default pool holds four idle connections per transfer still added, so it shrinks as
// a burst of parallel downloads finishes and closes most of the burst's connections. A fixed pool keeps a burst's
// connections for the next one; the server side holds idle keep-alive connections cheaply.
constexpr long kMaxIdleConnections = 64;

}  // namespace

CurlMulti::CurlMulti() {
    multi_ = curl().multiInit();
    if (!multi_) throw std::runtime_error("curl_multi_init failed");
    curl().multiSetopt(multi_, CURLMOPT_MAXCONNECTS, kMaxIdleConnections);
}

CurlMulti::~CurlMulti() { curl().multiCleanup(multi_); }

void CurlMulti::add(CurlTransfer& transfer) {
    if (curl().multiAddHandle(multi_, transfer.handle()) != CURLM_OK) throw std::runtime_error("curl_multi_add_handle failed");
}

void CurlMulti::remove(CurlTransfer& transfer) { curl().multiRemoveHandle(multi_, transfer.handle()); }

int CurlMulti::perform() {
    int running = 0;
    curl().multiPerform(multi_, &running);
    return running;
}

void CurlMulti::wait(int timeoutMs) { curl().multiPoll(multi_, nullptr, 0, timeoutMs, nullptr); }

std::optional<CurlMulti::Finished> CurlMulti::nextFinished() {
    int queued = 0;
    while (CURLMsg* message = curl().multiInfoRead(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message belongs to the handle and dies with its removal below, so read it first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        CurlTransfer& transfer = CurlTransfer::of(easy);
        Finished finished{&transfer, transfer.outcome(result)};
        curl().multiRemoveHandle(multi_, easy);
        return finished;
    }
    return std::nullopt;
}

}  // namespace vx
