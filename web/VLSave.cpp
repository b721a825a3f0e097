/*
 * Picks the directories where downloads are kept and writes files there. There are two routes:
 * createdirectories fixes one base for the run, makes its category folders and returns the one
 * asked for, which suits cacheFile and writeCacheFile; SaveData and GetPersistentFile take a
 * relative path and go through the list from persistentDataPaths. Both routes get their first
 * choice from persistentDataPathInternal and keep the answer in Shared, so deviceRoot has to be
 * set before the first call.
 */
#include "web/VLSave.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/AtomicFile.h"
#include "shell/AppIdentity.h"
#include "shell/GlobalVariables.h"
#include "shell/RunState.h"
#include "web/SafeFileName.h"

namespace VorlaneWeb {
namespace fs = std::filesystem;
namespace {

// These have to match the endings in categorySuffix: writeDir makes just these folders, so a
// category added there alone would get a path whose folder it does not make.
constexpr std::string_view kSubdirectories[] = {"/bn", "/it", "/as", "/ap", "/vo", "/pp"};

// An unknown category gives "", and createdirectories then returns the base directory itself.
std::string categorySuffix(std::string_view category) {
    if (category == "appspot") return "/vl_sys_media/as";
    if (category == "interstitial") return "/vl_sys_media/it";
    if (category == "video") return "/vl_sys_media/vo";
    if (category == "appposter") return "/vl_sys_media/ap";
    if (category == "banner") return "/vl_sys_media/bn";
    if (category == "prepostad") return "/vl_sys_media/pp";
    return {};
}

std::string bundleIdentifier(vx::World& world) {
    const vx::GlobalVariables* global = vx::GlobalVariables::find(world);
    if (global && !global->global_app_build_id.empty()) return global->global_app_build_id;
    return std::string(vx::AppIdentity::kDefaultBundleIdentifier);
}

// A relative path that stays below the directory it is combined with.
bool staysInside(const std::string& relativePath) {
    const fs::path path(relativePath);
    if (relativePath.empty() || path.is_absolute() || relativePath.find('\0') != std::string::npos) return false;
    // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
    for (const fs::path& part : path)
        if (part == "..") return false;
    return true;
}

void debugLog(vx::World& world, const std::string& line) {
    if (VLSave::shared(world).onDebug) world.log().log(line);
}

void debugWarning(vx::World& world, const std::string& line) {
    if (VLSave::shared(world).onDebug) world.log().warning(line);
}

bool writeAll(const fs::path& file, std::span<const uint8_t> data, std::string& error) {
    return vx::writeFileAtomically(file, {reinterpret_cast<const char*>(data.data()), data.size()}, &error);
}

}  // namespace

VLSave::Shared& VLSave::shared(vx::World& world) { return vx::runState<Shared>(world); }

std::string VLSave::createdirectories(vx::World& world, std::string_view category) {
    // Desktops have neither phone directory: the engine's data directory is the base there.
    const std::string computed = persistentDataPathInternal(world).value_or(world.platform().persistentDataPath());
    Shared& s = shared(world);
    // The folders are made once, before the base is stored. From then on cachedDir decides, so the
    // base stays the same even if a later probe would choose another. With base "/x", "banner"
    // gives "/x/vl_sys_media/bn".
    if (!s.cachedDir) {
        writeDir(world, computed);
        s.cachedDir = computed;
    }
    return *s.cachedDir + categorySuffix(category);
}

std::optional<std::string> VLSave::persistentDataPathInternal(vx::World& world) {
    if (world.platform().isEditor()) return world.platform().persistentDataPath();
    const std::string id = bundleIdentifier(world);
    if (auto external = GetPersistentDataPath(world, {"storage", "emulated", "0", "Android", "data", id, "files"});
        external && !external->empty())
        return external;
    return GetPersistentDataPath(world, {"data", "data", id, "files"});
}

// The list is built once and its order matters: the device directory comes first, then the
// engine's, unless both are the same path, as in the editor. The reference points into Shared, so
// it is good only as long as that list is kept.
const std::vector<std::string>& VLSave::persistentDataPaths(vx::World& world) {
    Shared& s = shared(world);
    if (!s._persistentDataPaths) {
        std::vector<std::string> paths;
        if (auto internal = persistentDataPathInternal(world); internal && !internal->empty()) paths.push_back(*internal);
        const std::string engineDir = world.platform().persistentDataPath();
        if (!engineDir.empty() && std::find(paths.begin(), paths.end(), engineDir) == paths.end())
            paths.push_back(engineDir);
        s._persistentDataPaths = std::move(paths);
    }
    return *s._persistentDataPaths;
}

// Errors go into ec and are not reported to the caller. The media folder has to come before its
// subfolders, because create_directory makes a single level.
void VLSave::writeDir(vx::World& world, const std::string& mydir) {
    std::error_code ec;
    debugLog(world, "VLSAVE " + mydir + "  trying to create folders");
    if (!fs::exists(mydir, ec)) {
        fs::create_directories(mydir, ec);
        debugLog(world, "VLSAVE " + mydir + "    did not exist!");
    }
    const std::string media = mydir + std::string(kMediaDir);
    fs::create_directory(media, ec);
    for (std::string_view sub : kSubdirectories) fs::create_directory(media + std::string(sub), ec);
    const fs::path marker = media + "/.nomedia";
    // Android's media scanner skips a folder that holds .nomedia, which keeps the cached pictures
    // out of the gallery; an empty file is enough.
    if (world.platform().runtimePlatform == vx::RuntimePlatform::Android && !fs::exists(marker, ec))
        std::ofstream(marker, std::ios::binary);
}

// Only the last component is created. Its parent has to exist already, so no directory tree is
// built on a machine that lacks the app's folder.
std::optional<std::string> VLSave::GetPersistentDataPath(vx::World& world, const std::vector<std::string>& components) {
    std::string path;
    for (const std::string& c : components) path += "/" + c;
    // The leading "/" is cut because joining an absolute path would replace deviceRoot: with root
    // "/tmp/p", "/data/data/id/files" is looked up as "/tmp/p/data/data/id/files". The component
    // list must not be empty, or substr throws.
    const fs::path onDevice = shared(world).deviceRoot / path.substr(1);
    std::error_code ec;
    if (!fs::is_directory(onDevice.parent_path(), ec)) return std::nullopt;
    if (!fs::exists(onDevice, ec)) {
        debugLog(world, "creating directory: " + onDevice.string());
        fs::create_directory(onDevice, ec);
        if (ec) {
            debugWarning(world, "persistent data path not writable: " + onDevice.string());
            return std::nullopt;
        }
    }
    if (!IsDirectoryWritable(world, onDevice.string())) {
        debugWarning(world, "persistent data path not writable: " + onDevice.string());
        return std::nullopt;
    }
    return onDevice.lexically_normal().string();
}

bool VLSave::IsDirectoryWritable(vx::World&, const std::string& path) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return false;
    // Not the engine's generator: a probe must not shift the seeded draws of the game.
    std::random_device fresh;
    const fs::path probe = fs::path(path) / ("probe-" + std::to_string(fresh()) + ".tmp");
    {
        std::ofstream out(probe, std::ios::binary);
        if (!out) return false;
    }
    // The block above has closed the file by now, since Windows refuses to remove an open one. A
    // probe that cannot be removed counts as not writable too.
    return fs::remove(probe, ec) && !ec;
}

bool VLSave::FileExists(const std::string& path, const std::string& relativePath) {
    std::error_code ec;
    return fs::is_directory(path, ec) && fs::is_regular_file(fs::path(path) / relativePath, ec);
}

// The first directory that holds the file wins, so a copy in an earlier directory hides one in a
// later directory.
std::optional<std::string> VLSave::GetPersistentFile(vx::World& world, const std::string& relativePath) {
    if (!staysInside(relativePath)) return std::nullopt;
    for (const std::string& candidate : persistentDataPaths(world))
        if (FileExists(candidate, relativePath)) return (fs::path(candidate) / relativePath).string();
    return std::nullopt;
}

bool VLSave::SaveData(vx::World& world, const std::string& relativePath, std::span<const uint8_t> data) {
    if (auto existing = GetPersistentFile(world, relativePath)) {
        std::string error;
        if (writeAll(*existing, data, error)) return true;
        debugWarning(world, "couldn't save data to: " + *existing);
        debugLog(world, error);
        std::error_code ec;
        // The old copy has to go before the directories are tried in turn: if the new data ended
        // up in a later one, GetPersistentFile would still find the old copy first.
        fs::remove(*existing, ec);
    }
    return SaveData(world, relativePath, data, 0);
}

// pathIndex is the first candidate to try; at or past the end of the list nothing is written and
// the result is false.
bool VLSave::SaveData(vx::World& world, const std::string& relativePath, std::span<const uint8_t> data, size_t pathIndex) {
    if (!staysInside(relativePath)) return false;
    const std::vector<std::string>& candidates = persistentDataPaths(world);
    for (size_t i = pathIndex; i < candidates.size(); ++i) {
        const fs::path file = fs::path(candidates[i]) / relativePath;
        std::string error;
        if (writeAll(file, data, error)) return true;
        // The write went through a temporary file, so the target holds either its old bytes or
        // nothing of ours: nothing partial is left behind to delete.
        debugWarning(world, "couldn't save data to: " + file.string());
        debugLog(world, error);
    }
    debugWarning(world, "couldn't save data to any persistent data path");
    return false;
}

std::optional<std::string> VLSave::cacheFile(const std::string& directory, std::string_view name) {
    const std::string safe = safeFileName(name);
    if (safe.empty()) return std::nullopt;
    return directory + "/" + safe;
}

// There is no world here to log to, so the reason for a failed write is dropped.
bool VLSave::writeCacheFile(const std::string& file, std::span<const uint8_t> data) {
    std::string error;
    return writeAll(file, data, error);
}

}  // namespace VorlaneWeb
