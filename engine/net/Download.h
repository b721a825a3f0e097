#pragma once
// One HTTP transfer (GET, or POST with a form), made by HttpClient::get/post and advanced by
// HttpClient::poll() on the main thread. Nothing calls back: the owner looks at isDone() once
// per frame and then reads the results. Releasing the last reference, or cancel(), stops the
// transfer at once; an unfinished transfer never blocks the frame it is dropped in.
//
// An Image download decodes its picture on the client's decoding thread after the last byte
// has arrived, and reads as done once the texture is ready, so no frame pays for a decode.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/net/ReplyKind.h"
#include "engine/gfx/Texture.h"

namespace vx {

class CurlTransfer;
class HttpClient;
class ReplyBody;
struct PictureJob;
struct TransferOutcome;
struct TransferSettings;

class Download {
public:
    ~Download();
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    // True once the transfer has ended, successfully or not (also after cancel()); for an
    // Image download, once its picture is decoded too.
    bool isDone() const { return stage_ == Stage::Done; }
    // "" while running and after success. Otherwise: an HTTP status of 400 or more as
    // "<code> <reason>" ("404 Not Found"); a TLS failure as "SSLException: " + libcurl's
    // message; a body over the kind's limit as replyTooLargeText(); a picture whose declared
    // size is over Texture's limits as "Picture too large: <w>x<h> pixels, ..."; any other
    // transport failure as libcurl's message; "Cancelled" after cancel().
    const std::string& error() const { return error_; }
    // The reply body received so far (also the body of an HTTP error reply), for Text and
    // Image downloads; a Bytes download keeps its body as bytes only, and its text is "".
    const std::string& text() const;
    std::span<const uint8_t> bytes() const;
    // Hand the body on without copying it; the download's own text()/bytes() read empty after.
    // takeText() gives "" for a Bytes download, takeBytes() nothing for the other kinds.
    std::string takeText();
    std::vector<uint8_t> takeBytes();
    // The picture of a done Image download; null for the other kinds, while running, after a
    // failure, or when the body is not a PNG or JPEG.
    TexturePtr texture() const { return texture_; }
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
    enum class Stage { Transferring, Decoding, Done };

    // postBody is null for a GET.
    Download(HttpClient& client, std::string url, const std::string* postBody, ReplyKind kind,
             const TransferSettings& settings);

    CurlTransfer* transfer() const { return transfer_.get(); }
    // Called by the client once libcurl has finished the transfer and let go of the handle.
    // Returns the picture to decode when there is one; the download is done otherwise.
    std::shared_ptr<PictureJob> complete(const TransferOutcome& outcome);
    bool pictureDecoded() const;
    void finishPicture();
    // Ends the transfer without a reply (offline, cancelled).
    void fail(std::string error);
    std::shared_ptr<PictureJob> startPicture();
    void finish();

    HttpClient* client_;  // null once the client no longer tracks this download
    ReplyKind kind_;
    Stage stage_ = Stage::Transferring;
    // Shared with the decoding thread while a picture is decoded from it.
    std::shared_ptr<ReplyBody> body_;
    std::unique_ptr<CurlTransfer> transfer_;  // null once the transfer has ended, and offline
    std::shared_ptr<PictureJob> picture_;     // while decoding
    TexturePtr texture_;
    std::string url_;
    std::string finalUrl_;
    std::string error_;
    long responseCode_ = 0;
    long connectionsOpened_ = 0;
};

}  // namespace vx
