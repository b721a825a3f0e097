#pragma once
// Writes a texture as a PNG file, for screenshots. False with the reason in error on failure.
#include <filesystem>
#include <string>

#include "engine/gfx/Texture.h"

namespace vx {

bool writePngFile(const Texture& texture, const std::filesystem::path& path, std::string& error);

}  // namespace vx
