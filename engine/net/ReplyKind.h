#pragma once
// What a download's reply is fetched as. The kind sets the largest body the client accepts and
// where the body is kept: a Text or Image reply as text (Download::text()), a Bytes reply as a
// byte array (Download::takeBytes()); an Image reply is also decoded into a texture before its
// download reads as done.
#include <cstddef>
#include <string>

namespace vx {

enum class ReplyKind { Text, Image, Bytes };

// The largest reply body accepted per kind, in bytes: far above anything the server or an image
// host sends, so that only a broken or hostile peer meets them. A longer reply ends its download
// with the error replyTooLargeText() gives.
struct ReplyLimits {
    size_t text = size_t{4} << 20;
    size_t image = size_t{32} << 20;
    size_t bytes = size_t{64} << 20;

    size_t of(ReplyKind kind) const;
};

// "Reply too large: over the 4 MiB limit of a text reply".
std::string replyTooLargeText(ReplyKind kind, size_t limit);

}  // namespace vx
