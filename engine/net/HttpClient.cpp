/*
 * Moves downloads from request to result through lists of raw pointers. start() enters each one in
 * transfers_ and gives it to libcurl, or to offlineFailures_ when offline; poll() then completes
 * it, by way of decoding_ if it brought a picture. A download that stops early leaves the lists
 * through forget(), so no list keeps a pointer to a destroyed object.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/net/CurlLibrary.h"
#include "engine/net/CurlMulti.h"
#include "engine/net/CurlTransfer.h"
#include "engine/net/PictureDecoder.h"

namespace vx {

namespace {

// libcurl's text for CURLE_COULDNT_RESOLVE_HOST, which a download made offline fails with as on
// a device without a network; written out here so that an offline run never loads libcurl.
constexpr const char* kOfflineError = "Couldn't resolve host name";

}  // namespace

// The multi handle, and with it libcurl, comes with the first transfer that goes out.
HttpClient::HttpClient() : settings_(std::make_unique<TransferSettings>()), decoder_(std::make_unique<PictureDecoder>()) {}

void HttpClient::loadLibraryAhead() { loadCurlAhead(); }

// Each cancel() comes back through forget(), which erases the entry, so the loop ends. It runs
// while multi_ still exists, as forget() may need it to remove a transfer.
HttpClient::~HttpClient() {
    while (!transfers_.empty()) transfers_.back()->cancel();
}

void HttpClient::setCaFile(std::string path) {
    settings_->caFile = std::move(path);
    // CurlTransfer looks at caPem first, so text left from an earlier call would win over the new
    // file.
    settings_->caPem.clear();
}

void HttpClient::setCaPem(std::string pem) {
    settings_->caPem = std::move(pem);
    settings_->caFile.clear();
}

void HttpClient::setReplyLimits(ReplyLimits limits) { settings_->limits = limits; }

const ReplyLimits& HttpClient::replyLimits() const { return settings_->limits; }

std::shared_ptr<Download> HttpClient::get(const std::string& url, ReplyKind kind) { return start(url, nullptr, kind); }

std::shared_ptr<Download> HttpClient::post(const std::string& url, const Form& form, ReplyKind kind) {
    // A local is enough: CurlTransfer copies the body into its own postBody_ during the call.
    const std::string body = encodeForm(form);
    return start(url, &body, kind);
}

std::shared_ptr<Download> HttpClient::start(const std::string& url, const std::string* postBody, ReplyKind kind) {
    // The constructor tests the same offline flag, so transfer() is never null in the online
    // branch below.
    std::shared_ptr<Download> download(new Download(*this, url, postBody, kind, *settings_));
    if (offline_) offlineFailures_.push_back(download.get());
    else multi().add(*download->transfer());
    transfers_.push_back(download.get());
    return download;
}

CurlMulti& HttpClient::multi() {
    if (!multi_) multi_ = std::make_unique<CurlMulti>();
    return *multi_;
}

void HttpClient::poll() {
    failOfflineDownloads();
    if (multi_) {
        const int running = multi_->perform();
        if (lockstepSeconds_ > 0) waitForRunningTransfers(running);
        completeFinishedTransfers();
    }
    collectDecodedPictures();
}

void HttpClient::waitForRunningTransfers(int running) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // Transfers and decoding share this one deadline: with 0.5 s set and 0.3 s spent on transfers,
    // pictures get at most 0.2 s.
    const Clock::time_point deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(lockstepSeconds_));
    auto msLeft = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count(); };
    while (running > 0 && msLeft() > 0) {
        // Waits in slices of at most 100 ms: with 250 ms left it waits up to 100, lets libcurl
        // work, then measures again.
        multi_->wait(static_cast<int>(std::min<long long>(msLeft(), 100)));
        running = multi_->perform();
    }
    // A picture counts as arrived once decoded: wait for the decoding thread too.
    completeFinishedTransfers();
    while (msLeft() > 0 && std::any_of(decoding_.begin(), decoding_.end(), [](Download* d) { return !d->pictureDecoded(); }))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    lockstepWaited_ += std::chrono::duration<double>(Clock::now() - start).count();
}

void HttpClient::failOfflineDownloads() {
    std::vector<Download*> failing;
    failing.swap(offlineFailures_);
    for (Download* download : failing) {
        std::erase(transfers_, download);
        download->fail(kOfflineError);
    }
}

void HttpClient::completeFinishedTransfers() {
    while (std::optional<CurlMulti::Finished> finished = multi_->nextFinished()) {
        // Taken before complete(), which destroys the transfer that leads to the owner.
        Download& download = finished->transfer->owner();
        connectionsOpened_ += finished->outcome.connectionsOpened;
        if (std::shared_ptr<PictureJob> picture = download.complete(finished->outcome)) {
            // It stays in transfers_ as well, so it counts as active until its picture is
            // collected.
            decoding_.push_back(&download);
            decoder_->decode(std::move(picture));
        } else {
            std::erase(transfers_, &download);
        }
    }
}

void HttpClient::collectDecodedPictures() {
    std::erase_if(decoding_, [this](Download* download) {
        // Once this reads true, the decoder has finished writing the texture, so finishPicture()
        // may move it out without a lock.
        if (!download->pictureDecoded()) return false;
        std::erase(transfers_, download);
        download->finishPicture();
        return true;
    });
}

void HttpClient::forget(Download& download) {
    std::erase(transfers_, &download);
    std::erase(decoding_, &download);
    // Offline downloads and those being decoded have no transfer, so remove() is reached only for
    // one that start() added to multi_.
    if (std::find(offlineFailures_.begin(), offlineFailures_.end(), &download) != offlineFailures_.end()) {
        std::erase(offlineFailures_, &download);
    } else if (CurlTransfer* transfer = download.transfer()) {
        multi_->remove(*transfer);
    }
}

Reachability HttpClient::reachability() const {
    return offline_ ? Reachability::NotReachable : probeReachability();
}

}  // namespace vx
