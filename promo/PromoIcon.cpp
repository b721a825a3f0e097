/*
 * Tries up to three sources for an icon and stops at the first whose bytes decode. The cache and
 * built-in attempts write through the shared result, so a failed decode leaves null there and
 * control falls through to the next source. The download polls a VLWeb request once per frame and
 * holds it by Ref, because the object may be destroyed while the task waits.
 */
#include "promo/PromoIcon.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/res/Resources.h"
#include "web/VLSave.h"
#include "web/VLWeb.h"

namespace vx {

namespace {

constexpr int kIconSize = 128;

std::optional<std::vector<uint8_t>> readFile(const std::string& file) {
    std::error_code ec;
    // The error_code overload reports a path that cannot be examined as false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The texture is named after the entry (the picture name without ".png"), as list buttons that
// show it expect.
TexturePtr decoded(std::span<const uint8_t> bytes, const std::string& pictureName) {
    auto texture = std::make_shared<Texture>(kIconSize, kIconSize);
    if (!texture->loadImage(bytes)) return nullptr;
    const size_t png = pictureName.rfind(".png");
    texture->name = png == std::string::npos ? pictureName : pictureName.substr(0, png);
    return texture;
}

}  // namespace

Task loadPromoIcon(World& world, PromoIconRequest request, std::shared_ptr<TexturePtr> result) {
    using VorlaneWeb::VLSave;
    const std::string directory = VLSave::createdirectories(world, request.place.cacheCategory);
    const std::optional<std::string> cacheFile = VLSave::cacheFile(directory, request.pictureName);
    // With a pace of 0.1 a cache hit comes after two waits, about 0.2 seconds; with 0 these pauses
    // are skipped.
    if (request.pace > 0) co_await seconds(request.pace);

    if (std::optional<std::vector<uint8_t>> bytes = cacheFile ? readFile(*cacheFile) : std::nullopt) {
        if (request.pace > 0) co_await seconds(request.pace);
        if ((*result = decoded(*bytes, request.pictureName))) co_return;
    }
    TextResourcePtr builtin = world.resources().loadText(request.place.builtinFolder + request.pictureName);
    if (request.pace > 0) co_await seconds(request.pace);
    if (builtin && (*result = decoded(builtin->bytes, request.pictureName))) co_return;

    VorlaneWeb::VLWeb& started = VorlaneWeb::VLWeb::Instance(world);
    started.retrieveBinary(request.address, request.form, 4, 15, true);
    Ref<VorlaneWeb::VLWeb> web = ref(started);
    while (web && !web->status) co_await endOfFrame();
    // The request object vanished during the wait, so there is neither a result to read nor
    // anything to destroy.
    if (!web) co_return;
    if (!web->error && web->bytesResult) {
        const std::vector<uint8_t> bytes = *web->bytesResult;
        // Only a picture is worth keeping: a reply that does not decode is not cached.
        if (TexturePtr icon = decoded(bytes, request.pictureName)) {
            if (cacheFile) VLSave::writeCacheFile(*cacheFile, bytes);
            if (request.pace > 0) co_await seconds(request.pace);
            *result = icon;
        }
    }
    // Tested again because the object may have gone during the pause after caching.
    if (web) web->destroyInstance();
}

}  // namespace vx
