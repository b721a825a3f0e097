#include "engine/net/CurlTransfer.h"

#include <algorithm>
#include <new>

#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpStatus.h"

namespace vx {
namespace {

constexpr long kMaxRedirects = 10;
constexpr long kConnectTimeoutSeconds = 30;

bool isTlsFailure(CURLcode result) {
    switch (result) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
        case CURLE_USE_SSL_FAILED:
            return true;
        default:
            return false;
    }
}

}  // namespace

CurlTransfer::CurlTransfer(Download& owner, const std::string& url, const std::string* postBody, ReplyKind kind,
                           const TransferSettings& settings, ReplyBody& body)
    : owner_(owner), easy_(curl().easyInit()), kind_(kind), limit_(settings.limits.of(kind)), body_(body) {
    if (!easy_) throw std::bad_alloc();
    curl().easySetopt(easy_, CURLOPT_URL, url.c_str());
    curl().easySetopt(easy_, CURLOPT_PRIVATE, this);
    curl().easySetopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::append);
    curl().easySetopt(easy_, CURLOPT_WRITEDATA, this);
    curl().easySetopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    // A declared length over the limit is refused before any of the body arrives; a reply
    // without one is stopped by append() when it passes the limit.
    curl().easySetopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit_));
    // Signals would interrupt the game's main thread; timeouts are the poller's business.
    curl().easySetopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl().easySetopt(easy_, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Addresses come from server replies, so only web schemes are allowed, also after redirects.
    curl().easySetopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easySetopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl().easySetopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl().easySetopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl().easySetopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easySetopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    // The given certificates are the only ones trusted: libcurl would otherwise keep its
    // built-in CA directory beside a replaced CA file.
    if (!settings.caPem.empty()) {
        curl_blob pem{const_cast<char*>(settings.caPem.data()), settings.caPem.size(), CURL_BLOB_COPY};
        curl().easySetopt(easy_, CURLOPT_CAINFO_BLOB, &pem);
        curl().easySetopt(easy_, CURLOPT_CAPATH, nullptr);
    } else if (!settings.caFile.empty()) {
        curl().easySetopt(easy_, CURLOPT_CAINFO, settings.caFile.c_str());
        curl().easySetopt(easy_, CURLOPT_CAPATH, nullptr);
    }
    // A transfer dropped during a name lookup must not make the main thread join the
    // resolver thread; the lookup finishes on its own and frees itself.
    curl().easySetopt(easy_, CURLOPT_QUICK_EXIT, 1L);
    if (postBody) {
        postBody_ = *postBody;
        curl().easySetopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
        curl().easySetopt(easy_, CURLOPT_POSTFIELDS, postBody_.c_str());
    }
}

CurlTransfer::~CurlTransfer() { curl().easyCleanup(easy_); }

CurlTransfer& CurlTransfer::of(CURL* easy) {
    CurlTransfer* transfer = nullptr;
    curl().easyGetinfo(easy, CURLINFO_PRIVATE, &transfer);
    return *transfer;
}

size_t CurlTransfer::append(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const size_t bytes = size * count;
    ReplyBody& body = transfer.body_;
    if (bytes > transfer.limit_ - body.size()) {
        transfer.tooLarge_ = true;
        return CURL_WRITEFUNC_ERROR;
    }
    // A declared length within the limit is reserved at once, so the body never grows by
    // copying itself.
    if (body.size() == 0) {
        curl_off_t declared = -1;
        curl().easyGetinfo(transfer.easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
        if (declared > 0 && static_cast<size_t>(declared) <= transfer.limit_) body.reserve(static_cast<size_t>(declared));
    }
    body.append(data, bytes);
    return bytes;
}

float CurlTransfer::progress() const {
    curl_off_t total = -1;
    curl_off_t received = 0;
    curl().easyGetinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    curl().easyGetinfo(easy_, CURLINFO_SIZE_DOWNLOAD_T, &received);
    if (total <= 0) return 0.0f;
    return std::clamp(static_cast<float>(received) / static_cast<float>(total), 0.0f, 1.0f);
}

TransferOutcome CurlTransfer::outcome(CURLcode result) const {
    TransferOutcome outcome;
    curl().easyGetinfo(easy_, CURLINFO_RESPONSE_CODE, &outcome.responseCode);
    curl().easyGetinfo(easy_, CURLINFO_NUM_CONNECTS, &outcome.connectionsOpened);
    const char* effectiveUrl = nullptr;
    curl().easyGetinfo(easy_, CURLINFO_EFFECTIVE_URL, &effectiveUrl);
    if (effectiveUrl) outcome.effectiveUrl = effectiveUrl;
    outcome.error = errorText(result, outcome.responseCode);
    return outcome;
}

std::string CurlTransfer::errorText(CURLcode result, long responseCode) const {
    // An HTTP error status says more than the size of its page.
    if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED)
        return responseCode >= 400 ? httpStatusText(responseCode) : replyTooLargeText(kind_, limit_);
    if (result != CURLE_OK) {
        std::string message = errorBuffer_[0] ? errorBuffer_ : curl().easyStrerror(result);
        return isTlsFailure(result) ? "SSLException: " + message : message;
    }
    if (responseCode >= 400) return httpStatusText(responseCode);
    return "";
}

}  // namespace vx
