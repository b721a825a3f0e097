#pragma once
// The system language enumeration and how a POSIX locale maps onto it.
#include <string>
#include <string_view>

#include "engine/platform/Environment.h"

namespace vx {

enum class SystemLanguage {
    Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6,
    Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13,
    French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19,
    Indonesian = 20, Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25,
    Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31,
    Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36, Turkish = 37,
    Ukrainian = 38, Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
};

// "English", "ChineseSimplified", ...: the name the app query carries.
std::string_view systemLanguageName(SystemLanguage language);

struct LocaleLanguage {
    SystemLanguage language = SystemLanguage::Unknown;
    // ISO 639-2/T three-letter code ("deu", "hin"); empty when the language has none we know.
    std::string iso3;
};

// Maps a POSIX locale name such as "de_DE.UTF-8@euro", "zh_TW" or "pt" to its language.
// Chinese with the region TW, HK or MO (or the modifier "hant") is ChineseTraditional, with
// any other region ChineseSimplified, and without a region Chinese. "C", "POSIX" and the
// empty name mean the untranslated default, English. A language outside the enumeration
// (Hindi, for one) is Unknown but still gets its three-letter code.
LocaleLanguage languageFromLocale(std::string_view locale);

// The locale that chooses the language of messages, as gettext does: LC_ALL, LC_MESSAGES or
// LANG, the first one set; then the first entry of the LANGUAGE list, unless the locale is
// "C" or "POSIX" (or nothing is set), which gettext does not translate.
std::string messagesLocale(const EnvLookup& env);

}  // namespace vx
