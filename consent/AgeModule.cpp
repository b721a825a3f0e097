/*
 * Fills the year list once at start and shares its state with the cells through the run's
 * registered instance. awake registers the module and hides the play button; start makes the
 * cells, which CellYear::OnClick later walks to repaint them before it shows that button. Escape
 * quits the app from update.
 */
#include "consent/AgeModule.h"

#include "consent/CellYear.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScrollbar.h"
#include "engine/ui/UiText.h"
#include "shell/Calendar.h"
#include "shell/RunState.h"

namespace VorlaneAge {
namespace {

struct Shared {
    vx::Ref<AgeModule> instance;
};

}  // namespace

AgeModule* AgeModule::Instance(vx::World& world) { return vx::runState<Shared>(world).instance.get(); }

void AgeModule::awake() {
    vx::runState<Shared>(world()).instance = vx::ref(this);
    cells.clear();
    if (playButton) playButton->setActive(false);
}

void AgeModule::start() {
    _currentYear = vx::currentYear(world());
    vx::SceneObject* parent = content ? &content->object() : &object();
    for (int year = _currentYear; year >= kOldestYear; --year) {
        vx::SceneObject& cell = world().instantiate(cellYearTemplate, {}, {}, parent);
        cell.setName("YEAR " + std::to_string(year));
        // Reuses a CellYear the template already carries, so a cell doesn't get two.
        CellYear* cellYear = cell.getComponent<CellYear>();
        if (!cellYear) cellYear = &cell.addComponent<CellYear>();
        cellYear->year = year;
        cells.push_back(vx::ref(cellYear));
        if (cell.childCount() > 0)
            if (auto* label = cell.child(0)->getComponent<vx::UiText>()) label->text = std::to_string(year);
        // Overwritten on each pass, so it ends on the oldest year, 1901.
        lastCell = vx::ref(cell);
    }
    // The divisor equals the number of cells: for 2025 it is 125, which gives 0.8.
    if (scrollBarObject) scrollBarObject->setValue((1.0f / static_cast<float>(_currentYear - 1900)) * 100);
}

void AgeModule::update() {
    if (world().input().getKeyDown(vx::Key::Escape)) world().platform().quit();
}

}  // namespace VorlaneAge
