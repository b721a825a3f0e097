#pragma once
// The fallback chain of Noto faces that every localised screen draws with. Files are found
// by their known Debian names when the library is made (a missing required face is an error
// that names the file and the package); a face is only opened when a character first needs it.
#include <hb.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/FontOptions.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace vx {

struct FontFile {
    std::string fileName;
    int faceIndex = 0;          // face inside a collection (.ttc)
    bool required = true;
    std::string package;        // the Debian package that installs it
    std::vector<hb_script_t> scripts;  // scripts this face is tried first for
};

// One face of the chain. Metrics are in pixels per pixel of font size (multiply by the size).
class FontFace {
public:
    FontFace(const std::filesystem::path& path, int faceIndex);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool hasGlyph(char32_t cp) const;
    // Shaping font at one unit per em unit; scale results by size / unitsPerEm().
    hb_font_t* hbFont() const { return font_; }
    int unitsPerEm() const { return unitsPerEm_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // positive, below the baseline
    float lineGap() const { return lineGap_; }
    // The FreeType face for rasterising, opened on first use.
    FT_Face ftFace(FT_Library library);

private:
    std::filesystem::path path_;
    int faceIndex_ = 0;
    hb_face_t* face_ = nullptr;
    hb_font_t* font_ = nullptr;
    FT_Face ft_ = nullptr;
    int unitsPerEm_ = 1000;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

class FontLibrary {
public:
    using Options = FontOptions;

    FontLibrary();
    explicit FontLibrary(Options options);  // throws FontError when a required face is missing
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The chain in fallback order: Noto Sans first, then the script faces, then symbols.
    static std::vector<FontFile> fallbackChain(CjkVariant cjk);

    int faceCount() const { return static_cast<int>(entries_.size()); }
    bool available(int index) const { return !entries_[index].path.empty(); }
    FontFace& face(int index);
    // The face that draws cp: the face for its script first, then the chain in order.
    // -1 when no face has it.
    int faceFor(char32_t cp, hb_script_t script);
    bool covers(int index, char32_t cp);
    FT_Library freeType() const { return freeType_; }

private:
    struct Entry {
        FontFile file;
        std::filesystem::path path;  // empty when an optional face is not installed
        std::unique_ptr<FontFace> face;
    };
    int preferredFace(hb_script_t script) const;

    std::vector<Entry> entries_;
    FT_Library freeType_ = nullptr;
};

}  // namespace vx
