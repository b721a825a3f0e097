#include "consent/LanguageRound.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace VorlaneConsent {
namespace {

using L = vx::SystemLanguage;

// The part both rounds share, from English to Hungarian.
constexpr std::array kRound = {
    L::English, L::Afrikaans, L::Belarusian, L::Bulgarian, L::Czech,    L::Danish,     L::Dutch,
    L::Estonian, L::Greek,    L::Hebrew,     L::Korean,    L::Lithuanian, L::Norwegian, L::Slovak,
    L::Ukrainian, L::German,  L::Italian,    L::Spanish,   L::French,   L::Russian,    L::Vietnamese,
    L::Turkish,  L::Thai,     L::Swedish,    L::Romanian,  L::Portuguese, L::Polish,   L::Japanese,
    L::Indonesian, L::Hungarian,
};

// The language after `language` in kRound followed by `tail`, or nothing when it is in neither.
template <size_t N>
std::optional<L> after(L language, const std::array<L, N>& tail) {
    std::vector<L> round(kRound.begin(), kRound.end());
    round.insert(round.end(), tail.begin(), tail.end());
    auto it = std::find(round.begin(), round.end(), language);
    if (it == round.end() || it + 1 == round.end()) return std::nullopt;
    return *(it + 1);
}

}  // namespace

LanguageStep nextAgeTextLanguage(L language, const std::string& languageISO) {
    if (language == L::Unknown) return {L::English, languageISO};
    if (language == L::Chinese) return {L::Chinese, "hin"};
    constexpr std::array kTail = {L::Finnish, L::Arabic, L::Chinese};
    if (auto next = after(language, kTail)) return {*next, languageISO};
    return {language, languageISO};
}

LanguageStep nextConsentLanguage(L language, const std::string& languageISO) {
    // After Chinese the round shows Hindi (as Finnish with the locale code "hin"), then
    // Finnish itself, then Unknown, and starts again.
    if (language == L::Chinese) return {L::Finnish, "hin"};
    if (language == L::Finnish) return languageISO == "hin" ? LanguageStep{L::Finnish, "eng"} : LanguageStep{L::Unknown, "eng", true};
    if (language == L::Unknown) return {L::English, languageISO};
    constexpr std::array kTail = {L::Arabic, L::Chinese};
    if (auto next = after(language, kTail)) return {*next, languageISO};
    return {language, languageISO};
}

}  // namespace VorlaneConsent
