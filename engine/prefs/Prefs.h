#pragma once
// Stored settings: int, float and string values by key, kept in one JSON file.
//
// A key holds one value of one type; reading it through another type's getter gives that
// getter's default, as when the key were absent. Setting a key replaces its value and type.
// Changes live in memory until save() (or destruction with unsaved changes) writes the whole
// store atomically, so a crash leaves either the previous file or the new one.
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

    // Loads the store from `file`. A missing file starts an empty store; an unreadable or
    // corrupt one starts an empty store too, with one warning through `warn`.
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

    // Writes the store to its file. On failure the previous file stays intact, a warning
    // is given and false is returned; the changes stay unsaved.
    bool save();

    bool hasUnsavedChanges() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }

private:
    template <typename T>
    const T* find(std::string_view key) const;
    void set(std::string_view key, PrefsValue value);
    void load();
    void warn(std::string_view text) const;

    std::filesystem::path file_;
    WarnSink warn_;
    PrefsValues values_;
    bool dirty_ = false;
};

}  // namespace vx
