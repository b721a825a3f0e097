#pragma once
// The content folder: "apps/<app id>.json" laid over "apps/default.json", and "pictures/".
// Files are re-read when they change on disk, so a test or an operator can edit an app's
// content (faults included) while the server runs; files are looked at again at most once per
// `recheck` (0: at every request). Which app ids have a file comes from a listing of "apps/",
// itself refreshed when the folder changes, so an id without a file costs no file access and no
// cache entry: made-up ids cannot evict anything. The content of up to `cacheLimit` apps is kept
// parsed, each holding only the sections its file changes (see AppContent); past that an app's
// content is read at each of its requests (it slows only those apps, never the cached ones).
// Thread-safe.
#include "server/AppContent.h"
#include "server/Clock.h"
#include "server/IdIndex.h"
#include "server/PicturePath.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vx::server {

class ContentStore {
public:
    static constexpr std::size_t kDefaultCacheLimit = 20'000;

    explicit ContentStore(std::filesystem::path folder,
                          std::chrono::milliseconds recheck = std::chrono::milliseconds(0),
                          std::shared_ptr<const Clock> clock = nullptr, std::size_t cacheLimit = kDefaultCacheLimit);

    // The app's content: its own file merged over the default (JSON merge patch), or the default
    // alone when the app has no file or its id is not a plain name (letters, digits, ".", "_", "-").
    std::shared_ptr<const AppContent> forApp(std::string_view appId);

    std::optional<std::filesystem::path> picture(std::string_view relativePath) const;

    const std::filesystem::path& folder() const { return folder_; }
    // Apps whose merged content is held (the default not counted).
    std::size_t cachedApps() const { return cached_.load(std::memory_order_relaxed); }

private:
    struct Stamp {
        std::int64_t timeNs = 0;
        std::int64_t size = 0;
        bool exists = false;
        // Changed so recently that a further change could keep the same time stamp: such a file
        // is read again at every recheck until it has been quiet for a while.
        bool recent = false;
        bool sameFile(const Stamp& other) const {
            return timeNs == other.timeNs && size == other.size && exists == other.exists;
        }
    };
    struct Entry {
        // What a request reads first, together.
        SteadyTime checkedAt;
        std::shared_ptr<const AppContent> content;  // null until first asked for
        Stamp stamp;
        std::uint64_t defaultVersion = 0;
    };
    struct Shard {
        std::mutex mutex;
        IdIndex<Entry> apps;  // every app with a file
    };
    static constexpr std::size_t kShards = 64;

    static Stamp stampOf(const std::string& file, bool directory = false);
    static nlohmann::json readJson(const std::string& file);
    std::string appFile(std::string_view appId) const;
    bool due(const SteadyTime& checkedAt, bool loaded, SteadyTime now) const;
    std::shared_ptr<const AppContent> defaultContent(SteadyTime now, std::uint64_t& version);
    std::shared_ptr<const AppContent> appContent(Entry& entry, std::string_view appId, SteadyTime now);
    void refreshIndex(SteadyTime now);
    static std::size_t shardOf(std::string_view appId) { return std::hash<std::string_view>{}(appId) % kShards; }

    std::filesystem::path folder_;
    std::filesystem::path pictures_;
    std::string appsDir_;  // "<folder>/apps"
    std::chrono::milliseconds recheck_;
    std::shared_ptr<const Clock> clock_;
    std::size_t cacheLimit_;
    std::atomic<std::size_t> cached_{0};

    std::mutex defaultMutex_;
    Entry default_;
    std::uint64_t defaultVersion_ = 0;

    std::mutex indexMutex_;
    Stamp indexStamp_;
    std::atomic<bool> indexListed_{false};
    std::atomic<SteadyTime::rep> indexCheckedAt_{0};

    std::array<Shard, kShards> shards_;
};

// True for an app id that may name a file in "apps/".
bool isPlainAppId(std::string_view appId);

}  // namespace vx::server
