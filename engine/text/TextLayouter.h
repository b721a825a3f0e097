#pragma once
// Breaks text into lines: at "\n", and with word wrap where a line would grow wider than the
// box. Wrapping breaks after spaces and between CJK characters (not before closing
// punctuation); a word wider than the box breaks between its clusters. Scripts written without
// spaces other than CJK (Thai) therefore only break where they must, not at word boundaries.
#include <string_view>
#include <vector>

#include "engine/gfx/GuiDisplayList.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/ShapedText.h"
#include "engine/text/TextShaper.h"

namespace vx {

class TextLayouter {
public:
    TextLayouter(FontLibrary& fonts, TextShaper& shaper) : fonts_(fonts), shaper_(shaper) {}

    // boxWidth is used for alignment always and for wrapping when wordWrap is set.
    void layout(std::string_view text, int pixelSize, float boxWidth, TextAnchor alignment, bool wordWrap,
                TextLayout& out);

private:
    void layoutParagraph(std::string_view paragraph, uint32_t offset, int pixelSize, float boxWidth,
                         bool wordWrap, TextLayout& out);
    void measure(std::string_view paragraph, int pixelSize, TextDirection direction);
    float width(size_t begin, size_t end) const { return prefix_[end] - prefix_[begin]; }
    size_t trimEnd(std::string_view paragraph, size_t begin, size_t end) const;
    size_t splitWord(size_t begin, size_t end, float boxWidth) const;
    void emitLine(std::string_view paragraph, uint32_t offset, size_t begin, size_t end, int pixelSize,
                  TextDirection direction, TextLayout& out);
    void findBreaks(std::string_view paragraph);

    FontLibrary& fonts_;
    TextShaper& shaper_;
    ShapedLine measured_;
    std::vector<float> prefix_;        // advance of the paragraph's bytes before each offset
    std::vector<bool> clusterStart_;   // offsets where a shaped cluster begins
    std::vector<size_t> breaks_;       // offsets where a new line may begin, ending with the size
};

}  // namespace vx
