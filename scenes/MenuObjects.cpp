/*
 * Adds the menu's icons, dialogs and buttons to a game scene that already has its game component.
 * buildMenuObjects() runs in three steps: first the icon and the dialogs, then the rating prompt,
 * then the buttons on a canvas of their own. The game gets refs to the app icon and the social
 * group, and the buttons' component gets refs to both dialogs, so the dialogs have to exist before
 * the buttons.
 */
#include "scenes/MenuObjects.h"

#include <string>

#include "consent/ScreenBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRawImage.h"
#include "game/csVantorix.h"
#include "menus/quitMenu.h"
#include "promo/appSpot.h"
#include "promo/appSpotPreDownload.h"
#include "promo/shopSpot.h"
#include "promo/shopSpotPreDownload.h"
#include "promo/socialNetworks.h"
#include "promo/socialNetworksIcon.h"
#include "scenes/GameScene.h"
#include "scenes/GuiTapShield.h"
#include "scenes/MenuButtons.h"
#include "scenes/RatingDialogs.h"

namespace vx::scenes {

namespace {

using VorlaneConsent::addClick;
using VorlaneConsent::addImage;
using VorlaneConsent::pinnedNode;

TexturePtr pic(World& w, const char* name) { return generatedPicture(w, std::string("ui/") + name); }

// A button style that draws only its picture.
GuiStyle plainStyle() {
    // The background's alpha is zero, so no box is drawn behind the picture.
    GuiStyle style;
    style.backgroundColor = {0, 0, 0, 0};
    return style;
}

SceneObject& appIcon(World& w) {
    w.createObject("App Spot PreDownload").addComponent<appSpotPreDownload>();
    SceneObject& o = w.createObject(std::string(appSpot::kObjectName));
    auto& icon = o.addComponent<appSpot>();
    icon.LeftMiddle = true;
    icon.marginOverall = 4;
    icon.iconSize = 24;
    icon.myGuiStyle = plainStyle();
    icon.loadImage = pic(w, "loading_spinner");
    icon.backgroundTexture = pic(w, "spinner_back");
    icon.DeactivateOnFamilyApp = true;
    return o;
}

void shopIcon(World& w, SceneObject& buttons) {
    w.createObject("Shop Spot PreDownload").addComponent<shopSpotPreDownload>();
    SceneObject& button = pinnedNode(w, "Shop Button", buttons, {0.86f, 0.5f}, {190, 190});
    button.addComponent<UiRawImage>();
    // The title behind is itself one large GUI button; without the shield a tap on the shop would
    // also start a run.
    button.addComponent<GuiTapShield>();
    auto& shop = w.createObject(std::string(shopSpot::kObjectName)).addComponent<shopSpot>();
    shop.shopSpotButton = ref(button);
    shop.loadImage = pic(w, "loading_spinner");
    shop.backgroundTexture = pic(w, "spinner_back");
    shop.DeactivateOnFamilyApp = true;
    // The shop object is not a child of the button and can be gone before it, so the handler holds
    // a ref and tests it at the time of the tap.
    addClick(button, [s = ref(shop)] {
        if (s) s->click();
    });
}

// "Social Networks" holds the icon and the dialog, so that the game switches both with its
// cross-promotion and the rating prompt hides both.
socialNetworks& socialMenu(World& w, SceneObject*& group) {
    // Hands the group back through the parameter, because the caller needs the group for the game
    // and the dialog for the buttons.
    group = &w.createObject("Social Networks");
    auto& icon = w.createObject("Social Networks Icon", group).addComponent<socialNetworksIcon>();
    icon.facebookIcon = pic(w, "social_icon");
    icon.RightTop = true;
    icon.marginOverall = 4;
    icon.iconSize = 18;
    icon.myGuiStyle = plainStyle();
    icon.DeactivateOnFamilyApp = true;
    auto& dialog = w.createObject(std::string(socialNetworks::kObjectName), group).addComponent<socialNetworks>();
    dialog.imageBackground = pic(w, "social_menu");
    dialog.Middle = true;
    dialog.imageSizePortrait = 1.85f;
    dialog.imageSizeLandscape = 1.1f;
    dialog.rayban = true;
    return dialog;
}

quitMenu& quitDialog(World& w, int quitScene) {
    auto& quit = w.createObject(std::string(quitMenu::kObjectName)).addComponent<quitMenu>();
    quit.imageBackground = pic(w, "quit_menu");
    quit.imageBackgroundResume = pic(w, "resume");
    quit.Middle = true;
    quit.imageSizePortrait = 1.85f;
    quit.imageSizeLandscape = 1.1f;
    quit.rayban = true;
    quit.gotoQuitLevel = quitScene;
    return quit;
}

void menuButtons(World& w, csVantorix& game, quitMenu& quit, socialNetworks& social, const MenuOptions& options) {
    SceneObject& canvas = VorlaneConsent::screenCanvas(w, "Menu Buttons", 5);
    // Over the game's title, which the GUI draws.
    canvas.getComponent<vx::Canvas>()->overGui = true;
    SceneObject& buttons = VorlaneConsent::areaNode(w, "Buttons", canvas, {0, 0}, {1, 1});
    // Sits on the canvas and not on the node it switches, so that it keeps running while the
    // buttons are hidden and can show them again.
    auto& follow = canvas.addComponent<MenuButtons>();
    follow.game = ref(game);
    follow.buttons = ref(buttons);
    follow.quit = ref(quit);
    follow.social = ref(social);

    shopIcon(w, buttons);
    SceneObject& rate = pinnedNode(w, "Rate Button", buttons, {0.86f, 0.64f}, {150, 150});
    addImage(rate, pic(w, "rate_badge"));
    rate.addComponent<GuiTapShield>();
    buildRateItNow(w, &rate);
    // A negative index means there is no app list to open, and the button is not made at all.
    if (options.appListScene >= 0) {
        SceneObject& more = pinnedNode(w, "More Games Button", buttons, {0.12f, 0.64f}, {150, 150});
        addImage(more, pic(w, "more_games_icon"));
        more.addComponent<GuiTapShield>();
        // Copies the scene index, because the options belong to the build and are gone by the time
        // of a tap.
        addClick(more, [&w, scene = options.appListScene] { w.loadScene(scene); });
    }
}

}  // namespace

// The options are taken by value, so they last across the steps even when the caller passes a
// temporary. World and game are references and must outlive the build.
SceneBuild buildMenuObjects(World& world, csVantorix& game, MenuOptions options) {
    VorlaneConsent::ensureUiDispatcher(world);
    game.AdButtonSpotAndroid = ref(appIcon(world));
    SceneObject* socialGroup = nullptr;
    socialNetworks& social = socialMenu(world, socialGroup);
    // socialMenu() has set the group by now, so the ref is never made from the null it started
    // with.
    game.AdButtonSocialNetwork = ref(socialGroup);
    quitMenu& quit = quitDialog(world, options.quitScene);
    co_yield 1.0f / 3;
    buildRatingPrompt(world);
    co_yield 2.0f / 3;
    menuButtons(world, game, quit, social, options);
}

}  // namespace vx::scenes
