#include "engine/prefs/Prefs.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/prefs/AtomicFile.h"

namespace vx {

Prefs::Prefs(std::filesystem::path file, WarnSink warn) : file_(std::move(file)), warn_(std::move(warn)) {
    load();
}

Prefs::~Prefs() {
    if (dirty_) save();
}

void Prefs::load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    std::optional<PrefsValues> values;
    if (in && !in.bad()) values = decodePrefs(text.str());
    if (!values) {
        warn("stored settings unreadable, starting empty: " + file_.string());
        return;
    }
    values_ = std::move(*values);
}

template <typename T>
const T* Prefs::find(std::string_view key) const {
    auto it = values_.find(key);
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
    dirty_ = true;
}

void Prefs::setInt(std::string_view key, int value) { set(key, value); }
void Prefs::setFloat(std::string_view key, float value) { set(key, value); }
void Prefs::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<PrefsValue> Prefs::value(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void Prefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Prefs::deleteAll() {
    values_.clear();
    dirty_ = true;
}

bool Prefs::save() {
    const std::string text = encodePrefs(values_);
    std::string error;
    if (!writeFileAtomically(file_, text, &error)) {
        warn("stored settings not saved: " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

void Prefs::warn(std::string_view text) const {
    if (warn_) warn_(text);
}

}  // namespace vx
