#pragma once
// Where downloaded pictures are cached on the device: one base directory, chosen once per run
// (the app's directory on shared storage, else the internal one, each proved writable by a
// probe file; on a desktop neither exists and the engine's persistent data directory is used),
// with one subdirectory per category, and a save operation that tries every candidate base.
//
// All operations are class-wide; their state is kept per app run (per World).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx {
class World;
}

namespace VorlaneWeb {

class VLSave {
public:
    struct Shared {
        std::optional<std::string> cachedDir;
        bool onDebug = false;
        std::optional<std::vector<std::string>> _persistentDataPaths;
        // Where "/storage/..." and "/data/..." are looked up: "/" on a device; tests give a
        // prepared folder to play a phone's storage.
        std::filesystem::path deviceRoot = "/";
    };
    static Shared& shared(vx::World& world);

    static std::string createdirectories(vx::World& world, std::string_view category);
    static std::optional<std::string> persistentDataPathInternal(vx::World& world);
    static const std::vector<std::string>& persistentDataPaths(vx::World& world);
    static void writeDir(vx::World& world, const std::string& mydir);
    static std::optional<std::string> GetPersistentDataPath(vx::World& world, const std::vector<std::string>& components);
    static bool IsDirectoryWritable(vx::World& world, const std::string& path);
    static bool FileExists(const std::string& path, const std::string& relativePath);
    static std::optional<std::string> GetPersistentFile(vx::World& world, const std::string& relativePath);
    static bool SaveData(vx::World& world, const std::string& relativePath, std::span<const uint8_t> data);
    static bool SaveData(vx::World& world, const std::string& relativePath, std::span<const uint8_t> data, size_t pathIndex);

    // The cache file for a name from a reply or URL inside `directory`, or none when the name
    // reduces to nothing usable (see safeFileName).
    static std::optional<std::string> cacheFile(const std::string& directory, std::string_view name);
    // Replaces `file` atomically (temporary file, flush, rename); false when it could not.
    static bool writeCacheFile(const std::string& file, std::span<const uint8_t> data);

    static constexpr std::string_view kMediaDir = "/vl_sys_media";
};

}  // namespace VorlaneWeb
