#pragma once
// libcurl's side of one download: the easy handle, set up the way every transfer of the engine
// is (no signals, web schemes only, TLS verified, redirects followed), writing the reply into a
// ReplyBody up to the kind's limit. Internal to engine/net: no public header includes it.
#include <curl/curl.h>

#include <string>

#include "engine/net/ReplyBody.h"
#include "engine/net/ReplyKind.h"

namespace vx {

class Download;

// What every transfer of one client shares; see HttpClient's setters.
struct TransferSettings {
    std::string caFile;  // see HttpClient::setCaFile; at most one of the two is set
    std::string caPem;   // see HttpClient::setCaPem
    ReplyLimits limits;
};

// How a finished transfer ended, read from the handle before it is released.
struct TransferOutcome {
    std::string error;  // "" on success; see Download::error()
    std::string effectiveUrl;
    long responseCode = 0;
    long connectionsOpened = 0;
};

class CurlTransfer {
public:
    // postBody is null for a GET. The body must outlive the transfer.
    CurlTransfer(Download& owner, const std::string& url, const std::string* postBody, ReplyKind kind,
                 const TransferSettings& settings, ReplyBody& body);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* handle() const { return easy_; }
    Download& owner() const { return owner_; }
    static CurlTransfer& of(CURL* easy);

    // Share of the reply body received, in [0, 1]; 0 while the size is unknown.
    float progress() const;
    TransferOutcome outcome(CURLcode result) const;

private:
    static size_t append(char* data, size_t size, size_t count, void* self);
    std::string errorText(CURLcode result, long responseCode) const;

    Download& owner_;
    CURL* easy_;
    ReplyKind kind_;
    size_t limit_;
    ReplyBody& body_;
    std::string postBody_;
    bool tooLarge_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace vx
