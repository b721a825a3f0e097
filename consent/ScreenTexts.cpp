/*
 * Answers the text questions of the age gate and the consent screens. rowFor turns language and
 * locale code into a row key, text looks up a column in that row, and the long texts are joined
 * from their parts around the company name passed in. A missing text comes back as nullopt, which
 * leaves the fallback to the caller.
 */
#include "consent/ScreenTexts.h"

#include "engine/core/World.h"
#include "engine/sdk/JavaBridge.h"
#include "shell/GlobalVariables.h"

namespace VorlaneConsent {

LocaleCode queryLocaleCode(vx::World& world) {
    try {
        // A Java exception ends here: it becomes the failure text and code stays unset, so callers
        // test code.
        return {vx::JavaBridge::of(world).defaultLocaleISO3Language(), {}};
    } catch (const vx::JavaException& e) {
        return {std::nullopt, e.what()};
    }
}

std::string bundleIdentifier(vx::World& world) {
    const vx::GlobalVariables* global = vx::GlobalVariables::find(world);
    return global ? global->global_app_build_id : std::string();
}

std::string companyName(std::string_view bundleId) {
    return std::string(bundleId.find("com.brightmoor") != std::string_view::npos ? kSisterCompany : kMakerCompany);
}

std::string privacyLink(std::string_view bundleId, const std::string& VLPrivacyLink, const std::string& BGPrivacyLink) {
    std::string link = BGPrivacyLink;
    // The checks run in order and the last match wins. An identifier with "com.dravo" gets the
    // maker's link; one that matches nothing, an empty one included, keeps the sister brand's.
    if (bundleId.find("com.dravo") != std::string_view::npos || bundleId.find("ch.dravo") != std::string_view::npos)
        link = VLPrivacyLink;
    if (bundleId.find("com.brightmoor") != std::string_view::npos) link = BGPrivacyLink;
    return link;
}

const vx::strings::LocalizedStrings& texts() { return vx::strings::LocalizedStrings::builtIn(); }

std::optional<std::string> text(std::string_view table, std::string_view column, std::string_view row) {
    return texts().text(table, column, row);
}

std::optional<std::string> consentStatement(std::string_view row, std::string_view company) {
    auto before = text("consentText", "statementBefore", row), after = text("consentText", "statementAfter", row);
    // One missing part drops the whole text, so no half sentence reaches the screen.
    if (!before || !after) return std::nullopt;
    return *before + std::string(company) + *after;
}

std::optional<std::string> consentPolicy(std::string_view row, std::string_view company) {
    auto first = text("consentText", "policyBefore", row), between = text("consentText", "policyBetween", row),
         last = text("consentText", "policyAfter", row);
    if (!first || !between || !last) return std::nullopt;
    return *first + std::string(company) + *between + std::string(company) + *last;
}

std::optional<std::string> withdrawQuestion(std::string_view row, std::string_view company) {
    auto before = text("withdrawText", "textBefore", row), after = text("withdrawText", "textAfter", row);
    if (!before || !after) return std::nullopt;
    return *before + std::string(company) + *after;
}

std::string rowFor(vx::SystemLanguage language, std::string_view languageISO) {
    // The locale code outranks the system language: Finnish with "hin" takes the Hindi row.
    if (languageISO == "hin") return std::string(vx::strings::kHindiRow);
    return vx::strings::rowKey(language);
}

}  // namespace VorlaneConsent
