/*
 * Handles a tap on a year: the choice is written to the prefs first, so it is kept even without an
 * age module, then the module's cells are repainted and the play button appears.
 */
#include "consent/CellYear.h"

#include "consent/AgeModule.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace VorlaneAge {
namespace {

// Keeps the target's own alpha; the alpha of rgb is ignored.
void tint(vx::Color& target, vx::Color rgb) { target = {rgb.r, rgb.g, rgb.b, target.a}; }

}  // namespace

void CellYear::awake() {
    image = vx::ref(object().getComponent<vx::UiImage>());
    text = vx::ref(object().getComponentInChildren<vx::UiText>(true));
}

void CellYear::OnClick() {
    vx::Prefs& prefs = world().prefs();
    prefs.setInt(kSelectionKey, year);
    prefs.save();
    AgeModule* module = AgeModule::Instance(world());
    if (!module) return;
    // Resets the whole list, this cell included, so its own marking has to come after the loop.
    for (const vx::Ref<CellYear>& cell : module->cells) {
        if (!cell) continue;
        if (cell->image) tint(cell->image->color, vx::Color::white());
        if (cell->text) tint(cell->text->color, {0, 0, 0, 1});
    }
    if (image) tint(image->color, {0, 0, 1, 1});
    if (text) tint(text->color, vx::Color::white());
    if (module->playButton) module->playButton->setActive(true);
}

}  // namespace VorlaneAge
