#pragma once
// The language rounds of the screens' test operation setLanguage(): each call moves to the
// next language of a fixed round so that a tester can see every text table row in turn.
#include <string>

#include "engine/platform/SystemLanguage.h"

namespace VorlaneConsent {

struct LanguageStep {
    vx::SystemLanguage language;
    std::string languageISO;  // "hin" where the round shows the Hindi row
    bool roundDone = false;   // the round came back to its start
};

// The age question's round: English, Afrikaans, ... Arabic, Chinese; Unknown goes to English,
// Chinese stays and turns the locale code to "hin"; a language outside the round stays.
LanguageStep nextAgeTextLanguage(vx::SystemLanguage language, const std::string& languageISO);

// The consent screens' round: English, Afrikaans, ... Arabic, Chinese, Hindi (Finnish with
// "hin"), Finnish with "eng", Unknown (the round is done), English again.
LanguageStep nextConsentLanguage(vx::SystemLanguage language, const std::string& languageISO);

}  // namespace VorlaneConsent
