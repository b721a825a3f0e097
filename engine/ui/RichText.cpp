/*
 * Splits colour markup into plain text and coloured runs in one pass. Text is copied byte by byte,
 * and each accepted tag closes the current run before the colour changes. Run offsets are
 * therefore bytes into the plain text, with tags not counted.
 */
#include "engine/ui/RichText.h"

namespace vx {

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Empty runs are dropped and a run that continues the last one in the same colour extends it, so
// neighbouring runs differ in colour.
void appendRun(RichText& out, uint32_t begin, Color color) {
    auto end = static_cast<uint32_t>(out.plain.size());
    if (end == begin) return;
    if (!out.runs.empty() && out.runs.back().color == color && out.runs.back().end == begin) {
        out.runs.back().end = end;
        return;
    }
    out.runs.push_back({begin, end, color});
}

}  // namespace

// Accepts # with six or eight hex digits and leaves out untouched on failure. "#FF8000" gives 1,
// about 0.502 and 0, with alpha staying 1.
bool parseHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = hexDigit(text[1 + i * 2]);
        int lo = hexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

void parseRichText(std::string_view markup, Color base, RichText& out) {
    out.plain.clear();
    out.runs.clear();
    // Small fixed nesting depth: deeper tags are still parsed, they reuse the innermost slot.
    constexpr size_t kMaxDepth = 8;
    Color stack[kMaxDepth];
    size_t depth = 0;
    Color current = base;
    uint32_t runBegin = 0;
    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<' && markup.substr(i, kOpen.size()) == kOpen) {
            size_t close = markup.find('>', i);
            Color c;
            // A tag without '>' or with a bad colour falls through, and its characters are copied
            // as ordinary text.
            if (close != std::string_view::npos &&
                parseHexColor(markup.substr(i + kOpen.size(), close - i - kOpen.size()), c)) {
                appendRun(out, runBegin, current);
                runBegin = static_cast<uint32_t>(out.plain.size());
                stack[depth < kMaxDepth ? depth : kMaxDepth - 1] = current;
                ++depth;
                current = c;
                i = close + 1;
                continue;
            }
        } else if (markup[i] == '<' && depth > 0 && markup.substr(i, kClose.size()) == kClose) {
            appendRun(out, runBegin, current);
            runBegin = static_cast<uint32_t>(out.plain.size());
            --depth;
            current = stack[depth < kMaxDepth ? depth : kMaxDepth - 1];
            i += kClose.size();
            continue;
        }
        out.plain.push_back(markup[i]);
        ++i;
    }
    // Flushes the tail, so a tag left open colours everything to the end.
    appendRun(out, runBegin, current);
}

}  // namespace vx
