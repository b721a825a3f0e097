/*
 * Finds the font files of a fixed fallback chain, opens them on demand and picks a face for a
 * character. The constructor makes one entry per chain file, so an entry's index is its place in
 * the chain and the face number the other methods take. faceFor() asks covers(), which opens a
 * face through face() and looks the character up with HarfBuzz. FreeType opens the same file
 * separately, and only when ftFace() is called.
 */
#include "engine/text/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace vx {

FontFace::FontFace(const std::filesystem::path& path, int faceIndex) : path_(path), faceIndex_(faceIndex) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) throw FontError("cannot read font file " + path.string());
    face_ = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    hb_blob_destroy(blob);
    // HarfBuzz returns an empty face, not null, for data it cannot read, so the glyph count is the
    // test. The destructor does not run after a throw here, hence the release by hand.
    if (hb_face_get_glyph_count(face_) == 0) {
        hb_face_destroy(face_);
        throw FontError("not a usable font: " + path.string() + " face " + std::to_string(faceIndex));
    }
    unitsPerEm_ = static_cast<int>(std::max(1u, hb_face_get_upem(face_)));
    font_ = hb_font_create(face_);
    // With this scale HarfBuzz answers in font units: 1000 per em and an ascender of 1069 give an
    // ascent of 1.069, or 21.38 pixels at size 20.
    hb_font_set_scale(font_, unitsPerEm_, unitsPerEm_);
    hb_font_extents_t extents{};
    hb_font_get_h_extents(font_, &extents);
    float em = static_cast<float>(unitsPerEm_);
    ascent_ = static_cast<float>(extents.ascender) / em;
    descent_ = static_cast<float>(-extents.descender) / em;
    lineGap_ = static_cast<float>(extents.line_gap) / em;
}

FontFace::~FontFace() {
    if (ft_) FT_Done_Face(ft_);
    hb_font_destroy(font_);
    hb_face_destroy(face_);
}

bool FontFace::hasGlyph(char32_t cp) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's missing-glyph box, so it counts as not covered.
    return hb_font_get_nominal_glyph(font_, cp, &glyph) && glyph != 0;
}

FT_Face FontFace::ftFace(FT_Library library) {
    // The face stays tied to the library passed to the first successful call.
    if (!ft_ && FT_New_Face(library, path_.c_str(), faceIndex_, &ft_) != 0) {
        ft_ = nullptr;
        throw FontError("FreeType cannot open " + path_.string());
    }
    return ft_;
}

std::vector<std::filesystem::path> defaultFontSearchDirs() {
    return {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto"};
}

std::vector<FontFile> FontLibrary::fallbackChain(CjkVariant cjk) {
    const std::string core = "fonts-noto-core";
    // Face 0 of NotoSansCJK-Regular.ttc is the Japanese cut, face 2 the Simplified Chinese one.
    int cjkIndex = cjk == CjkVariant::Japanese ? 0 : 2;
    return {
        {"NotoSans-Regular.ttf", 0, true, core, {HB_SCRIPT_LATIN, HB_SCRIPT_CYRILLIC, HB_SCRIPT_GREEK}},
        {"NotoSansArabic-Regular.ttf", 0, true, core, {HB_SCRIPT_ARABIC}},
        {"NotoSansHebrew-Regular.ttf", 0, true, core, {HB_SCRIPT_HEBREW}},
        {"NotoSansThai-Regular.ttf", 0, true, core, {HB_SCRIPT_THAI}},
        {"NotoSansDevanagari-Regular.ttf", 0, true, core, {HB_SCRIPT_DEVANAGARI}},
        {"NotoSansArmenian-Regular.ttf", 0, false, core, {HB_SCRIPT_ARMENIAN}},
        {"NotoSansGeorgian-Regular.ttf", 0, false, core, {HB_SCRIPT_GEORGIAN}},
        {"NotoSansCJK-Regular.ttc", cjkIndex, true, "fonts-noto-cjk",
         {HB_SCRIPT_HAN, HB_SCRIPT_HIRAGANA, HB_SCRIPT_KATAKANA, HB_SCRIPT_HANGUL, HB_SCRIPT_BOPOMOFO}},
        {"NotoSansSymbols-Regular.ttf", 0, false, core, {}},
        {"NotoSansSymbols2-Regular.ttf", 0, false, core, {}},
    };
}

FontLibrary::FontLibrary() : FontLibrary(Options{}) {}

FontLibrary::FontLibrary(Options options) {
    std::string missing;
    for (FontFile& file : fallbackChain(options.cjk)) {
        Entry entry{std::move(file), {}, nullptr};
        for (const auto& dir : options.searchDirs) {
            // The error_code form makes an unreadable folder count as not found instead of
            // throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(dir / entry.file.fileName, ec)) {
                entry.path = dir / entry.file.fileName;
                break;
            }
        }
        if (entry.path.empty() && entry.file.required)
            missing += "\n  " + entry.file.fileName + " (Debian package " + entry.file.package + ")";
        // Added even without a path, so that a missing optional file does not shift the later
        // indices.
        entries_.push_back(std::move(entry));
    }
    // Tested after the loop, so one error lists all missing files, and before FreeType starts,
    // since a throwing constructor would not reach the destructor that shuts it down.
    if (!missing.empty()) {
        std::string dirs;
        for (const auto& dir : options.searchDirs) dirs += (dirs.empty() ? "" : ", ") + dir.string();
        throw FontError("required fonts not found in " + dirs + ":" + missing);
    }
    if (FT_Init_FreeType(&freeType_) != 0) throw FontError("FreeType failed to initialise");
}

FontLibrary::~FontLibrary() {
    entries_.clear();  // faces before the FreeType library that owns their FT_Face
    if (freeType_) FT_Done_FreeType(freeType_);
}

FontFace& FontLibrary::face(int index) {
    Entry& entry = entries_[index];
    if (!entry.face) entry.face = std::make_unique<FontFace>(entry.path, entry.file.faceIndex);
    return *entry.face;
}

bool FontLibrary::covers(int index, char32_t cp) {
    return available(index) && face(index).hasGlyph(cp);
}

// Ignores whether the face is installed; faceFor() leaves that to covers().
int FontLibrary::preferredFace(hb_script_t script) const {
    for (int i = 0; i < faceCount(); ++i) {
        const auto& scripts = entries_[i].file.scripts;
        if (std::find(scripts.begin(), scripts.end(), script) != scripts.end()) return i;
    }
    return -1;
}

int FontLibrary::faceFor(char32_t cp, hb_script_t script) {
    int preferred = preferredFace(script);
    if (preferred >= 0 && covers(preferred, cp)) return preferred;
    // A character that no face has costs the most: every installed face is opened before the -1.
    for (int i = 0; i < faceCount(); ++i)
        if (i != preferred && covers(i, cp)) return i;
    return -1;
}

}  // namespace vx
