#pragma once
// Decodes downloaded pictures on one background thread, so that no frame waits for a decode:
// the client hands a job over when a picture's transfer ends, and its poll collects the job
// once `done` is set. Internal to engine/net: no public header includes it.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/net/ReplyBody.h"
#include "engine/render/Texture.h"

namespace vx {

struct PictureJob {
    explicit PictureJob(std::shared_ptr<const ReplyBody> encoded) : encoded(std::move(encoded)) {}

    std::shared_ptr<const ReplyBody> encoded;
    // Null when the bytes did not decode. Written by the decoder before it sets `done`.
    TexturePtr texture;
    std::atomic<bool> done{false};
    // Set by the owner that no longer wants the picture; a job not begun yet is skipped.
    std::atomic<bool> abandoned{false};
};

class PictureDecoder {
public:
    PictureDecoder() = default;
    // Lets the picture in hand finish and drops the queued ones.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // The thread starts with the first job, so a client that never fetches a picture has none.
    void decode(std::shared_ptr<PictureJob> job);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<PictureJob>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace vx
