#include "server/ContentStore.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

namespace vx::server {
namespace {

const std::string kDefaultApp = "default";

// Entries are kept per requested app id; past this many (ids without files included) the cache
// starts again, so made-up ids cannot grow it without end.
constexpr std::size_t kMaxCachedApps = 1024;

}  // namespace

bool isPlainAppId(std::string_view appId) {
    if (appId.empty() || appId.size() > 200 || appId.front() == '.') return false;
    for (const char c : appId) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

ContentStore::ContentStore(std::filesystem::path folder, std::chrono::milliseconds recheck)
    : folder_(std::move(folder)),
      pictures_(folder_ / "pictures"),
      appsPrefix_((folder_ / "apps").string() + "/"),
      recheck_(recheck) {}

// One stat() per file and request: this runs on the event loop for every request.
ContentStore::Stamp ContentStore::stampOf(const std::string& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return Stamp{};
    return Stamp{static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                 static_cast<std::int64_t>(info.st_size), true};
}

nlohmann::json ContentStore::readJson(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nlohmann::json::object();
    nlohmann::json content = nlohmann::json::parse(in, nullptr, false);
    if (!content.is_object()) {
        std::fprintf(stderr, "vorlane-server: %s is not a JSON object; using {}\n", file.c_str());
        return nlohmann::json::object();
    }
    return content;
}

std::string ContentStore::appFile(std::string_view appId) const {
    std::string file = appsPrefix_;
    file += appId;
    file += ".json";
    return file;
}

std::shared_ptr<const nlohmann::json> ContentStore::forApp(std::string_view appId) {
    const std::string key = isPlainAppId(appId) ? std::string(appId) : kDefaultApp;
    std::lock_guard lock(mutex_);
    // Room for this entry and the default it may share; map references stay valid on insertion.
    if (cache_.size() + 2 > kMaxCachedApps && !cache_.contains(key)) cache_.clear();
    return refreshed(key, std::chrono::steady_clock::now());
}

std::shared_ptr<const nlohmann::json> ContentStore::refreshed(const std::string& key,
                                                              std::chrono::steady_clock::time_point now) {
    Merged& entry = cache_[key];
    if (entry.content && now < entry.checkedAt + recheck_) return entry.content;
    const Stamp defaultStamp = stampOf(appFile(kDefaultApp));
    const Stamp appStamp = key == kDefaultApp ? Stamp{} : stampOf(appFile(key));
    if (!entry.content || entry.defaultStamp != defaultStamp || entry.appStamp != appStamp) {
        if (key != kDefaultApp && !appStamp.exists) {
            // An app without a file shares the default's parsed content.
            entry.content = refreshed(kDefaultApp, now);
        } else {
            nlohmann::json content = readJson(appFile(kDefaultApp));
            if (appStamp.exists) content.merge_patch(readJson(appFile(key)));
            entry.content = std::make_shared<const nlohmann::json>(std::move(content));
        }
        entry.defaultStamp = defaultStamp;
        entry.appStamp = appStamp;
    }
    entry.checkedAt = now;
    return entry.content;
}

std::optional<std::filesystem::path> ContentStore::picture(std::string_view relativePath) const {
    return resolvePicture(pictures_, relativePath);
}

}  // namespace vx::server
