/*
 * Keeps typed settings in a map that is read from the file once, at construction, and written back
 * whole by save. Loading sorts the file into missing, unreadable, damaged or good, and leaves
 * behind two marks that later govern saving: a flag that forbids writing, and the damaged text
 * that must be copied aside first. Setters and deletions touch only memory and set the dirty flag,
 * which the destructor checks to decide on a last save.
 */
#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/prefs/AtomicFile.h"

namespace vx {

namespace {

// Missing is kept apart from Failed because a missing file may be created by a later save, whereas
// a failed one must not be overwritten.
enum class ReadResult { Read, Missing, Failed };

// The whole file; on failure `reason` says why (the system's error text).
ReadResult readWholeFile(const std::filesystem::path& file, std::string& out, std::string& reason) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is not a directory, so the file cannot exist there
        // either.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        reason = std::strerror(errno);
        return ReadResult::Failed;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived; nothing is lost by trying again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = std::strerror(errno);
            ::close(fd);
            // `out` may already hold the first part of the file here, so callers must use it only
            // after Read.
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Read;
}

}  // namespace

Prefs::Prefs(std::filesystem::path file, WarnSink warn) : file_(std::move(file)), warn_(std::move(warn)) {
    // Runs after all members are initialised, so load can already warn and its marks are not reset
    // by their defaults.
    load();
}

Prefs::~Prefs() {
    // A store that was only read is not written back, so a damaged file stays in place until
    // something changes or save is called.
    if (dirty_) save();
}

std::filesystem::path Prefs::corruptCopyFile() const {
    std::filesystem::path copy = file_;
    copy += ".corrupt";
    return copy;
}

void Prefs::load() {
    std::string text;
    std::string reason;
    const ReadResult read = readWholeFile(file_, text, reason);
    if (read == ReadResult::Missing) return;
    if (read == ReadResult::Failed) {
        // Makes save refuse from now on, which keeps an empty store in memory from replacing
        // settings that may still be intact on disk.
        unreadable_ = true;
        warn("stored settings unreadable (" + reason + "): " + file_.string() +
             "; running on settings in memory, the file is left as it is");
        return;
    }
    std::optional<DecodedPrefs> decoded = decodePrefs(text);
    const std::string kept = "; the original is kept as " + corruptCopyFile().string() + " before the store is saved again";
    if (!decoded) {
        damagedOriginal_ = std::move(text);
        warn("stored settings damaged, starting empty: " + file_.string() + kept);
        return;
    }
    values_ = std::move(decoded->values);
    for (const DroppedPrefsEntry& entry : decoded->dropped)
        warn("stored setting \"" + entry.key + "\" dropped (" + entry.reason + "): " + file_.string() + kept);
    // One dropped entry is enough to keep the full original text, since the next save writes only
    // the surviving values.
    if (!decoded->dropped.empty()) damagedOriginal_ = std::move(text);
}

template <typename T>
const T* Prefs::find(std::string_view key) const {
    auto it = values_.find(key);
    // get_if gives null when the value has another type, which is how a getter comes to return its
    // default for a mismatch. The pointer leads into the map, so it must not be kept across a
    // change.
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int Prefs::getInt(std::string_view key, int defaultValue) const {
    const int* v = find<int>(key);
    return v ? *v : defaultValue;
}

float Prefs::getFloat(std::string_view key, float defaultValue) const {
    const float* v = find<float>(key);
    return v ? *v : defaultValue;
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void Prefs::set(std::string_view key, PrefsValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    // Set even when the new value equals the old one.
    dirty_ = true;
}

void Prefs::setInt(std::string_view key, int value) { set(key, value); }

// A NaN best could never be beaten, and JSON has no infinities.
void Prefs::setFloat(std::string_view key, float value) {
    // The fallback removes whatever the key held: after setInt("best", 5), setting a NaN float
    // leaves no "best" at all.
    if (std::isfinite(value)) set(key, value);
    else deleteKey(key);
}

void Prefs::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<PrefsValue> Prefs::value(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void Prefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key changes nothing and so does not call for a save.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Prefs::deleteAll() {
    values_.clear();
    dirty_ = true;
}

bool Prefs::save() {
    // Returns without a warning, because load has already given one. The changes stay marked as
    // unsaved.
    if (unreadable_) return false;
    // Must precede the write below, which destroys the damaged file's contents.
    if (!keepDamagedOriginal()) return false;
    const std::string text = encodePrefs(values_);
    std::string error;
    if (!writeFileAtomically(file_, text, &error)) {
        warn("stored settings not saved: " + error);
        return false;
    }
    // Cleared only after the write succeeded, so a failed save is tried again by the next call or
    // the destructor.
    dirty_ = false;
    ++saves_;
    return true;
}

// The damaged file is replaced only once its original is safe beside it.
bool Prefs::keepDamagedOriginal() {
    if (!damagedOriginal_) return true;
    std::string error;
    if (!writeFileAtomically(corruptCopyFile(), *damagedOriginal_, &error)) {
        warn("stored settings not saved, the damaged original could not be kept: " + error);
        return false;
    }
    // Dropped once copied, so later saves do not write the copy again, even if the store's own
    // write fails after this.
    damagedOriginal_.reset();
    return true;
}

void Prefs::warn(std::string_view text) const {
    // Calling an empty std::function throws, and the sink is empty by default.
    if (warn_) warn_(text);
}

}  // namespace vx
