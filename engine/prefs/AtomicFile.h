#pragma once
// Replacing a file so that a crash or a failed write never leaves it half-written: the new
// contents go to a temporary file beside the target, which is flushed to disk and then
// renamed over the target. Readers see either the old file or the new one, never a mix.
//
// The temporary file gets a fresh random name and is created exclusively, never through a
// symbolic link: a file or link planted beside the target is never written through, and two
// writers of one target never share a temporary file.
#include <filesystem>
#include <span>
#include <string>

namespace vx {

// Writes `contents` to `target`, creating its directory when missing. On failure the previous
// file is left as it was, the temporary file is removed, `error` (when given) says what went
// wrong, and false is returned.
bool writeFileAtomically(const std::filesystem::path& target, std::span<const char> contents,
                         std::string* error = nullptr);

}  // namespace vx
