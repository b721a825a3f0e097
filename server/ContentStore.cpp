/*
 * Serves each app's JSON content, merged over a shared default, from a cache that follows the
 * files on disk. A request first brings the listing of app files up to date, then looks its id up
 * in one of the shards; an id without an entry gets the default. Content is read again when a
 * file's stamp differs or was recent, or when the default's version has moved. Locks nest in one
 * order, index, then shard, then default, and new code must keep to it.
 */
#include "server/ContentStore.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

namespace vx::server {
namespace {

constexpr std::string_view kDefaultApp = "default";

// A file's time stamp may stay the same across changes made within the file system's clock
// tick; a file changed less than this long before it was read counts as possibly changed.
constexpr std::int64_t kRecentNs = 1'000'000'000;

// File time stamps are the file system's, so they are compared with the real time, not with
// the server's clock.
std::int64_t realTimeNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

bool isPlainAppId(std::string_view appId) {
    // The id becomes a file name in appFile, so a slash is refused and the ban on a leading dot
    // rules out "..", which keeps the path inside the apps folder.
    if (appId.empty() || appId.size() > 200 || appId.front() == '.') return false;
    for (const char c : appId) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

ContentStore::ContentStore(std::filesystem::path folder, std::chrono::milliseconds recheck,
                           std::shared_ptr<const Clock> clock, std::size_t cacheLimit)
    : folder_(std::move(folder)),
      pictures_(folder_ / "pictures"),
      appsDir_((folder_ / "apps").string()),
      recheck_(recheck),
      clock_(clock ? std::move(clock) : systemClock()),
      cacheLimit_(cacheLimit) {}

ContentStore::Stamp ContentStore::stampOf(const std::string& file, bool directory) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || (directory ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))) {
        return Stamp{};
    }
    const std::int64_t timeNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    // A file changed 0.4 s ago is recent, one changed 2 s ago is not. A time stamp in the future
    // counts as recent too.
    return Stamp{timeNs, static_cast<std::int64_t>(info.st_size), true, timeNs + kRecentNs > realTimeNs()};
}

nlohmann::json ContentStore::readJson(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nlohmann::json::object();
    // Parsing without exceptions turns bad JSON into a discarded value, which is not an object, so
    // it ends in the warning below. A file that cannot be opened gives {} silently.
    nlohmann::json content = nlohmann::json::parse(in, nullptr, false);
    if (!content.is_object()) {
        std::fprintf(stderr, "vorlane-server: %s is not a JSON object; using {}\n", file.c_str());
        return nlohmann::json::object();
    }
    return content;
}

std::string ContentStore::appFile(std::string_view appId) const {
    std::string file = appsDir_;
    file += '/';
    file += appId;
    file += ".json";
    return file;
}

bool ContentStore::due(const SteadyTime& checkedAt, bool loaded, SteadyTime now) const {
    // With a recheck of 0 the same instant already counts as due; with 5 s, a file checked at 10 s
    // is due from 15 s on.
    return !loaded || now >= checkedAt + recheck_;
}

std::shared_ptr<const AppContent> ContentStore::forApp(std::string_view appId) {
    const SteadyTime now = clock_->now();
    std::uint64_t version = 0;
    if (!isPlainAppId(appId) || appId == kDefaultApp) return defaultContent(now, version);
    refreshIndex(now);
    Shard& shard = shards_[shardOf(appId)];
    {
        std::lock_guard lock(shard.mutex);
        // The shard stays locked while the app's file is read, so two requests do not parse it at
        // the same time and refreshIndex cannot drop the entry in use.
        if (Entry* entry = shard.apps.find(appId)) return appContent(*entry, appId, now);
    }
    return defaultContent(now, version);
}

std::shared_ptr<const AppContent> ContentStore::defaultContent(SteadyTime now, std::uint64_t& version) {
    std::lock_guard lock(defaultMutex_);
    if (due(default_.checkedAt, default_.content != nullptr, now)) {
        const std::string file = appFile(kDefaultApp);
        // The stamp is taken before the read: a change that lands between the two leaves the older
        // stamp here, so the next check sees a difference and reads again.
        const Stamp stamp = stampOf(file);
        if (!default_.content || !stamp.sameFile(default_.stamp) || stamp.recent) {
            auto content = std::make_shared<const AppContent>(readJson(file));
            // The version moves only when the parsed content differs, so a default file that was
            // merely touched does not make the apps merge again.
            if (!default_.content || *content != *default_.content) {
                default_.content = std::move(content);
                ++defaultVersion_;
            }
            default_.stamp = stamp;
        }
        default_.checkedAt = now;
    }
    version = defaultVersion_;
    return default_.content;
}

// Called with the entry's shard locked.
std::shared_ptr<const AppContent> ContentStore::appContent(Entry& entry, std::string_view appId, SteadyTime now) {
    if (!due(entry.checkedAt, entry.content != nullptr, now)) return entry.content;
    std::uint64_t version = 0;
    const auto defaults = defaultContent(now, version);
    const std::string file = appFile(appId);
    const Stamp stamp = stampOf(file);
    if (!stamp.exists) return defaults;  // removed since the folder was listed
    // The default's version is part of the test because the cached content has the default merged
    // in: an edit there must rebuild apps whose own files did not change.
    if (entry.content && stamp.sameFile(entry.stamp) && !stamp.recent && version == entry.defaultVersion) {
        entry.checkedAt = now;
        return entry.content;
    }
    auto content = std::make_shared<const AppContent>(*defaults, readJson(file));
    if (!entry.content) {
        // Past the cache's size an app is served from its files without being kept.
        if (cached_.load(std::memory_order_relaxed) >= cacheLimit_) return content;
        cached_.fetch_add(1, std::memory_order_relaxed);
    }
    entry = Entry{now, content, stamp, version};
    return content;
}

void ContentStore::refreshIndex(SteadyTime now) {
    const auto checkedAt = [this] {
        return SteadyTime(SteadyTime::duration(indexCheckedAt_.load(std::memory_order_acquire)));
    };
    if (indexListed_.load(std::memory_order_acquire) && !due(checkedAt(), true, now)) return;
    std::lock_guard lock(indexMutex_);
    if (indexListed_ && !due(checkedAt(), true, now)) return;
    const Stamp stamp = stampOf(appsDir_, true);
    if (!indexListed_ || !stamp.sameFile(indexStamp_) || stamp.recent) {
        std::array<std::vector<std::string>, kShards> ids;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(appsDir_, ec), end; !ec && it != end; it.increment(ec)) {
            std::string id = it->path().filename().string();
            if (!id.ends_with(".json")) continue;
            id.resize(id.size() - 5);
            if (isPlainAppId(id) && id != kDefaultApp) ids[shardOf(id)].push_back(std::move(id));
        }
        for (std::size_t at = 0; at < kShards; ++at) {
            std::lock_guard shardLock(shards_[at].mutex);
            for (const auto& gone : shards_[at].apps.assign(ids[at])) {
                // An entry not yet asked for, or served past the limit, holds no content and was
                // not counted in cached_, so only those with content are subtracted.
                if (gone.value.content) cached_.fetch_sub(1, std::memory_order_relaxed);
            }
        }
        indexStamp_ = stamp;
    }
    indexCheckedAt_.store(now.time_since_epoch().count(), std::memory_order_release);
    // Stored after the time, with release, so a thread that sees the listing as done in the
    // unlocked test above also reads a valid check time.
    indexListed_.store(true, std::memory_order_release);
}

std::optional<std::filesystem::path> ContentStore::picture(std::string_view relativePath) const {
    return resolvePicture(pictures_, relativePath);
}

}  // namespace vx::server
