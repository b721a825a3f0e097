/*
 * Runs the consent screen from the choice of language to the confirmation. The language and
 * company are found in awake, and fillTexts turns them into label texts in start and after each
 * language step. The accepted flag is the shared state: accept flips it, showAccepted carries it
 * over to the controls, and confirm does nothing without it. Enabling the object clears the flag,
 * so each return to the screen needs a new acceptance.
 */
#include "consent/VLGDPR.h"

#include "consent/LanguageRound.h"
#include "consent/PlayButton.h"
#include "consent/ScreenTexts.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

namespace VorlaneGDPR {
namespace {

void setText(const vx::Ref<vx::UiText>& label, const std::optional<std::string>& text) {
    // With no translation the label keeps the text it already has.
    if (label && text) label->text = *text;
}

}  // namespace

void VLGDPR::awake() {
    mylanguage = world().platform().systemLanguage;
    VorlaneConsent::LocaleCode code = VorlaneConsent::queryLocaleCode(world());
    // If the query fails, languageISO keeps its earlier value, which is "eng" by default.
    if (code.code) languageISO = *code.code;
    else if (debugOn) world().log().log("Rating: No Language" + code.failure);
    if (debugOn) world().log().log("Rating: My Language " + languageISO);
    myName = VorlaneConsent::companyName(VorlaneConsent::bundleIdentifier(world()));
}

void VLGDPR::start() { fillTexts(); }

void VLGDPR::onEnable() {
    accepted = false;
    showAccepted();
}

void VLGDPR::fillTexts() {
    const std::string row = VorlaneConsent::rowFor(mylanguage, languageISO);
    setText(bubbleText, VorlaneConsent::consentStatement(row, myName));
    setText(AcceptButton, VorlaneConsent::text("consentLabels", "accept", row));
    setText(AcceptedButton, VorlaneConsent::text("consentLabels", "accepted", row));
    setText(OKButton, VorlaneConsent::text("consentLabels", "confirmation", row));
    setText(Policy, VorlaneConsent::consentPolicy(row, myName));
}

void VLGDPR::update() {
    if (!world().input().getKeyDown(vx::Key::Escape)) return;
    if (ageVerfication) ageVerfication->setActive(true);
    // When the gate itself is not on screen (its year was set by the app's settings), going
    // back would leave nothing to answer: the consent screen stays.
    if (ageVerfication && ageVerfication->activeInHierarchy()) object().setActive(false);
}

void VLGDPR::OnClick() {
    world().platform().openUrl(
        VorlaneConsent::privacyLink(VorlaneConsent::bundleIdentifier(world()), VLPrivacyLink, BGPrivacyLink));
}

void VLGDPR::accept() {
    accepted = !accepted;
    showAccepted();
}

void VLGDPR::showAccepted() {
    if (AcceptButton) AcceptButton->object().setActive(!accepted);
    if (AcceptedButton) AcceptedButton->object().setActive(accepted);
    if (confirmControl) confirmControl->interactable = accepted;
}

void VLGDPR::confirm() {
    // The flag is tested here as well, so a call that does not come through the disabled control
    // cannot confirm.
    if (!accepted) return;
    // The play button completes the age gate before the bridge is told to go on with the start-up.
    if (playButton) playButton->OnClickAfterGDPR();
    object().setActive(false);
    if (vx::SceneObject* bridge = world().find("PreAd")) bridge->sendMessage("ageVerif");
}

void VLGDPR::setLanguage(int) {
    // The argument is ignored. The next step follows from the current language and code, and both
    // are replaced together because rowFor reads the pair.
    VorlaneConsent::LanguageStep next = VorlaneConsent::nextConsentLanguage(mylanguage, languageISO);
    mylanguage = next.language;
    languageISO = next.languageISO;
    if (next.roundDone) world().log().log("Language rotation done");
    world().log().log("Language: " + std::string(vx::systemLanguageName(mylanguage)));
    fillTexts();
}

}  // namespace VorlaneGDPR
