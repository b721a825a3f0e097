/*
 * Covers the path from environment variables to a language in three separate steps. messagesLocale
 * picks one locale name from the environment, languageFromLocale turns such a name into a
 * SystemLanguage and a three-letter code, and systemLanguageName gives an enumerator's name as
 * text. The tests feed each step literal inputs, so a failure points at one step and not at the
 * one before it. The environment is built from a map through fakeEnvironment.
 */
#include "engine/platform/SystemLanguage.h"

#include <gtest/gtest.h>

#include "tests/engine/platform/FakeEnvironment.h"

namespace vx {
namespace {

// The numbers are spot checks spread over the enumeration, so a shift shows up: one more
// enumerator between English (10) and SerboCroatian (31) would push the latter to 32.
TEST(SystemLanguage, ValuesAndNamesFollowTheEnumeration) {
    EXPECT_EQ(static_cast<int>(SystemLanguage::Afrikaans), 0);
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::SerboCroatian), 31);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Vietnamese), 39);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
    EXPECT_EQ(systemLanguageName(SystemLanguage::Afrikaans), "Afrikaans");
    EXPECT_EQ(systemLanguageName(SystemLanguage::Chinese), "Chinese");
    EXPECT_EQ(systemLanguageName(SystemLanguage::SerboCroatian), "SerboCroatian");
    EXPECT_EQ(systemLanguageName(SystemLanguage::Vietnamese), "Vietnamese");
    EXPECT_EQ(systemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
    EXPECT_EQ(systemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_EQ(systemLanguageName(SystemLanguage::Unknown), "Unknown");
}

TEST(SystemLanguage, LocaleNamesMapToLanguageAndThreeLetterCode) {
    struct Case {
        const char* locale;
        SystemLanguage language;
        const char* iso3;
    };
    using L = SystemLanguage;
    // The code and the language are judged separately: hi_IN has no enumerator but still yields
    // "hin", while xx_YY yields Unknown and an empty code. For Chinese the region or the script
    // decides, and a bare "zh" stays Chinese.
    const Case cases[] = {
        {"de_DE.UTF-8", L::German, "deu"},        {"en_US.UTF-8", L::English, "eng"},
        {"fr_CA", L::French, "fra"},              {"pt_BR.utf8", L::Portuguese, "por"},
        {"zh_CN.UTF-8", L::ChineseSimplified, "zho"}, {"zh_TW.Big5", L::ChineseTraditional, "zho"},
        {"zh_HK", L::ChineseTraditional, "zho"},  {"zh_Hant_SG", L::ChineseTraditional, "zho"},
        {"zh", L::Chinese, "zho"},                {"hi_IN.UTF-8", L::Unknown, "hin"},
        {"iw_IL", L::Hebrew, "heb"},              {"he_IL.UTF-8", L::Hebrew, "heb"},
        {"nb_NO.UTF-8", L::Norwegian, "nob"},     {"sr_RS@latin", L::SerboCroatian, "srp"},
        {"hr_HR", L::SerboCroatian, "hrv"},       {"ca_ES@valencia", L::Catalan, "cat"},
        {"eu_ES", L::Basque, "eus"},              {"fo_FO", L::Faroese, "fao"},
        {"vi_VN", L::Vietnamese, "vie"},          {"uk_UA.UTF-8", L::Ukrainian, "ukr"},
        {"EL_gr", L::Greek, "ell"},               {"ja", L::Japanese, "jpn"},
        {"C", L::English, "eng"},                 {"C.UTF-8", L::English, "eng"},
        {"POSIX", L::English, "eng"},             {"", L::English, "eng"},
        {"fil_PH", L::Unknown, "fil"},            {"xx_YY", L::Unknown, ""},
    };
    for (const Case& c : cases) {
        LocaleLanguage got = languageFromLocale(c.locale);
        EXPECT_EQ(got.language, c.language) << c.locale;
        EXPECT_EQ(got.iso3, c.iso3) << c.locale;
    }
}

// LC_ALL beats LC_MESSAGES, which beats LANG, and an empty value counts as unset. LANGUAGE can
// override the result, but not when it is "C.UTF-8" or empty. From ":hi_IN:en" the empty first
// entry is skipped, giving "hi_IN".
TEST(SystemLanguage, MessagesLocaleFollowsTheGettextOrder) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* locale;
    };
    const Case cases[] = {
        {{}, ""},
        {{{"LANG", "de_DE.UTF-8"}}, "de_DE.UTF-8"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, "fr_FR"},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "it_IT"}}, "it_IT"},
        {{{"LANG", "de_DE"}, {"LC_ALL", ""}}, "de_DE"},
        {{{"LANG", "de_DE"}, {"LANGUAGE", ":hi_IN:en"}}, "hi_IN"},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "hi_IN"}}, "C.UTF-8"},
        {{{"LANGUAGE", "hi_IN"}}, ""},
        {{{"LANG", "de_DE"}, {"LANGUAGE", ""}}, "de_DE"},
    };
    for (const Case& c : cases) EXPECT_EQ(messagesLocale(test::fakeEnvironment(c.env)), c.locale);
}

}  // namespace
}  // namespace vx
