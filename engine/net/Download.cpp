#include "engine/net/Download.h"

#include <utility>

#include "engine/net/CurlTransfer.h"
#include "engine/net/HttpClient.h"
#include "engine/net/PictureDecoder.h"
#include "engine/net/ReplyBody.h"

namespace vx {
namespace {

std::string pictureTooLargeText(ImageSize size) {
    return "Picture too large: " + std::to_string(size.width) + "x" + std::to_string(size.height) +
           " pixels, the limit is " + std::to_string(Texture::kMaxImageSide) + " a side and " +
           std::to_string(Texture::kMaxImagePixels) + " in all";
}

}  // namespace

Download::Download(HttpClient& client, std::string url, const std::string* postBody, ReplyKind kind,
                   const TransferSettings& settings)
    : client_(&client), kind_(kind), body_(std::make_shared<ReplyBody>(kind)), url_(std::move(url)), finalUrl_(url_) {
    // Made offline, it has no transfer: the client fails it on its first poll.
    if (!client.isOffline()) transfer_ = std::make_unique<CurlTransfer>(*this, url_, postBody, kind, settings, *body_);
}

Download::~Download() { cancel(); }

const std::string& Download::text() const { return body_->text(); }

std::span<const uint8_t> Download::bytes() const { return body_->bytes(); }

// Before the end the decoding thread may still read the body, so it stays where it is.
std::string Download::takeText() { return isDone() ? body_->takeText() : std::string(); }

std::vector<uint8_t> Download::takeBytes() { return isDone() ? body_->takeBytes() : std::vector<uint8_t>(); }

float Download::progress() const {
    if (stage_ != Stage::Transferring) return 1.0f;
    return transfer_ ? transfer_->progress() : 0.0f;
}

void Download::cancel() {
    if (isDone()) return;
    if (client_) client_->forget(*this);
    if (picture_) picture_->abandoned = true;
    fail("Cancelled");
}

std::shared_ptr<PictureJob> Download::complete(const TransferOutcome& outcome) {
    responseCode_ = outcome.responseCode;
    connectionsOpened_ = outcome.connectionsOpened;
    if (!outcome.effectiveUrl.empty()) finalUrl_ = outcome.effectiveUrl;
    error_ = outcome.error;
    transfer_.reset();
    if (kind_ == ReplyKind::Image && error_.empty()) {
        if (auto job = startPicture()) return job;
    }
    finish();
    return nullptr;
}

// The header says how big the picture is, so a hostile size is refused here, before any pixel
// is decoded; a body that is no picture is done at once with no texture.
std::shared_ptr<PictureJob> Download::startPicture() {
    const std::optional<ImageSize> size = Texture::declaredImageSize(body_->bytes());
    if (!size) return nullptr;
    if (!Texture::isWithinImageLimits(*size)) {
        error_ = pictureTooLargeText(*size);
        return nullptr;
    }
    stage_ = Stage::Decoding;
    picture_ = std::make_shared<PictureJob>(body_);
    return picture_;
}

bool Download::pictureDecoded() const { return picture_ && picture_->done.load(std::memory_order_acquire); }

void Download::finishPicture() {
    texture_ = std::move(picture_->texture);
    picture_.reset();
    finish();
}

void Download::fail(std::string error) {
    transfer_.reset();
    picture_.reset();
    error_ = std::move(error);
    finish();
}

void Download::finish() {
    client_ = nullptr;
    stage_ = Stage::Done;
}

}  // namespace vx
