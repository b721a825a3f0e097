/*
 * Opens, switches and closes the settings screen. activateSettings finds other objects of the
 * scene by name, hides them and saves the banner flag; exit uses those saved references and that
 * value to bring them back, so the two calls belong together. Between them the panel methods keep
 * one of the menu, withdraw and privacy panels active. OnClick takes another way out: it wipes the
 * stored keys and loads scene 0 without calling exit.
 */
#include "consent/VLGDPRSettings.h"

#include "consent/BannerSuppression.h"
#include "consent/LanguageRound.h"
#include "consent/ScreenTexts.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiText.h"
#include "shell/GlobalVariables.h"

namespace VorlaneGDPR {
namespace {

void setActive(const vx::Ref<vx::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

bool isActive(const vx::Ref<vx::SceneObject>& object) { return object && object->activeInHierarchy(); }

// An object that is not found gives a null reference, which exit later passes over.
vx::Ref<vx::SceneObject> findAndHide(vx::World& world, std::string_view name) {
    vx::SceneObject* found = world.find(name);
    if (found) found->setActive(false);
    return vx::ref(found);
}

}  // namespace

void VLGDPRSettings::awake() {
    mylanguage = world().platform().systemLanguage;
    VorlaneConsent::LocaleCode code = VorlaneConsent::queryLocaleCode(world());
    if (code.code) languageISO = *code.code;
    else if (debugOn) world().log().log("VLGDPRSettings: No Language" + code.failure);
    if (debugOn) world().log().log("VLGDPRSettings: My Language " + languageISO);
    myName = VorlaneConsent::companyName(VorlaneConsent::bundleIdentifier(world()));
}

void VLGDPRSettings::activateSettings() {
    if (debugOn) world().log().log("VLGDPRSettings: activateSettings");
    shopspot = findAndHide(world(), "Shop Spot Android");
    appspot = findAndHide(world(), "App Spot Android");
    socialNetwork = findAndHide(world(), "Social Networks");
    myQuitMenu = findAndHide(world(), "Quit Menu");
    myVorlaneAdsManager = vx::ref(world().find("VorlaneAdsManager"));
    if (bool* flag = myVorlaneAdsManager ? dontShowBannerNow(*myVorlaneAdsManager) : nullptr) {
        // The old value has to be saved before it is overwritten, since exit writes it back.
        // Opening twice without an exit would save the overwritten value; SettingsButton prevents
        // this by not drawing while the background is active.
        mydontShowBannerNow = *flag;
        *flag = true;
    }
    // Texts are filled before anything is shown, so the menu appears in the current language.
    fillTexts();
    setActive(Menu, true);
    setActive(backgroundPanel, true);
}

void VLGDPRSettings::fillTexts() {
    const std::string row = VorlaneConsent::rowFor(mylanguage, languageISO);
    auto set = [&](const vx::Ref<vx::UiText>& label, std::optional<std::string> text) {
        if (label && text) label->text = *text;
    };
    set(wdTitle, VorlaneConsent::text("withdrawLabels", "title", row));
    set(wdText, VorlaneConsent::withdrawQuestion(row, myName));
    set(wdYes, VorlaneConsent::text("withdrawLabels", "yes", row));
    set(wdNo, VorlaneConsent::text("withdrawLabels", "no", row));
    set(wdPrivacyPolicy, VorlaneConsent::text("withdrawLabels", "privacyPolicy", row));
    // The menu button shares the panel's title, so this copy must follow the update of wdTitle.
    // With no translation it takes over the title's existing text.
    if (wdTitleMenu && wdTitle) wdTitleMenu->text = wdTitle->text;
}

void VLGDPRSettings::activatePrivacyPanel() {
    setActive(withdrawPanel, false);
    setActive(Menu, false);
    setActive(privacyPanel, true);
}

void VLGDPRSettings::activateWithdrawPanel() {
    setActive(withdrawPanel, true);
    setActive(Menu, false);
    setActive(privacyPanel, false);
}

void VLGDPRSettings::exit() {
    for (const vx::Ref<vx::SceneObject>* found : {&appspot, &shopspot, &socialNetwork, &myQuitMenu}) setActive(*found, true);
    if (bool* flag = myVorlaneAdsManager ? dontShowBannerNow(*myVorlaneAdsManager) : nullptr) *flag = mydontShowBannerNow;
    setActive(withdrawPanel, false);
    setActive(privacyPanel, false);
    setActive(Menu, false);
    setActive(backgroundPanel, false);
}

void VLGDPRSettings::Leave() {
    // Closing first restores the hidden objects and the banner flag before the link takes the user
    // out of the app.
    exit();
    world().platform().openUrl(
        VorlaneConsent::privacyLink(VorlaneConsent::bundleIdentifier(world()), VLPrivacyLink, BGPrivacyLink));
}

void VLGDPRSettings::update() {
    if (!world().input().getKeyDown(vx::Key::Escape)) return;
    // Back goes one level up: from the menu it closes the screen, from a panel it returns to the
    // menu. With the screen closed none of the three is active and the key has no effect here.
    if (isActive(Menu)) exit();
    else if (isActive(withdrawPanel) || isActive(privacyPanel)) backToMenu();
}

void VLGDPRSettings::backToMenu() {
    setActive(withdrawPanel, false);
    setActive(privacyPanel, false);
    setActive(Menu, true);
}

void VLGDPRSettings::OnClick() {
    vx::World& w = world();
    // These objects are moved into the active scene so that loading scene 0 removes them with it
    // instead of carrying their state over. Names that are not found are skipped.
    for (const char* name : {"VorlaneAdsManager", "VorlaneVideoAds", vx::GlobalVariables::kObjectName.data()})
        if (vx::SceneObject* kept = w.find(name)) w.moveToActiveScene(*kept);
    vx::Prefs& prefs = w.prefs();
    for (const char* key : kWithdrawnKeys) prefs.deleteKey(key);
    // The deletion is saved before the scene loads, so the start scene finds the keys gone and the
    // age gate asks again.
    prefs.save();
    w.loadScene(0);
}

void VLGDPRSettings::setLanguage(int) {
    VorlaneConsent::LanguageStep next = VorlaneConsent::nextConsentLanguage(mylanguage, languageISO);
    mylanguage = next.language;
    languageISO = next.languageISO;
    if (next.roundDone) world().log().log("Language rotation done");
    world().log().log("Language: " + std::string(vx::systemLanguageName(mylanguage)));
    fillTexts();
}

}  // namespace VorlaneGDPR
