/*
 * Builds the app list screen: a canvas with a background and title, then an empty grid area and a
 * note, both handed to an AppListView that fills them in on its own updates. Two separate ways
 * lead back to homeScene: a labelled button on the canvas and an icon on an object outside it.
 */
#include "scenes/AppListScene.h"

#include <memory>
#include <string>

#include "consent/ScreenBuilder.h"
#include "consent/ScreenShownReport.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "promo/IconBackToMenu.h"
#include "promo/appListExit.h"
#include "scenes/AppListView.h"
#include "scenes/GameScene.h"

namespace vx::scenes {

void buildAppListScene(World& world, int homeScene) {
    using namespace VorlaneConsent;
    // A world that already has a UI system keeps it; a second one is not added.
    if (!world.system<UiSystem>()) world.addSystem(std::make_unique<UiSystem>());
    ensureUiDispatcher(world);
    auto ui = [&world](const char* name) { return generatedPicture(world, std::string("ui/") + name); };

    SceneObject& canvas = screenCanvas(world, "App List", 0);
    canvas.addComponent<ScreenShownReport>().screen = "appList";
    // The background covers the whole canvas, so it is taken out of touch handling and cannot
    // catch taps meant for the buttons.
    addImage(areaNode(world, "Background", canvas, {0, 0}, {1, 1}), ui("applist_background")).raycastTarget = false;
    addText(pinnedNode(world, "Title", canvas, {0.5f, 0.06f}, {1000, 120}), "MORE GAMES", 72, TextAnchor::MiddleCenter);

    SceneObject& grid = areaNode(world, "Apps", canvas, {0.05f, 0.12f}, {0.95f, 0.86f});
    auto& view = canvas.addComponent<AppListView>();
    view.grid = ref(grid);
    UiText& empty = addText(pinnedNode(world, "No Apps", canvas, {0.5f, 0.45f}, {900, 200}),
                            "The list of games is on its way.\nCheck your connection.", 44, TextAnchor::MiddleCenter);
    empty.wordWrap = true;
    view.emptyNote = ref(empty);

    SceneObject& exit = pinnedNode(world, "Exit", canvas, {0.5f, 0.93f}, {520, 130});
    // The click runs long after this function has returned, so homeScene is captured by value;
    // world must outlive the button.
    addLabelledButton(world, exit, ui("button_blue"), "Label", "BACK", 52, [&world, homeScene] { world.loadScene(homeScene); });
    exit.addComponent<appListExit>();

    auto& back = world.createObject("Back To Menu").addComponent<IconBackToMenu>();
    back.backtomenuTexture = ui("back_to_menu");
    back.HomeLevelNumber = homeScene;
    back.guiSkin.button.backgroundColor = {0, 0, 0, 0};
}

}  // namespace vx::scenes
