#pragma once
// The content folder: "apps/<app id>.json" laid over "apps/default.json", and "pictures/".
// Files are re-read when they change on disk, so a test or an operator can edit an app's
// content (faults included) while the server runs; an app's files are looked at again at most
// once per `recheck` (0: at every request). Thread-safe.
#include "server/PicturePath.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vx::server {

class ContentStore {
public:
    explicit ContentStore(std::filesystem::path folder,
                          std::chrono::milliseconds recheck = std::chrono::milliseconds(0));

    // The app's content: its own file merged over the default (JSON merge patch), or the default
    // alone when the app has no file or its id is not a plain name (letters, digits, ".", "_", "-").
    std::shared_ptr<const nlohmann::json> forApp(std::string_view appId);

    std::optional<std::filesystem::path> picture(std::string_view relativePath) const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    struct Stamp {
        std::int64_t timeNs = 0;
        std::int64_t size = 0;
        bool exists = false;
        bool operator==(const Stamp&) const = default;
    };
    struct Merged {
        Stamp defaultStamp;
        Stamp appStamp;
        std::chrono::steady_clock::time_point checkedAt;
        std::shared_ptr<const nlohmann::json> content;
    };

    static Stamp stampOf(const std::string& file);
    static nlohmann::json readJson(const std::string& file);
    std::string appFile(std::string_view appId) const;
    std::shared_ptr<const nlohmann::json> refreshed(const std::string& key, std::chrono::steady_clock::time_point now);

    std::filesystem::path folder_;
    std::filesystem::path pictures_;
    std::string appsPrefix_;  // "<folder>/apps/"
    std::chrono::milliseconds recheck_;
    std::mutex mutex_;
    std::map<std::string, Merged, std::less<>> cache_;
};

// True for an app id that may name a file in "apps/".
bool isPlainAppId(std::string_view appId);

}  // namespace vx::server
