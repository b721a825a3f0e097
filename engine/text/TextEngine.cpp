/*
 * Joins font lookup, shaping, layout and glyph drawing behind one object, with caches for shaped
 * lines, layouts and bitmaps. shapeLine() and layoutText() ask their cache for an entry and fill
 * it in place only if it is new; rasterize() leaves that to GlyphCache. renderTextToTexture() goes
 * through the layout and glyph caches, then blends each glyph's coverage into the texture's pixels
 * on the CPU.
 */
#include "engine/text/TextEngine.h"

#include <bit>
#include <cmath>

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphCache.h"
#include "engine/text/TextCache.h"
#include "engine/text/TextLayouter.h"
#include "engine/text/TextShaper.h"

namespace vx {

namespace {

constexpr size_t kShapedLineCapacity = 512;
constexpr size_t kLayoutCapacity = 512;

// Packs the settings that shape a layout into one key: size from bit 40, alignment from bit 33,
// wrap at bit 32 and the width's float bits below. Size 24, alignment value 4, wrap on and width
// 300 give 0x180943960000. Widths of 300 and 300.5 are separate entries.
uint64_t layoutParams(int pixelSize, float boxWidth, TextAnchor alignment, bool wordWrap) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(pixelSize) & 0xFFFFFF) << 40) |
           (static_cast<uint64_t>(alignment) << 33) | (static_cast<uint64_t>(wordWrap) << 32) |
           std::bit_cast<uint32_t>(boxWidth);
}

// Mixes src, in the range 0 to 1, over a stored byte: dst 100, src 1 and alpha 0.5 give 177.5,
// stored as 178.
uint8_t blendByte(uint8_t dst, float src, float alpha) {
    float v = src * 255.0f * alpha + static_cast<float>(dst) * (1 - alpha);
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

struct TextEngine::Parts {
    explicit Parts(FontOptions options)
        : fonts(std::move(options)),
          shaper(fonts),
          layouter(fonts, shaper),
          glyphs(fonts),
          lines(kShapedLineCapacity),
          layouts(kLayoutCapacity) {}

    // Declared first because the members below are built from it; destruction runs in reverse, so
    // the fonts go last.
    FontLibrary fonts;
    TextShaper shaper;
    TextLayouter layouter;
    GlyphCache glyphs;
    TextCache<ShapedLine> lines;
    TextCache<TextLayout> layouts;
};

TextEngine::TextEngine(FontOptions options) : parts_(std::make_unique<Parts>(std::move(options))) {}

TextEngine::~TextEngine() = default;

const ShapedLine& TextEngine::shapeLine(std::string_view utf8, int pixelSize) {
    bool created = false;
    ShapedLine& line = parts_->lines.get(utf8, static_cast<uint32_t>(pixelSize), created);
    if (created) parts_->shaper.shape(utf8, pixelSize, TextDirection::Auto, line);
    return line;
}

const GlyphBitmap& TextEngine::rasterize(int face, uint32_t glyph, int pixelSize) {
    return parts_->glyphs.get(face, glyph, pixelSize);
}

const TextLayout& TextEngine::layoutText(std::string_view text, int pixelSize, float boxWidth, TextAnchor alignment,
                                         bool wordWrap) {
    bool created = false;
    TextLayout& layout = parts_->layouts.get(text, layoutParams(pixelSize, boxWidth, alignment, wordWrap), created);
    if (created) parts_->layouter.layout(text, pixelSize, boxWidth, alignment, wordWrap, layout);
    return layout;
}

void TextEngine::renderTextToTexture(Texture& texture, std::string_view text, int pixelSize, Color color, Rect rect,
                                     TextAnchor alignment, bool wordWrap) {
    // The glyph lookups below use another cache, so they cannot evict this layout.
    const TextLayout& layout = layoutText(text, pixelSize, rect.width, alignment, wordWrap);
    float top = rect.y + alignedTop(layout, rect.height, alignment);
    // Rounded outwards, so a pixel the rect only partly covers may be drawn; the texture's bounds
    // keep the pixel index in range.
    int clipX0 = std::max(0, static_cast<int>(std::floor(rect.x)));
    int clipY0 = std::max(0, static_cast<int>(std::floor(rect.y)));
    int clipX1 = std::min(texture.width(), static_cast<int>(std::ceil(rect.xMax())));
    int clipY1 = std::min(texture.height(), static_cast<int>(std::ceil(rect.yMax())));
    auto& pixels = texture.rgba();
    for (const TextLine& line : layout.lines) {
        for (const ShapedGlyph& g : line.shaped.glyphs) {
            const GlyphBitmap& bitmap = rasterize(g.face, g.glyph, pixelSize);
            int originX = static_cast<int>(std::lround(rect.x + line.x + g.x)) + bitmap.left;
            // bitmap.top counts upwards while y runs downwards, hence the minus.
            int originY = static_cast<int>(std::lround(top + line.baseline + g.y)) - bitmap.top;
            for (int by = 0; by < bitmap.height; ++by) {
                int guiY = originY + by;
                if (guiY < clipY0 || guiY >= clipY1) continue;
                // In a texture 64 high, guiY 0 is row 63.
                int row = texture.height() - 1 - guiY;  // texture rows run bottom-up
                for (int bx = 0; bx < bitmap.width; ++bx) {
                    int x = originX + bx;
                    uint8_t coverage = bitmap.alpha[static_cast<size_t>(by) * bitmap.width + bx];
                    if (x < clipX0 || x >= clipX1 || coverage == 0) continue;
                    float a = coverage / 255.0f * color.a;
                    uint8_t* p = &pixels[(static_cast<size_t>(row) * texture.width() + x) * 4];
                    p[0] = blendByte(p[0], color.r, a);
                    p[1] = blendByte(p[1], color.g, a);
                    p[2] = blendByte(p[2], color.b, a);
                    // A source of 1 lets coverage raise the pixel's opacity: 0 becomes 128 at a =
                    // 0.5.
                    p[3] = blendByte(p[3], 1.0f, a);
                }
            }
        }
    }
    texture.apply();
}

}  // namespace vx
