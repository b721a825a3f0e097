#pragma once
// One single-channel texture holding rasterised glyphs, packed in shelves. When it is full the
// caller draws what it has batched, calls reset() and goes on: glyphs are added again on demand.
// New glyphs reach the texture at upload(), which the caller makes before drawing with it: a
// software rasteriser waits for every draw that samples a texture before changing it, so glyphs
// written one by one between draws would each wait for the frame drawn so far.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/text/TextEngine.h"

namespace vx {

struct AtlasGlyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the bitmap's top row
    int width = 0, height = 0, left = 0, top = 0;
};

class GlGlyphAtlas {
public:
    explicit GlGlyphAtlas(int size = 1024);
    ~GlGlyphAtlas();
    GlGlyphAtlas(const GlGlyphAtlas&) = delete;
    GlGlyphAtlas& operator=(const GlGlyphAtlas&) = delete;

    // nullptr when the glyph does not fit any more.
    const AtlasGlyph* find(TextEngine& text, int face, uint32_t glyph, int pixelSize);
    // Writes the glyphs found since the last upload into the texture, in one go.
    void upload();
    void reset();
    GLuint texture() const { return texture_; }

private:
    struct PendingGlyph {
        int x, y, width, height;
        std::vector<uint8_t> alpha;
    };
    bool place(int width, int height, int& x, int& y);

    int size_;
    GLuint texture_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    std::vector<PendingGlyph> pending_;  // placed, not in the texture yet
};

}  // namespace vx
