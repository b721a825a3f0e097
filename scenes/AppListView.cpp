/*
 * Keeps the grid in step with the icons held in GlobalVariables by polling: each update compares
 * the icon count with the one last built, and a difference throws the old cells away and lays out
 * the grid again.
 */
#include "scenes/AppListView.h"

#include <string>

#include "consent/ScreenBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "promo/appListLoadGame.h"
#include "shell/GlobalVariables.h"

namespace vx::scenes {

namespace {

constexpr int kColumns = 3;

// Without a global object the count is 0, so the view shows its note.
size_t iconsReady(World& world) {
    const GlobalVariables* global = GlobalVariables::find(world);
    return global ? global->appSpotsImgAndroid.size() : 0;
}

// "com.vorlane.skyrun" gives "SKYRUN"; a name without a dot is kept whole.
std::string shortName(const std::string& package) {
    std::string name = package.substr(package.rfind('.') == std::string::npos ? 0 : package.rfind('.') + 1);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

void AppListView::update() {
    // shown_ starts at the largest size_t, which no real count reaches, so the first update
    // rebuilds even with no icons and sets the note.
    if (iconsReady(world()) != shown_) rebuild();
}

void AppListView::rebuild() {
    SceneObject* parent = grid.get();
    // Leaves shown_ unchanged, so the next update tries again.
    if (!parent) return;
    for (SceneObject* child : parent->children()) world().destroy(child);
    const GlobalVariables* global = GlobalVariables::find(world());
    shown_ = iconsReady(world());
    size_t placed = 0;
    // Icons and packages are matched by index, so the loop stops at the shorter list.
    for (size_t i = 0; global && i < shown_ && i < global->appSpotlistArrayAndroid.size(); ++i) {
        const TexturePtr& icon = global->appSpotsImgAndroid[i];
        if (!icon) continue;
        // Position follows placed, not i, so a skipped icon leaves no gap. The fifth placed
        // (placed 4) lands in column 1, row 1: anchor x 1.5 / 3 = 0.5 and y 190 + 360 = 550.
        const float column = static_cast<float>(placed % kColumns), row = static_cast<float>(placed / kColumns);
        ++placed;
        SceneObject& cell = VorlaneConsent::pinnedNode(world(), global->appSpotlistArrayAndroid[i], *parent,
                                                       {(column + 0.5f) / kColumns, 0}, {300, 340});
        cell.getComponent<RectTransform>()->anchoredPosition = {0, 190 + row * 360};
        SceneObject& button = VorlaneConsent::pinnedNode(world(), "Icon", cell, {0.5f, 0.36f}, {230, 230});
        VorlaneConsent::addImage(button, icon).preserveAspect = true;
        auto& open = button.addComponent<appListLoadGame>();
        // The click holds a Ref and tests it, since the component may be gone by then.
        VorlaneConsent::addClick(button, [o = ref(open)] {
            if (o) o->onClick("");
        });
        SceneObject& label = VorlaneConsent::pinnedNode(world(), "Name", cell, {0.5f, 0.88f}, {300, 60});
        VorlaneConsent::addText(label, shortName(global->appSpotlistArrayAndroid[i]), 36, TextAnchor::MiddleCenter);
    }
    if (emptyNote) emptyNote->object().setActive(placed == 0);
}

}  // namespace vx::scenes
