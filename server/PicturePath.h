#pragma once
// Maps a requested picture path onto a file below the pictures folder, and never outside it.
#include <filesystem>
#include <optional>
#include <string_view>

namespace vx::server {

// `relative` is the decoded URL path below a platform root, such as "appspot/com.a.png".
// Refused: empty, absolute, backslashes, NUL bytes, empty, "." or ".." segments, and anything
// whose canonical form (symbolic links resolved) leaves `root` or is not a regular file.
std::optional<std::filesystem::path> resolvePicture(const std::filesystem::path& root, std::string_view relative);

}  // namespace vx::server
