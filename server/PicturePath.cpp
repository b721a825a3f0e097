/*
 * Turns a picture path from a request into a real file path in two stages. The text is checked
 * first, before the disk is touched; then both root and candidate are made canonical and compared,
 * which catches symbolic links that the text check cannot see. Each failure gives nullopt.
 */
#include "server/PicturePath.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace vx::server {
namespace {

bool segmentsAreSafe(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    if (relative.find('\\') != std::string_view::npos || relative.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relative.find('/', start);
        const std::string_view segment = relative.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool isInside(const std::filesystem::path& root, const std::filesystem::path& candidate) {
    // Compares whole path components, so /pics-old/a.png is not inside /pics. The candidate must
    // also have a component left over, which refuses the root itself.
    const auto [rootEnd, candidateEnd] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
    return rootEnd == root.end() && candidateEnd != candidate.end();
}

}  // namespace

std::optional<std::filesystem::path> resolvePicture(const std::filesystem::path& root, std::string_view relative) {
    if (!segmentsAreSafe(relative)) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path canonicalRoot = std::filesystem::canonical(root, ec);
    if (ec) return std::nullopt;
    const std::filesystem::path candidate = std::filesystem::canonical(canonicalRoot / std::string(relative), ec);
    if (ec || !isInside(canonicalRoot, candidate)) return std::nullopt;
    if (!std::filesystem::is_regular_file(candidate, ec)) return std::nullopt;
    return candidate;
}

}  // namespace vx::server
