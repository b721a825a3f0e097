#include "engine/net/Download.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/net/HttpClient.h"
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

Download::Download(HttpClient& client, std::string url, const std::string* postBody,
                   const TransferSettings& settings)
    : client_(&client), url_(std::move(url)), finalUrl_(url_) {
    easy_ = curl_easy_init();
    if (!easy_) throw std::bad_alloc();
    configure(postBody, settings);
}

Download::~Download() { cancel(); }

void Download::configure(const std::string* postBody, const TransferSettings& settings) {
    curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Download::appendBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    // Signals would interrupt the game's main thread; timeouts are the poller's business.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Addresses come from server replies, so only web schemes are allowed, also after redirects.
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    // The file's certificates are the only ones trusted: libcurl would otherwise keep its
    // built-in CA directory beside a replaced CA file.
    if (!settings.caFile.empty()) {
        curl_easy_setopt(easy_, CURLOPT_CAINFO, settings.caFile.c_str());
        curl_easy_setopt(easy_, CURLOPT_CAPATH, nullptr);
    }
    // A transfer dropped during a name lookup must not make the main thread join the
    // resolver thread; the lookup finishes on its own and frees itself.
    curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
    if (postBody) {
        postBody_ = *postBody;
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, postBody_.c_str());
    }
}

size_t Download::appendBody(char* data, size_t size, size_t count, void* self) {
    static_cast<Download*>(self)->body_.append(data, size * count);
    return size * count;
}

std::span<const uint8_t> Download::bytes() const {
    return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()};
}

TexturePtr Download::texture() const {
    if (!textureDecoded_ && done_ && error_.empty()) {
        textureDecoded_ = true;
        auto decoded = std::make_shared<Texture>();
        if (decoded->loadImage(bytes())) texture_ = std::move(decoded);
    }
    return texture_;
}

float Download::progress() const {
    if (done_) return 1.0f;
    curl_off_t total = -1;
    curl_off_t received = 0;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    curl_easy_getinfo(easy_, CURLINFO_SIZE_DOWNLOAD_T, &received);
    if (total <= 0) return 0.0f;
    return std::clamp(static_cast<float>(received) / static_cast<float>(total), 0.0f, 1.0f);
}

void Download::cancel() {
    if (done_) return;
    if (client_) client_->forget(*this);
    fail("Cancelled");
}

void Download::complete(CURLcode result) {
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &responseCode_);
    curl_easy_getinfo(easy_, CURLINFO_NUM_CONNECTS, &connectionsOpened_);
    const char* effectiveUrl = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effectiveUrl);
    if (effectiveUrl) finalUrl_ = effectiveUrl;
    error_ = errorText(result);
    releaseHandle();
    client_ = nullptr;
    done_ = true;
}

void Download::fail(std::string error) {
    releaseHandle();
    client_ = nullptr;
    error_ = std::move(error);
    done_ = true;
}

std::string Download::errorText(CURLcode result) const {
    if (result != CURLE_OK) {
        std::string message = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(result);
        return isTlsFailure(result) ? "SSLException: " + message : message;
    }
    if (responseCode_ >= 400) return httpStatusText(responseCode_);
    return "";
}

void Download::releaseHandle() {
    if (!easy_) return;
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
}

}  // namespace vx
