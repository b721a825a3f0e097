/*
 * Looks up the size limit of a reply kind and words the error for a body that exceeds it.
 */
#include "engine/net/ReplyKind.h"

namespace vx {
namespace {

const char* kindName(ReplyKind kind) {
    switch (kind) {
        case ReplyKind::Text: return "text";
        case ReplyKind::Image: return "image";
        case ReplyKind::Bytes: return "bytes";
    }
    return "";
}

// Picks the largest unit that divides the count exactly, so a limit is never shown rounded:
// 4194304 becomes "4 MiB", while 1536 stays "1536 bytes".
std::string sizeText(size_t bytes) {
    constexpr size_t kKiB = 1024;
    constexpr size_t kMiB = kKiB * kKiB;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace

size_t ReplyLimits::of(ReplyKind kind) const {
    switch (kind) {
        case ReplyKind::Text: return text;
        case ReplyKind::Image: return image;
        case ReplyKind::Bytes: return bytes;
    }
    // Reached only by a value outside the enum.
    return 0;
}

std::string replyTooLargeText(ReplyKind kind, size_t limit) {
    return "Reply too large: over the " + sizeText(limit) + " limit of " + (kind == ReplyKind::Image ? "an " : "a ") +
           kindName(kind) + " reply";
}

}  // namespace vx
