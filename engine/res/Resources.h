#pragma once
// Resources loaded by name, as the Parts ask for them: a text resource (its text and its raw
// bytes) or a picture decoded into a texture.
//
// A name is looked up first among the resources registered in memory (built-in ones the
// program generates), then in the resource root folder: the file in the name's folder
// whose name without its last extension equals the name's last component, so "VGPversion"
// finds "VGPversion.txt" and "_VorlaneBasic/pp/x.jpg" finds "_VorlaneBasic/pp/x.jpg.bytes".
// When several files match, the first in name order wins. Loaded resources are cached, and
// a name never reaches a file outside the root (see ResourceName.h; symbolic links that
// lead out of the root are refused too).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/Texture.h"

namespace vx {

struct TextResource {
    std::string text;            // the bytes as UTF-8 text, without a leading byte-order mark
    std::vector<uint8_t> bytes;  // the file's bytes, unchanged
};

using TextResourcePtr = std::shared_ptr<const TextResource>;

class Resources {
public:
    explicit Resources(std::filesystem::path root = {});

    // Null when there is no such resource or the name is not a valid resource name.
    TextResourcePtr loadText(std::string_view name);
    // Null when there is no such resource or its bytes are not a PNG or JPEG picture.
    // The texture is shared between callers; its name is the name's last component.
    TexturePtr loadTexture(std::string_view name);

    // Registers a built-in resource; false for an invalid name. Replaces an earlier one.
    bool addText(std::string_view name, std::vector<uint8_t> bytes);
    bool addTexture(std::string_view name, TexturePtr texture);

    // Forgets what was loaded from files (registered resources stay).
    void clearCache();

    const std::filesystem::path& root() const { return root_; }

private:
    // A folder's files by their names without the last extension, the first in name order.
    using Listing = std::map<std::string, std::filesystem::path, std::less<>>;
    std::filesystem::path findFile(std::string_view name);
    bool insideRoot(const std::filesystem::path& file) const;
    // The bytes of the file the name finds under the root; false when there is none.
    bool readFromRoot(std::string_view name, std::vector<uint8_t>& bytes);

    std::filesystem::path root_;
    // Each folder is listed once, not at every lookup; a name missing from its folder's listing
    // lists that folder again, so that a file added since is found.
    std::map<std::filesystem::path, Listing> folders_;
    std::map<std::string, TextResourcePtr, std::less<>> texts_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::map<std::string, TextResourcePtr, std::less<>> builtinTexts_;
    std::map<std::string, TexturePtr, std::less<>> builtinTextures_;
};

}  // namespace vx
