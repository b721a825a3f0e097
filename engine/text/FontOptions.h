#pragma once
// Where the text engine looks for its fonts, and the error it throws when a required face is
// missing. The fonts themselves stay inside engine/text.
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace vx {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class CjkVariant { Japanese, SimplifiedChinese };

// The folders of the Debian Noto packages.
std::vector<std::filesystem::path> defaultFontSearchDirs();

struct FontOptions {
    std::vector<std::filesystem::path> searchDirs = defaultFontSearchDirs();
    CjkVariant cjk = CjkVariant::Japanese;
};

}  // namespace vx
