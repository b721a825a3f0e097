/*
 * Works out the user's language from the environment in two steps: messagesLocale picks one locale
 * string from the variables, and languageFromLocale splits that string and looks its language code
 * up in a table. Both share one test for the untranslated locales, so "C" is recognised the same
 * way in each. Chinese alone needs the region and modifier as well, to choose between its
 * variants.
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vx {

namespace {

// Indexed by the enumerator's number, so the order must match SystemLanguage exactly, and
// "Unknown" must stay last because systemLanguageName falls back on the final element.
constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech",
    "Danish", "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek",
    "Hebrew", "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian",
    "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian",
    "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese",
    "ChineseSimplified", "ChineseTraditional", "Unknown",
};

// One row of the lookup table. Several rows may share a language or a three-letter code; the
// search takes the first match.
struct LanguageCode {
    std::string_view iso1;  // ISO 639-1, as POSIX locales name languages
    std::string_view iso3;  // ISO 639-2/T
    SystemLanguage language;
};

using L = SystemLanguage;
// Old codes ("iw", "in") still appear in some systems' locales, so they map too.
constexpr LanguageCode kCodes[] = {
    {"af", "afr", L::Afrikaans},  {"ar", "ara", L::Arabic},      {"eu", "eus", L::Basque},
    {"be", "bel", L::Belarusian}, {"bg", "bul", L::Bulgarian},   {"ca", "cat", L::Catalan},
    {"zh", "zho", L::Chinese},    {"cs", "ces", L::Czech},       {"da", "dan", L::Danish},
    {"nl", "nld", L::Dutch},      {"en", "eng", L::English},     {"et", "est", L::Estonian},
    {"fo", "fao", L::Faroese},    {"fi", "fin", L::Finnish},     {"fr", "fra", L::French},
    {"de", "deu", L::German},     {"el", "ell", L::Greek},       {"he", "heb", L::Hebrew},
    {"iw", "heb", L::Hebrew},     {"hu", "hun", L::Hungarian},   {"is", "isl", L::Icelandic},
    {"id", "ind", L::Indonesian}, {"in", "ind", L::Indonesian},  {"it", "ita", L::Italian},
    {"ja", "jpn", L::Japanese},   {"ko", "kor", L::Korean},      {"lv", "lav", L::Latvian},
    {"lt", "lit", L::Lithuanian}, {"no", "nor", L::Norwegian},   {"nb", "nob", L::Norwegian},
    {"nn", "nno", L::Norwegian},  {"pl", "pol", L::Polish},      {"pt", "por", L::Portuguese},
    {"ro", "ron", L::Romanian},   {"ru", "rus", L::Russian},     {"sr", "srp", L::SerboCroatian},
    {"hr", "hrv", L::SerboCroatian}, {"bs", "bos", L::SerboCroatian}, {"sk", "slk", L::Slovak},
    {"sl", "slv", L::Slovenian},  {"es", "spa", L::Spanish},     {"sv", "swe", L::Swedish},
    {"th", "tha", L::Thai},       {"tr", "tur", L::Turkish},     {"uk", "ukr", L::Ukrainian},
    {"vi", "vie", L::Vietnamese}, {"hi", "hin", L::Unknown},
};

std::string lower(std::string_view s) {
    std::string out(s);
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool isUntranslated(std::string_view locale) {
    // Cuts the encoding and modifier off first, so "C.UTF-8" counts as "C". The comparison is
    // case-sensitive, so callers pass the locale before lowercasing it.
    std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    return base.empty() || base == "C" || base == "POSIX";
}

// The region part may carry a script too ("hant_tw"), so the tests look at its end and
// for the script anywhere in it.
SystemLanguage chineseVariant(std::string_view region, std::string_view modifier) {
    // A modifier without a region is enough to leave plain Chinese: "zh@hant" is Traditional, and
    // "zh" with another modifier is Simplified.
    if (region.empty() && modifier.empty()) return L::Chinese;
    const bool traditional = region.ends_with("tw") || region.ends_with("hk") || region.ends_with("mo") ||
                             region.find("hant") != std::string_view::npos || modifier == "hant";
    return traditional ? L::ChineseTraditional : L::ChineseSimplified;
}

}  // namespace

std::string_view systemLanguageName(SystemLanguage language) {
    auto index = static_cast<size_t>(language);
    // The cast to size_t makes a negative value huge, so one comparison rejects both ends of the
    // range.
    return index < kNames.size() ? kNames[index] : kNames.back();
}

// Splits the lowercased name at '@', '.' and the first '_' or '-'. "zh_Hant_TW.UTF-8" gives code
// "zh", region "hant_tw" and no modifier, hence ChineseTraditional with "zho".
LocaleLanguage languageFromLocale(std::string_view locale) {
    if (isUntranslated(locale)) return {L::English, "eng"};
    const std::string name = lower(locale);
    const size_t at = name.find('@');
    const std::string modifier = at == std::string::npos ? "" : name.substr(at + 1);
    // Either find may give npos, the largest size_t, so min picks whichever mark comes first, or
    // the whole name when there is neither.
    const std::string base = name.substr(0, std::min(at, name.find('.')));
    const size_t sep = base.find_first_of("_-");
    const std::string code = base.substr(0, sep);
    const std::string region = sep == std::string::npos ? "" : base.substr(sep + 1);

    for (const LanguageCode& c : kCodes) {
        // Accepts two-letter and three-letter codes alike, so "de" and "deu" both end as "deu".
        if (code != c.iso1 && code != c.iso3) continue;
        SystemLanguage language = c.language == L::Chinese ? chineseVariant(region, modifier) : c.language;
        return {language, std::string(c.iso3)};
    }
    // A three-letter code outside the table is passed on as it stands, while an unlisted
    // two-letter one has no known translation and yields an empty string.
    return {L::Unknown, code.size() == 3 ? code : ""};
}

std::string messagesLocale(const EnvLookup& env) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::optional<std::string> value = env(name);
        // A variable set to the empty string counts as unset, and the search moves on to the next
        // name.
        if (value && !value->empty()) {
            locale = *value;
            break;
        }
    }
    // Must come before LANGUAGE is read: with LC_ALL=C and LANGUAGE=de the result stays "C".
    if (isUntranslated(locale)) return locale;
    std::optional<std::string> list = env("LANGUAGE");
    if (!list) return locale;
    size_t start = 0;
    while (start <= list->size()) {
        size_t end = std::min(list->find(':', start), list->size());
        // Empty entries are skipped: for ":de:fr" the first pass finds start and end both 0, the
        // second takes "de" from 1 to 3. A list with no filled entry falls through to the locale.
        if (end > start) return list->substr(start, end - start);
        start = end + 1;
    }
    return locale;
}

}  // namespace vx
