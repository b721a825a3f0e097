#pragma once
// Our own text renderer: the one object the GUI, the UI layer, the OpenGL backend and the art
// generator use to shape, lay out and rasterise text in every script of the localised screens.
//
//   TextEngine text;                                    // throws FontError if fonts are missing
//   const ShapedLine& line = text.shapeLine("Hello", 24);
//   const TextLayout& box = text.layoutText(s, 24, 300, TextAnchor::MiddleCenter, true);
//   text.renderTextToTexture(picture, "Play", 32, Color::black(), {0, 0, 256, 64}, TextAnchor::MiddleCenter);
//
// References returned stay valid until a later call evicts them from the caches: use them
// right away, do not keep them across frames.
//
// HarfBuzz and FreeType stay behind this header, inside engine/text.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/gfx/GuiDisplayList.h"
#include "engine/gfx/Texture.h"
#include "engine/math/Math.h"
#include "engine/text/FontOptions.h"
#include "engine/text/GlyphBitmap.h"
#include "engine/text/ShapedText.h"

namespace vx {

class TextEngine {
public:
    TextEngine() : TextEngine(FontOptions{}) {}
    explicit TextEngine(FontOptions options);
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // One line (no "\n"), direction from its first strong character.
    const ShapedLine& shapeLine(std::string_view utf8, int pixelSize);
    // Lines at "\n" and, with wordWrap, where a line would be wider than boxWidth; each line
    // placed by the anchor's horizontal part. Use alignedTop() for the vertical part.
    const TextLayout& layoutText(std::string_view text, int pixelSize, float boxWidth, TextAnchor alignment,
                                 bool wordWrap);
    const GlyphBitmap& rasterize(int face, uint32_t glyph, int pixelSize);

    // Draws text into a CPU texture, blended over its pixels and clipped to rect. rect is in the
    // texture's GUI coordinates (origin top-left, y downwards), like every GUI rectangle.
    void renderTextToTexture(Texture& texture, std::string_view text, int pixelSize, Color color, Rect rect,
                             TextAnchor alignment, bool wordWrap = false);

private:
    struct Parts;  // the fonts, the shaper, the layouter and their caches
    std::unique_ptr<Parts> parts_;
};

}  // namespace vx
