/*
 * Appends go to whichever buffer the reply kind chose at construction, and bytes() gives one view
 * of either, valid until the buffer next changes.
 */
#include "engine/net/ReplyBody.h"

namespace vx {

void ReplyBody::reserve(size_t size) {
    if (asBytes_) bytes_.reserve(size);
    else text_.reserve(size);
}

void ReplyBody::append(const char* data, size_t size) {
    if (asBytes_) bytes_.insert(bytes_.end(), data, data + size);
    else text_.append(data, size);
}

std::span<const uint8_t> ReplyBody::bytes() const {
    if (asBytes_) return bytes_;
    return {reinterpret_cast<const uint8_t*>(text_.data()), text_.size()};
}

}  // namespace vx
