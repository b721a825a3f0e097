#pragma once
// What the age gate and the consent screens share: the device's language and locale code,
// the company line and privacy link by the app's brand, the built-in text tables and the
// language rounds of their test operations.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/strings/LocalizedStrings.h"
#include "engine/platform/SystemLanguage.h"

namespace vx {
class World;
}

namespace VorlaneConsent {

inline constexpr std::string_view kMakerCompany = "Vorlane GmbH";
inline constexpr std::string_view kSisterCompany = "Brightmoor Games AG";

// The locale's three-letter language code from the Java bridge, or the failure's text.
struct LocaleCode {
    std::optional<std::string> code;
    std::string failure;
};
LocaleCode queryLocaleCode(vx::World& world);

// The app's bundle identifier as the global object holds it ("" before it exists).
std::string bundleIdentifier(vx::World& world);
// "Brightmoor Games AG" for bundle identifiers holding "com.brightmoor", else "Vorlane GmbH".
std::string companyName(std::string_view bundleId);
// The sister brand's link, the maker's for "com.dravo" / "ch.dravo", and the sister brand's
// again for "com.brightmoor".
std::string privacyLink(std::string_view bundleId, const std::string& VLPrivacyLink, const std::string& BGPrivacyLink);

// The built-in text tables, parsed once.
const vx::strings::LocalizedStrings& texts();
// The text of a table's column in the row of `row`, or nothing without that row.
std::optional<std::string> text(std::string_view table, std::string_view column, std::string_view row);

// The long texts with the company line put in: the consent statement, the policy notice and
// the withdrawal question, or nothing without a row.
std::optional<std::string> consentStatement(std::string_view row, std::string_view company);
std::optional<std::string> consentPolicy(std::string_view row, std::string_view company);
std::optional<std::string> withdrawQuestion(std::string_view row, std::string_view company);

// The row a screen takes: the system language's, or Hindi's when the locale code is "hin".
std::string rowFor(vx::SystemLanguage language, std::string_view languageISO);

}  // namespace VorlaneConsent
