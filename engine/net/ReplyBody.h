#pragma once
// A reply body, kept once in the form its kind is read in: text for Text and Image replies, a
// byte array for Bytes replies, so that handing it on (takeText, takeBytes) moves it instead of
// copying it.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/ReplyKind.h"

namespace vx {

class ReplyBody {
public:
    explicit ReplyBody(ReplyKind kind) : asBytes_(kind == ReplyKind::Bytes) {}

    void reserve(size_t size);
    void append(const char* data, size_t size);
    size_t size() const { return asBytes_ ? bytes_.size() : text_.size(); }
    std::span<const uint8_t> bytes() const;
    // Empty for a Bytes reply: its body is only kept as bytes.
    const std::string& text() const { return text_; }
    // Each leaves the body empty; the other form's taker gets nothing.
    std::string takeText() { return std::exchange(text_, {}); }
    std::vector<uint8_t> takeBytes() { return std::exchange(bytes_, {}); }

private:
    bool asBytes_;
    std::string text_;
    std::vector<uint8_t> bytes_;
};

}  // namespace vx
