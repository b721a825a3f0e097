/*
 * Packs rasterised glyph bitmaps into one square texture and remembers where each one went. find()
 * reserves a place and queues the pixels; upload() later copies the queue to the texture, so
 * coordinates are handed out before the texels are there. reset() forgets every place, which makes
 * the pointers find() returned invalid.
 */
#include "engine/gfx/gl/GlGlyphAtlas.h"

#include <algorithm>

namespace vx {

namespace {
constexpr int kPadding = 1;  // keeps bilinear sampling from bleeding into a neighbour
}

GlGlyphAtlas::GlGlyphAtlas(int size) : size_(size) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    std::vector<uint8_t> zeros(static_cast<size_t>(size) * size, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlGlyphAtlas::~GlGlyphAtlas() { glDeleteTextures(1, &texture_); }

void GlGlyphAtlas::upload() {
    if (pending_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are one byte a pixel with no padding; the default alignment of 4 would misread bitmaps
    // whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only the first write can wait for draws that sample the texture; the rest find it idle.
    for (const PendingGlyph& g : pending_)
        glTexSubImage2D(GL_TEXTURE_2D, 0, g.x, g.y, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE, g.alpha.data());
    pending_.clear();
}

void GlGlyphAtlas::reset() {
    glyphs_.clear();
    pending_.clear();  // their places are given out again
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

bool GlGlyphAtlas::place(int width, int height, int& x, int& y) {
    if (width + kPadding > size_ || height + kPadding > size_) return false;
    // With a size of 1024, a glyph 10 wide still fits at shelfX_ 1013 (1013 + 10 + 1 = 1024), but
    // at 1014 it opens a new shelf below the tallest glyph of this one.
    if (shelfX_ + width + kPadding > size_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height + kPadding);
    return true;
}

const AtlasGlyph* GlGlyphAtlas::find(TextEngine& text, int face, uint32_t glyph, int pixelSize) {
    // The face takes bits 56 to 63, the pixel size bits 32 to 55 and the glyph the low 32, so one
    // glyph at two sizes gets two entries.
    uint64_t key = (static_cast<uint64_t>(face & 0xFF) << 56) | (static_cast<uint64_t>(pixelSize & 0xFFFFFF) << 32) | glyph;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    const GlyphBitmap& bitmap = text.rasterize(face, glyph, pixelSize);
    AtlasGlyph slot;
    slot.width = bitmap.width;
    slot.height = bitmap.height;
    slot.left = bitmap.left;
    slot.top = bitmap.top;
    if (bitmap.width > 0 && bitmap.height > 0) {
        int x = 0, y = 0;
        // Nothing is remembered on failure, so the same glyph can be asked for again after
        // reset().
        if (!place(bitmap.width, bitmap.height, x, y)) return nullptr;
        pending_.push_back({x, y, bitmap.width, bitmap.height, bitmap.alpha});
        float s = static_cast<float>(size_);
        slot.u0 = x / s;
        slot.v0 = y / s;
        slot.u1 = (x + bitmap.width) / s;
        slot.v1 = (y + bitmap.height) / s;
    }
    return &glyphs_.emplace(key, slot).first->second;
}

}  // namespace vx
