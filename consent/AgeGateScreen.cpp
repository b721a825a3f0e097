/*
 * Builds the age gate's object tree and wires its parts together; what happens on a click is left
 * to the components the clicks are forwarded to. The year cells are not made here: AgeModule
 * receives a cell template and the column to hold the cells, along with the scroll bar and the
 * play button. Everything is made inside World::build, which holds awake back until these
 * references are set.
 */
#include "consent/AgeGateScreen.h"

#include "consent/AgeModule.h"
#include "consent/AgeText.h"
#include "consent/CellYear.h"
#include "consent/PlayButton.h"
#include "consent/PrivacyPolicyButton.h"
#include "consent/ScreenShownReport.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiScrollbar.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiVerticalLayout.h"

namespace VorlaneConsent {
namespace {

constexpr float kCellHeight = 112;
constexpr float kListWidth = 560;

vx::Prefab yearCellTemplate() {
    return vx::makePrefab("YEAR", [](vx::SceneObject& cell) {
        vx::World& world = cell.world();
        cell.addComponent<vx::RectTransform>().sizeDelta = {0, kCellHeight};
        addImage(cell, nullptr, vx::Color::white());
        auto& year = cell.addComponent<VorlaneAge::CellYear>();
        // The reference is tested at click time, so a click with no CellYear left behind it does
        // nothing.
        addClick(cell, [target = vx::ref(year)] {
            if (target) target->OnClick();
        });
        vx::SceneObject& label = areaNode(world, "Text", cell, {0, 0}, {1, 1});
        addText(label, "", 64, vx::TextAnchor::MiddleCenter, {0, 0, 0, 1});
    });
}

// The list of years: a viewport that clips and scrolls a column laid out top down.
vx::RectTransform& buildYearList(vx::World& world, vx::SceneObject& panel, VorlaneAge::AgeModule& module) {
    // Both horizontal anchors are 0.5, so the width comes from sizeDelta alone, while the height
    // follows the panel: 0.2 to 0.78 of a panel 2000 high is 1160, room for nine full rows of 112
    // plus spacing.
    vx::SceneObject& viewport = areaNode(world, "Year List", panel, {0.5f, 0.2f}, {0.5f, 0.78f});
    viewport.getComponent<vx::RectTransform>()->sizeDelta = {kListWidth, 0};
    addImage(viewport, nullptr, {0.82f, 0.85f, 0.92f, 1});
    auto& view = viewport.addComponent<vx::UiScrollView>();

    vx::SceneObject& column = world.createObject("Content", &viewport);
    auto& content = column.addComponent<vx::RectTransform>();
    // Anchors and pivot sit on the viewport's top edge, so the column grows downwards and its
    // first year stays at the top as cells are added.
    content.anchorMin = {0, 0};
    content.anchorMax = {1, 0};
    content.pivot = {0.5f, 0};
    content.sizeDelta = {0, 0};
    auto& layout = column.addComponent<vx::UiVerticalLayout>();
    // The height starts at 0 and follows the cells: ten of them need 10 * 112 + 9 * 6 + 16 = 1190.
    layout.fitHeight = true;
    layout.spacing = 6;
    layout.padding = {8, 8, 8, 8};
    view.content = vx::ref(content);

    // The bar is a sibling of the viewport with the same vertical span; as a child it would be
    // clipped, since it stands outside the list.
    vx::SceneObject& barObject = areaNode(world, "Year Scrollbar", panel, {0.5f, 0.2f}, {0.5f, 0.78f});
    auto* barRect = barObject.getComponent<vx::RectTransform>();
    barRect->sizeDelta = {44, 0};
    // Half the list is 280, so the bar's centre lies at 314. At 44 wide it begins at 292, which
    // leaves a gap of 12 beside the list.
    barRect->anchoredPosition = {kListWidth / 2 + 34, 0};
    addImage(barObject, nullptr, {0.2f, 0.24f, 0.36f, 1});
    auto& bar = barObject.addComponent<vx::UiScrollbar>();
    vx::SceneObject& handle = world.createObject("Handle", &barObject);
    bar.handleRect = vx::ref(handle.addComponent<vx::RectTransform>());
    addImage(handle, nullptr, {0.95f, 0.75f, 0.25f, 1});
    view.verticalScrollbar = vx::ref(bar);

    module.scrollBarObject = vx::ref(bar);
    return content;
}

AgeGateScreen buildAgeGateObjects(vx::World& world, const PictureSource& pictures) {
    AgeGateScreen screen;
    vx::SceneObject& canvas = screenCanvas(world, kAgeGateName, 50);
    screen.canvas = &canvas;

    vx::SceneObject& panel = areaNode(world, "Age Gate Panel", canvas, {0, 0}, {1, 1});
    screen.panel = &panel;
    addImage(panel, pictures("ui/start_background"), {1, 1, 1, 1});
    panel.addComponent<ScreenShownReport>().screen = "ageGate";
    auto& module = panel.addComponent<VorlaneAge::AgeModule>();
    screen.module = &module;

    vx::SceneObject& question = areaNode(world, "Question", panel, {0.06f, 0.03f}, {0.94f, 0.17f});
    addText(question, vx::AgeText::kEnglish, 60, vx::TextAnchor::MiddleCenter, {1, 0.9f, 0.55f, 1});
    question.addComponent<vx::AgeText>();

    // The call also sets the module's scrollBarObject, so the list and its bar reach the module
    // together.
    module.content = vx::ref(buildYearList(world, panel, module));
    module.cellYearTemplate = yearCellTemplate();

    vx::SceneObject& play = pinnedNode(world, "Play Button", panel, {0.5f, 0.875f}, {420, 158});
    addImage(play, pictures("ui/button_play"), {1, 1, 1, 1});
    auto& playButton = play.addComponent<VorlaneAge::PlayButton>();
    addClick(play, [target = vx::ref(playButton)] {
        if (target) target->OnClick();
    });
    module.playButton = vx::ref(play);
    screen.playButton = &playButton;

    vx::SceneObject& privacy = pinnedNode(world, "Privacy Policy", panel, {0.5f, 0.965f}, {600, 60});
    // The link has no picture behind it, so the text itself has to catch the touch.
    addText(privacy, "Privacy policy", 34, vx::TextAnchor::MiddleCenter, {0.7f, 0.78f, 1, 1}).raycastTarget = true;
    auto& link = privacy.addComponent<VorlaneAge::PrivacyPolicyButton>();
    addClick(privacy, [target = vx::ref(link)] {
        if (target) target->OnClick();
    });
    return screen;
}

}  // namespace

AgeGateScreen buildAgeGate(vx::World& world, const PictureSource& pictures) {
    AgeGateScreen screen;
    // The result is carried out through the outer variable. addPreAdObjects calls this from inside
    // its own build, so the two builds nest.
    world.build([&] { screen = buildAgeGateObjects(world, pictures); });
    return screen;
}

}  // namespace VorlaneConsent
