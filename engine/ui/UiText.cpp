#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/text/TextEngine.h"

namespace vx {

bool UiText::hasMarkup() const { return richText && text.find("<color=") != std::string::npos; }

void UiText::draw(UiDrawContext& context) {
    if (text.empty()) return;
    int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * context.scale)));
    if (hasMarkup()) {
        if (parsedFrom_ != text) {
            parseRichText(text, color, parsed_);
            parsedFrom_ = text;
        }
        if (context.text) {
            drawRuns(context, pixelSize);
            return;
        }
    }
    // Without markup (or without a way to measure) the renderer lays the whole text out itself.
    GuiCommand& c = push(context, GuiCommandKind::Text, context.rect, "uitext");
    context.list.setText(c, hasMarkup() ? parsed_.plain : text);
    c.fontSize = pixelSize;
    c.alignment = alignment;
    c.wordWrap = wordWrap;
}

// Lays out the plain text once, then emits each run's part of each line as its own command at
// the place the glyphs of that part take in the laid-out line, so colours follow the words
// through wrapping and right-to-left reordering.
void UiText::drawRuns(UiDrawContext& context, int pixelSize) {
    const Rect box = context.rect;
    const TextLayout& layout = context.text->layoutText(parsed_.plain, pixelSize, box.width, alignment, wordWrap);
    float top = box.y + alignedTop(layout, box.height, alignment);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        float lineTop = top + static_cast<float>(i) * layout.lineHeight;
        for (const TextRun& run : parsed_.runs) {
            uint32_t begin = std::max(run.begin, line.begin);
            uint32_t end = std::min(run.end, line.end);
            if (begin >= end) continue;
            float left = std::numeric_limits<float>::max();
            float right = std::numeric_limits<float>::lowest();
            for (const ShapedGlyph& g : line.shaped.glyphs) {
                uint32_t at = line.begin + g.cluster;
                if (at < begin || at >= end) continue;
                left = std::min(left, g.x);
                right = std::max(right, g.x + g.advance);
            }
            if (left > right) continue;
            Rect where{box.x + line.x + left, lineTop, right - left, layout.lineHeight};
            GuiCommand& c = push(context, GuiCommandKind::Text, where, "uitext");
            c.color = run.color * stateTint;
            context.list.setText(c, std::string_view(parsed_.plain).substr(begin, end - begin));
            c.fontSize = pixelSize;
            c.alignment = TextAnchor::UpperLeft;
        }
    }
}

}  // namespace vx
