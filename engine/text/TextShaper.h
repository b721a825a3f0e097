#pragma once
// Turns one line of UTF-8 into positioned glyphs: itemises it into runs by bidi level, script
// and font coverage, shapes each run with HarfBuzz and puts the runs in visual order.
//
// Bidi is a reduced form of the Unicode algorithm: no explicit embeddings or isolates, no
// mirrored brackets, and Arabic-Indic digits are treated like European ones. Within that it
// follows the rules: the first strong character sets the paragraph direction, numbers after
// right-to-left text stay left to right, neutrals take the direction of the strong text on both
// sides or else the paragraph's, and runs are reordered by level.
#include <hb.h>

#include <string_view>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/ShapedText.h"

namespace vx {

class TextShaper {
public:
    explicit TextShaper(FontLibrary& fonts);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // line must not contain line breaks. Reuses out's storage.
    void shape(std::string_view line, int pixelSize, TextDirection direction, ShapedLine& out);
    // The direction set by the first strong character (left to right when there is none).
    static TextDirection paragraphDirection(std::string_view text);

private:
    enum class Bidi { L, R, EN, Neutral, Mark };
    struct Char {
        char32_t cp;
        uint32_t offset, length;
        hb_script_t script;
        Bidi bidi;
        int level;
        int face;
    };
    struct Run {
        size_t begin, end;  // indices into chars_
        int level;
    };

    void itemize(std::string_view line, TextDirection direction);
    void resolveLevels(int paragraphLevel);
    void resolveScripts();
    void resolveFaces();
    void splitRuns();
    void visualOrder();
    void shapeRun(std::string_view line, const Run& run, float scale, ShapedLine& out, float& pen);

    FontLibrary& fonts_;
    hb_buffer_t* buffer_;
    std::vector<Char> chars_;
    std::vector<Run> runs_;
    std::vector<size_t> order_;
};

}  // namespace vx
