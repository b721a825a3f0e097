#pragma once
// Stored settings: int, float and string values by key, kept in one JSON file.
//
// A key holds one value of one type; reading it through another type's getter gives that
// getter's default, as when the key were absent. Setting a key replaces its value and type.
// A float that is not finite is never held: setting one removes the key. Changes live in
// memory until save() (or destruction with unsaved changes) writes the whole store atomically,
// so a crash leaves either the previous file or the new one.
//
// A damaged file loses nothing: a malformed entry is dropped alone (one warning naming it),
// and before a damaged file is first replaced its original is kept beside it as
// "<file>.corrupt". A file that exists but cannot be read (permissions, an I/O error) is never
// replaced: the store then lives in memory only, with one warning at start.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsFile.h"

namespace vx {

class Prefs {
public:
    using WarnSink = std::function<void(std::string_view)>;

    // Loads the store from `file`. A missing file starts an empty store. A file that is no
    // store at all, or cannot be read, starts an empty store with one warning through `warn`;
    // a store with malformed entries starts with the others, one warning per dropped entry.
    explicit Prefs(std::filesystem::path file, WarnSink warn = {});
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    // The stored value of any type, or nothing when the key is absent.
    std::optional<PrefsValue> value(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes the store to its file (after keeping a damaged original, see above). On failure
    // the previous file stays intact, a warning is given and false is returned; the changes
    // stay unsaved. A store whose file could not be read returns false at once.
    bool save();

    bool hasUnsavedChanges() const { return dirty_; }
    // How many times save() wrote the file.
    uint64_t saveCount() const { return saves_; }
    const std::filesystem::path& file() const { return file_; }
    // Where a damaged original is kept: "<file>.corrupt".
    std::filesystem::path corruptCopyFile() const;

private:
    template <typename T>
    const T* find(std::string_view key) const;
    void set(std::string_view key, PrefsValue value);
    void load();
    bool keepDamagedOriginal();
    void warn(std::string_view text) const;

    std::filesystem::path file_;
    WarnSink warn_;
    PrefsValues values_;
    bool dirty_ = false;
    uint64_t saves_ = 0;
    // The file existed but could not be read: it is never written.
    bool unreadable_ = false;
    // The text of a damaged file, until it is kept beside the file at the first save.
    std::optional<std::string> damagedOriginal_;
};

}  // namespace vx
