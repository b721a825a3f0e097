// Lifecycle and the per-frame order of the main game component.
#include "game/csVantorix.h"

#include <variant>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/pool/Pool.h"
#include "engine/render/Camera.h"
#include "game/SmoothFollow.h"

namespace vx {

csVantorix::csVantorix() {
    // Room for 1024 runs here and, below, (1024 + 1) * 4 = 4100 phase marks.
    finishedRuns_.reserve(kReservedRuns);
    // One run more: the title, tutorial and first countdown before the first run.
    phaseHistory_.reserve((kReservedRuns + 1) * kPhasesPerRun);
    // The ad player answers here; whether an ad was seen does not matter to the retry.
    answer("VorlaneVideoAdFinished", [this](const MessageArg& arg) {
        // A message carrying anything but a bool counts as an unfinished ad.
        const bool* finished = std::get_if<bool>(&arg);
        VorlaneVideoAdFinished(finished && *finished);
    });
}

void csVantorix::awake() {
    readScreenSize();
    if (planeObject) waterPlane = ref(world().instantiate(planeObject));
    if (weatherObject) weatherSphere = ref(world().instantiate(weatherObject));
    findHudWidgets();
    readBests();
    accel = world().input().acceleration();
    enterPhase(GamePhase::Title);
}

void csVantorix::start() {
    swipeMove.clear();
    CreateCells();
}

void csVantorix::readScreenSize() {
    const Platform& platform = world().platform();
    const float w = static_cast<float>(platform.screenWidth), h = static_cast<float>(platform.screenHeight);
    // The stored size starts at 0 by 0, so the first call gets past this for a real screen; later
    // calls stop here until the size changes.
    if (w == sWidth && h == sHeigth) return;
    sWidth = w;
    sHeigth = h;
    GUIsF = {sHeigth / 1920.0f, sWidth / 1920.0f, 1};
}

void csVantorix::update() {
    // A resized window (or a rotated phone) lays the GUI and the swipe distances out anew.
    readScreenSize();
    UpdatePlayer();
    checkSwipe();
    // The runner and swipe updates above run even without an active runner. Clearing the flag here
    // makes the next run's first frame look up the camera targets again.
    if (!m_player || !m_player_stat) {
        CameraSetNew = false;
        return;
    }
    followRunnerWithCamera();
    UpdateCoins();
    UpdateMines();
    if (BonusMoreSpeed || BonusSlowSpeedDown || BonusUndestructable) UpdateBonus();
    if (!Enemies.empty()) UpdateEnemies();
    CreateNewCellsIfNeeded(false);
    barDisplay = m_coinsCollected;
    placeEnvironment();
    // Set only after the camera has been pointed at the runner, so the search through its children
    // is skipped on the following frames.
    CameraSetNew = true;
}

SmoothFollow* csVantorix::followCamera() {
    // The lookup repeats on each call while the reference is null, so a camera that appears later
    // is still picked up.
    if (!myCameraSmoothFollow)
        if (SceneObject* cam = mainCameraObject()) myCameraSmoothFollow = ref(cam->getComponent<SmoothFollow>());
    return myCameraSmoothFollow.get();
}

void csVantorix::followRunnerWithCamera() {
    SmoothFollow* follow = followCamera();
    if (!follow) return;
    // There is no early exit, so if several children match, the last one in the list becomes the
    // target.
    if (!CameraSetNew && m_player) {
        for (SceneObject* child : m_player->children()) {
            const std::string& n = child->name();
            if (n == "Cube") follow->targetCube = ref(child);
            if (n == "Ginger" || n == "stickman" || n == "character") follow->target = ref(child);
        }
    }
    follow->offPlay = false;
    follow->playSlideCamera = m_playerSlide;
}

// Points the camera at the track's first cell instead of a runner. It sets offPlay, which
// followRunnerWithCamera() clears again, and does nothing while the track is empty.
void csVantorix::aimCameraAtFirstCell() {
    SmoothFollow* follow = followCamera();
    if (!follow || m_cells.empty()) return;
    follow->target = m_cells.front()->CellModel;
    follow->targetCube = m_cells.front()->CellModel;
    follow->offPlay = true;
    follow->playSlideCamera = m_playerSlide;
}

void csVantorix::placeEnvironment() {
    SceneObject* cam = mainCameraObject();
    if (!cam) return;
    Vec3 c = cam->position();
    // Only x and z follow the camera. With the camera at (10, 5, 20) and the default height, the
    // water sits at (10.8, -50, 26) and the weather sphere at (10, 0, 20).
    if (waterPlane) waterPlane->setPosition({c.x + 0.8f, waterPlaneY, c.z + 6});
    if (weatherSphere) weatherSphere->setPosition({c.x, 0, c.z});
}

SceneObject* csVantorix::mainCameraObject() {
    Camera* cam = Camera::main(world());
    return cam ? &cam->object() : nullptr;
}

Pool* csVantorix::pool() {
    // Searches by name only until a pool is found. The result may be null, so callers have to
    // check it.
    if (!pool_)
        if (SceneObject* o = world().find("Pool")) pool_ = ref(o->getComponent<Pool>());
    return pool_.get();
}

}  // namespace vx
