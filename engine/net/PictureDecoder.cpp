/*
 * Runs a queue with one worker: decode() adds jobs under the mutex, and run() takes them in order
 * but decodes outside it, so adding a job never waits for a decode.
 */
#include "engine/net/PictureDecoder.h"

#include <new>
#include <utility>

namespace vx {
namespace {

TexturePtr decodePicture(const ReplyBody& encoded) {
    try {
        auto texture = std::make_shared<Texture>();
        return texture->loadImage(encoded.bytes()) ? texture : nullptr;
    } catch (const std::bad_alloc&) {
        // An exception leaving the thread would end the program; running out of memory counts as a
        // failed decode instead.
        return nullptr;
    }
}

}  // namespace

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void PictureDecoder::decode(std::shared_ptr<PictureJob> job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void PictureDecoder::run() {
    for (;;) {
        std::shared_ptr<PictureJob> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        if (!job->abandoned.load(std::memory_order_relaxed)) job->texture = decodePicture(*job->encoded);
        // Set for abandoned jobs too. The release pairs with the acquire in
        // Download::pictureDecoded(), which makes the texture visible there.
        job->done.store(true, std::memory_order_release);
    }
}

}  // namespace vx
