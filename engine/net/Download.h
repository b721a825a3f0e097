#pragma once
// One HTTP transfer (GET, or POST with a form), made by HttpClient::get/post and advanced by
// HttpClient::poll() on the main thread. Nothing calls back: the owner looks at isDone() once
// per frame and then reads the results. Releasing the last reference, or cancel(), stops the
// transfer at once; an unfinished transfer never blocks the frame it is dropped in.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/gfx/Texture.h"

namespace vx {

class HttpClient;

// What every transfer of one client shares; see HttpClient's setters.
struct TransferSettings {
    std::string caFile;
};

class Download {
public:
    ~Download();
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    // True once the transfer has ended, successfully or not (also after cancel()).
    bool isDone() const { return done_; }
    // "" while running and after success. Otherwise: an HTTP status of 400 or more as
    // "<code> <reason>" ("404 Not Found"); a TLS failure as "SSLException: " + libcurl's
    // message; any other transport failure as libcurl's message; "Cancelled" after cancel().
    const std::string& error() const { return error_; }
    // The reply body received so far (also the body of an HTTP error reply).
    const std::string& text() const { return body_; }
    std::span<const uint8_t> bytes() const;
    // The body decoded as PNG or JPEG, decoded once on first use; null while running, after a
    // failure, or when the body is not a picture.
    TexturePtr texture() const;
    const std::string& url() const { return url_; }
    // The address the reply finally came from, after HTTP redirects; url() until done.
    const std::string& finalUrl() const { return finalUrl_; }
    // Share of the reply body received, in [0, 1]; 0 while the size is unknown, 1 once done.
    float progress() const;
    // The HTTP status of the final reply; 0 until done or when no reply came.
    long responseCode() const { return responseCode_; }
    // New connections this transfer had to open (0 when it reused a kept-alive one).
    long connectionsOpened() const { return connectionsOpened_; }
    // Stops a running transfer; it reads as done with the error "Cancelled".
    void cancel();

private:
    friend class HttpClient;
    // postBody is null for a GET.
    Download(HttpClient& client, std::string url, const std::string* postBody, const TransferSettings& settings);

    void configure(const std::string* postBody, const TransferSettings& settings);
    // Called by the client once libcurl has finished the transfer (with its CURLcode) and let
    // go of the handle.
    void complete(int curlResult);
    // Ends the transfer without a reply (offline, cancelled).
    void fail(std::string error);
    std::string errorText(int curlResult) const;
    void releaseHandle();
    static size_t appendBody(char* data, size_t size, size_t count, void* self);

    HttpClient* client_;  // null once the client no longer tracks this transfer
    // libcurl's easy handle (a CURL*, which its API declares as void*), kept inside engine/net.
    void* easy_ = nullptr;
    std::string url_;
    std::string finalUrl_;
    std::string postBody_;
    std::string body_;
    std::string error_;
    std::array<char, 256> errorBuffer_ = {};  // CURL_ERROR_SIZE (checked in Download.cpp)
    long responseCode_ = 0;
    long connectionsOpened_ = 0;
    bool done_ = false;
    // Decoding is costly and most replies are not pictures, so it happens on the first ask.
    mutable TexturePtr texture_;
    mutable bool textureDecoded_ = false;
};

}  // namespace vx
