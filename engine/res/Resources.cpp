/*
 * Turns resource names into shared texts and textures. Both loads check the name first, then try
 * the registered resources, then the cache, and go to the disk last, where findFile() picks a
 * file, insideRoot() checks where it really lies and readFile() fetches its bytes. A texture can
 * also be made from the bytes of a text resource with the same name. Failed loads are not cached,
 * so a later call tries again.
 */
#include "engine/res/Resources.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/res/ResourceName.h"

namespace vx {

namespace {

TextResourcePtr makeText(std::vector<uint8_t> bytes) {
    auto res = std::make_shared<TextResource>();
    std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (view.starts_with("\xEF\xBB\xBF")) view.remove_prefix(3);
    res->text = std::string(view);
    res->bytes = std::move(bytes);
    return res;
}

// Opened at its end, the file tells its size by the first position; an empty file counts as read,
// with no bytes.
bool readFile(const std::filesystem::path& file, std::vector<uint8_t>& out) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size)) || size == 0;
}

std::string_view lastComponent(std::string_view name) {
    size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path Resources::findFile(std::string_view name) {
    if (root_.empty()) return {};
    const std::filesystem::path dir = root_ / std::filesystem::path(name).parent_path();
    const std::string_view stem = lastComponent(name);
    Listing& listing = folders_[dir];
    // A hit is answered from the listing without asking the disk, so the file may be gone by now;
    // insideRoot() or readFile() then fails and the load gives null.
    if (auto found = listing.find(stem); found != listing.end()) return found->second;
    listing.clear();
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and the lookup ends with an empty path.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::filesystem::path& p = entry.path();
        auto [at, added] = listing.try_emplace(p.stem().string(), p);
        // Directory order is unspecified, so the smaller file name is kept whatever comes first:
        // of "a.png" and "a.jpg", "a" finds "a.jpg".
        if (!added && p.filename() < at->second.filename()) at->second = p;
    }
    auto found = listing.find(stem);
    return found != listing.end() ? found->second : std::filesystem::path{};
}

// Both paths are made canonical, which resolves symbolic links and needs the files to exist; any
// error counts as outside.
bool Resources::insideRoot(const std::filesystem::path& file) const {
    std::error_code ec;
    const auto root = std::filesystem::canonical(root_, ec);
    if (ec) return false;
    const auto real = std::filesystem::canonical(file, ec);
    if (ec) return false;
    // Compares whole path components, not characters: for the root "/data/res", "/data/res2/x"
    // differs at "res2" and is refused. The root itself is refused too, since nothing of the real
    // path remains after it.
    auto [rootEnd, realIt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end() && realIt != real.end();
}

bool Resources::readFromRoot(std::string_view name, std::vector<uint8_t>& bytes) {
    const std::filesystem::path file = findFile(name);
    return !file.empty() && insideRoot(file) && readFile(file, bytes);
}

TextResourcePtr Resources::loadText(std::string_view name) {
    if (!isValidResourceName(name)) return nullptr;
    if (auto it = builtinTexts_.find(name); it != builtinTexts_.end()) return it->second;
    if (auto it = texts_.find(name); it != texts_.end()) return it->second;
    std::vector<uint8_t> bytes;
    if (!readFromRoot(name, bytes)) return nullptr;
    TextResourcePtr res = makeText(std::move(bytes));
    texts_.emplace(std::string(name), res);
    return res;
}

TexturePtr Resources::loadTexture(std::string_view name) {
    if (!isValidResourceName(name)) return nullptr;
    if (auto it = builtinTextures_.find(name); it != builtinTextures_.end()) return it->second;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    // The bytes go to the texture alone: a picture read from its file is not kept as text too.
    std::vector<uint8_t> bytes;
    // The bytes are copied because the text resource is shared and const; registered texts come
    // before cached ones, as in loadText().
    if (auto it = builtinTexts_.find(name); it != builtinTexts_.end()) bytes = it->second->bytes;
    else if (auto cached = texts_.find(name); cached != texts_.end()) bytes = cached->second->bytes;
    else if (!readFromRoot(name, bytes)) return nullptr;
    // Decoded when first drawn or read: a scene may name many pictures it shows only later.
    auto texture = std::make_shared<Texture>();
    if (!texture->loadImageLater(std::move(bytes))) return nullptr;
    texture->name = std::string(lastComponent(name));
    textures_.emplace(std::string(name), texture);
    return texture;
}

bool Resources::addText(std::string_view name, std::vector<uint8_t> bytes) {
    if (!isValidResourceName(name)) return false;
    // An older text in texts_ may stay: loadText() looks here first and never reaches it.
    builtinTexts_.insert_or_assign(std::string(name), makeText(std::move(bytes)));
    // A picture decoded from an earlier resource of that name is stale now.
    if (auto it = textures_.find(name); it != textures_.end()) textures_.erase(it);
    return true;
}

bool Resources::addTexture(std::string_view name, TexturePtr texture) {
    if (!isValidResourceName(name) || !texture) return false;
    builtinTextures_.insert_or_assign(std::string(name), std::move(texture));
    return true;
}

void Resources::clearCache() {
    // Only the maps let go; texts and textures that callers still hold live on through their
    // shared pointers.
    folders_.clear();
    texts_.clear();
    textures_.clear();
}

}  // namespace vx
