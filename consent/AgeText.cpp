/*
 * Puts the age question on the UiText of its own object. start settles the locale code first,
 * because showQuestion picks the row from it; setLanguage advances both language fields and shows
 * the question again.
 */
#include "consent/AgeText.h"

#include "consent/LanguageRound.h"
#include "consent/ScreenTexts.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiText.h"

namespace vx {

void AgeText::start() {
    VorlaneConsent::LocaleCode code = VorlaneConsent::queryLocaleCode(world());
    if (code.code) languageISO = *code.code;
    else if (debugOn) world().log().log("Error " + code.failure);
    showQuestion();
}

void AgeText::showQuestion() {
    // Asks the platform only while no language is set, so a choice made by setLanguage stands.
    if (mylanguage == SystemLanguage::Unknown) mylanguage = world().platform().systemLanguage;
    UiText* label = object().getComponent<UiText>();
    if (!label) return;
    if (auto question = VorlaneConsent::text("ageGate", "question", VorlaneConsent::rowFor(mylanguage, languageISO)))
        label->text = *question;
    // Without a row the label keeps its text; English steps in only when the label is empty.
    if (label->text.empty()) label->text = kEnglish;
}

void AgeText::setLanguage() {
    VorlaneConsent::LanguageStep next = VorlaneConsent::nextAgeTextLanguage(mylanguage, languageISO);
    mylanguage = next.language;
    languageISO = next.languageISO;
    showQuestion();
}

}  // namespace vx
