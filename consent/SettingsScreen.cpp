/*
 * Builds the objects of the settings screen and connects its controls to the methods of
 * VLGDPRSettings. The root canvas and that component are made first, because the builders for the
 * background, the menu and the two panels store references to their objects in its fields. The
 * component later uses those references to switch panels and rewrite labels. The background and
 * the panels start inactive and wait for activateSettings, which the separate gear object calls.
 */
#include "consent/SettingsScreen.h"

#include "consent/GuiInputBlocker.h"
#include "consent/ScreenShownReport.h"
#include "consent/ScreenTexts.h"
#include "consent/SettingsButton.h"
#include "consent/VLGDPRSettings.h"
#include "consent/deactivateWithdraw.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace VorlaneConsent {
namespace {

using VorlaneGDPR::VLGDPRSettings;

// A panel of the screen: a bordered box centred on the canvas, hidden at first.
vx::SceneObject& panelNode(vx::World& world, const char* name, vx::SceneObject& root, vx::Vec2 size) {
    vx::SceneObject& panel = pinnedNode(world, name, root, {0.5f, 0.5f}, size);
    addImage(panel, nullptr, {0.35f, 0.5f, 0.9f, 1});
    // The inside covers 0.006 to 0.994 of the panel, so the outer colour remains as the border. On
    // the 900 by 640 menu that is 5.4 units at the left and right and 3.84 at the top and bottom.
    vx::SceneObject& inside = areaNode(world, "Inside", panel, {0.006f, 0.006f}, {0.994f, 0.994f});
    addImage(inside, nullptr, {0.07f, 0.1f, 0.22f, 1}).raycastTarget = false;
    // Callers add their controls after this, so those show only once the panel is activated.
    panel.setActive(false);
    return panel;
}

// The round close mark in a panel's top-right corner.
void closeButton(vx::World& world, vx::SceneObject& panel, const PictureSource& pictures, std::function<void()> onClick) {
    vx::SceneObject& close = pinnedNode(world, "Close", panel, {0.93f, 0.09f}, {96, 96});
    vx::TexturePtr mark = pictures("ui/button_close");
    // The tint has to be chosen before the texture is moved away on the next line. Without a
    // picture the mark is a plain red box instead of a white one.
    const vx::Color tint = mark ? vx::Color::white() : vx::Color{0.6f, 0.2f, 0.2f, 1};
    addImage(close, std::move(mark), tint);
    addClick(close, std::move(onClick));
}

// Runs `action` on the screen when it still exists.
std::function<void()> on(VLGDPRSettings& screen, void (VLGDPRSettings::*action)()) {
    // The reference is captured by value because the callback is kept by a button and runs long
    // after this call has returned.
    return [target = vx::ref(screen), action] {
        if (target) (target.get()->*action)();
    };
}

void buildMenu(vx::World& world, vx::SceneObject& root, VLGDPRSettings& screen, const PictureSource& pictures) {
    vx::SceneObject& menu = panelNode(world, "Menu", root, {900, 640});
    screen.Menu = vx::ref(menu);
    vx::SceneObject& icon = pinnedNode(world, "Icon", menu, {0.5f, 0.18f}, {120, 120});
    addImage(icon, pictures("ui/button_settings")).raycastTarget = false;

    vx::SceneObject& withdraw = pinnedNode(world, "Withdraw", menu, {0.5f, 0.5f}, {780, 140});
    // The English label stands until fillTexts copies the withdraw panel's title over it.
    screen.wdTitleMenu = vx::ref(addLabelledButton(world, withdraw, pictures("ui/button_blue"), "wdTitleMenu",
                                                   "WITHDRAW CONSENT?", 44, on(screen, &VLGDPRSettings::activateWithdrawPanel)));
    // The component switches off the object it sits on, so it belongs on the button and not on the
    // menu, which must stay usable for the privacy policy.
    withdraw.addComponent<vx::deactivateWithdraw>();

    vx::SceneObject& privacy = pinnedNode(world, "Privacy", menu, {0.5f, 0.78f}, {780, 140});
    screen.wdPrivacyPolicy = vx::ref(addLabelledButton(world, privacy, pictures("ui/button_grey"), "wdPrivacyPolicy",
                                                       "Privacy policy", 44, on(screen, &VLGDPRSettings::activatePrivacyPanel)));

    closeButton(world, menu, pictures, on(screen, &VLGDPRSettings::exit));
}

void buildWithdrawPanel(vx::World& world, vx::SceneObject& root, VLGDPRSettings& screen, const PictureSource& pictures) {
    vx::SceneObject& panel = panelNode(world, "withdrawPanel", root, {960, 1000});
    screen.withdrawPanel = vx::ref(panel);
    vx::SceneObject& title = areaNode(world, "wdTitle", panel, {0.05f, 0.03f}, {0.95f, 0.13f});
    screen.wdTitle = vx::ref(addText(title, "WITHDRAW CONSENT?", 54, vx::TextAnchor::MiddleCenter, {1, 0.9f, 0.55f, 1}));
    vx::SceneObject& text = areaNode(world, "wdText", panel, {0.06f, 0.15f}, {0.94f, 0.8f});
    // The question may come back empty, and the label then starts blank. This first text uses the
    // maker's name; fillTexts replaces it with one for the company found in awake.
    screen.wdText = vx::ref(addText(text, withdrawQuestion("English", kMakerCompany).value_or(""), 34,
                                    vx::TextAnchor::MiddleLeft));
    vx::SceneObject& yes = pinnedNode(world, "Yes", panel, {0.27f, 0.9f}, {380, 130});
    // This is the step that cannot be undone: OnClick deletes the stored keys and loads scene 0.
    screen.wdYes = vx::ref(addLabelledButton(world, yes, pictures("ui/button_grey"), "wdYes", "YES", 48,
                                             on(screen, &VLGDPRSettings::OnClick)));
    vx::SceneObject& no = pinnedNode(world, "No", panel, {0.73f, 0.9f}, {380, 130});
    // "No" goes back to the menu, as Back does on this panel.
    screen.wdNo = vx::ref(addLabelledButton(world, no, pictures("ui/button_green"), "wdNo", "NO", 48,
                                            on(screen, &VLGDPRSettings::backToMenu)));
}

void buildPrivacyPanel(vx::World& world, vx::SceneObject& root, VLGDPRSettings& screen, const PictureSource& pictures) {
    vx::SceneObject& panel = panelNode(world, "privacyPanel", root, {900, 560});
    screen.privacyPanel = vx::ref(panel);
    vx::SceneObject& shield = pinnedNode(world, "Shield", panel, {0.5f, 0.22f}, {130, 130});
    addImage(shield, pictures("ui/shield")).raycastTarget = false;
    vx::SceneObject& link = pinnedNode(world, "Open", panel, {0.5f, 0.62f}, {780, 140});
    // The label shows the link as it is when the screen is built. No reference to it is kept, so a
    // change of language leaves it alone.
    addLabelledButton(world, link, pictures("ui/button_blue"), "Link", screen.VLPrivacyLink, 34,
                      on(screen, &VLGDPRSettings::Leave));
    // Closing this panel leads back to the menu, while the menu's own mark closes the whole
    // screen.
    closeButton(world, panel, pictures, on(screen, &VLGDPRSettings::backToMenu));
}

VLGDPRSettings& buildSettingsObjects(vx::World& world, const PictureSource& pictures, std::function<bool()> menuOnScreen) {
    ensureUiDispatcher(world);
    vx::SceneObject& root = screenCanvas(world, kSettingsName, 70);
    auto& screen = root.addComponent<VLGDPRSettings>();

    vx::SceneObject& background = areaNode(world, "backgroundPanel", root, {0, 0}, {1, 1});
    addImage(background, nullptr, {0.01f, 0.02f, 0.06f, 0.82f});
    background.addComponent<GuiInputBlocker>();
    background.addComponent<ScreenShownReport>().screen = "settings";
    // The active state of this object also tells SettingsButton whether the screen is open, so
    // whatever opens or closes the screen has to switch it.
    background.setActive(false);
    screen.backgroundPanel = vx::ref(background);

    buildMenu(world, root, screen, pictures);
    buildWithdrawPanel(world, root, screen, pictures);
    buildPrivacyPanel(world, root, screen, pictures);

    auto& gear = world.createObject("Settings Button").addComponent<SettingsButton>();
    gear.settings = vx::ref(screen);
    gear.icon = pictures("ui/button_settings");
    gear.visible = std::move(menuOnScreen);
    return screen;
}

}  // namespace

VLGDPRSettings& buildSettingsScreen(vx::World& world, const PictureSource& pictures, std::function<bool()> menuOnScreen) {
    VLGDPRSettings* made = nullptr;
    // The result leaves the lambda through a pointer, and the locals are captured by reference.
    // Both rely on the build call running the lambda before it returns.
    world.build([&] { made = &buildSettingsObjects(world, pictures, std::move(menuOnScreen)); });
    return *made;
}

}  // namespace VorlaneConsent
