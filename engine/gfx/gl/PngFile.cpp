/*
 * Encodes a texture to PNG in memory first, then writes it out, so a failed encoding leaves an
 * existing file untouched.
 */
#include "engine/gfx/gl/PngFile.h"

#include <fstream>
#include <vector>

namespace vx {

bool writePngFile(const Texture& texture, const std::filesystem::path& path, std::string& error) {
    std::vector<uint8_t> png;
    if (!texture.encodePng(png)) {
        error = "cannot encode an empty texture as PNG";
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    file.close();
    // Checked after close(), so one test covers failures to open, write and flush.
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace vx
