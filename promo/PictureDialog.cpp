/*
 * Computes where a picture goes on screen and holds back the game behind it. layout() has to run
 * before pictureRect() and area() are used, since both read the place and scale it stores.
 * freeze() and buildBlocker() record what they change (savedTimeScale, myContainer, grObjects),
 * and release() works from those records to undo it. drawDialog() leaves gui.color transparent for
 * the caller.
 */
#include "promo/PictureDialog.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/UiInputReceiver.h"

namespace vx {

Rect PictureDialog::area(float x, float y, float width, float height) const {
    const float k = myProportion * imageSize;
    return {adX + x * k, adY + y * k, width * k, height * k};
}

void PictureDialog::layout() {
    const Platform& platform = world().platform();
    const float W = static_cast<float>(platform.screenWidth), H = static_cast<float>(platform.screenHeight);
    sWidth = W;
    sHeigth = H;
    placingx = W / 2;
    placingy = H / 2;
    // Set afresh on each call, so the division below does not build up over repeated layouts.
    imageSize = W > H ? imageSizeLandscape : imageSizePortrait;
    if (!imageBackground || imageBackground->width() <= 0 || imageBackground->height() <= 0) return;
    const float pictureW = static_cast<float>(imageBackground->width());
    const float pictureH = static_cast<float>(imageBackground->height());
    // A 1000 x 500 picture on a 2000 x 1500 screen gives min(1500 / 500, 2000 / 1000) = 2; with
    // imageSize 1 the half sizes become 500 and 250, and pictureRect() is 1000 x 500.
    myProportion = std::min(H / pictureH, W / pictureW);
    if (!simulatesPhone(world(), SimulatePhoneInEditor))
        imageSize /= dialogSizeDivisor(screenDiagonalMm(world()), has200Class_);
    imageSizeY = imageSize * (pictureH * 0.5f);
    imageSizeX = imageSize * (pictureW * 0.5f);
    const Vec2 corner = placeCorner(*this, W, H, myProportion, imageSizeX, imageSizeY, MiddleRow::Centred);
    adX = corner.x;
    adY = corner.y;
}

void PictureDialog::buildBlocker() {
    // A call while the blocker stands must stop here: it would find the receivers already off and
    // fill grObjects with empty entries, leaving release() nothing to switch on.
    if (world().find(blockerName_)) return;
    Camera* camera = Camera::main(world());
    if (!camera) camera = world().findObjectOfType<Camera>();
    m_Camera = ref(camera);
    if (camera) {
        amActive = true;
        SceneObject& blocker = world().createObject(blockerName_);
        blocker.localScale = {1000, 1000, 0.1f};
        blocker.addComponent<BoxCollider>();
        const SceneObject& eye = camera->object();
        blocker.setPosition(eye.position() + eye.forward() * (camera->nearClipPlane + raybanDistance));
        myContainer = ref(blocker);
        faceCamera();
    }
    // Runs without a camera too: the receivers go off even when no blocker could be made.
    std::vector<UiInputReceiver*> receivers;
    world().findObjectsOfType(receivers);
    grObjects.clear();
    for (UiInputReceiver* r : receivers) {
        // A receiver that is already off stays off when the dialog closes.
        if (!r->enabled()) {
            grObjects.emplace_back();
            continue;
        }
        r->setEnabled(false);
        grObjects.push_back(ref(r));
    }
}

void PictureDialog::release() {
    Time& time = world().time();
    // 0 means freeze() has not stored a scale, so the current one is left alone.
    if (savedTimeScale > 0) time.timeScale = savedTimeScale;
    setTimeFreeze = false;
    amActive = false;
    if (!rayban) return;
    if (SceneObject* blocker = myContainer.get()) world().destroy(blocker);
    myContainer.reset();
    for (const Ref<UiInputReceiver>& r : grObjects)
        if (r) r->setEnabled(true);
    grObjects.clear();
}

void PictureDialog::freeze() {
    Time& time = world().time();
    // A scale already at 0 is not saved, so a repeated freeze() keeps the one release() has to
    // restore.
    if (time.timeScale <= 0) return;
    savedTimeScale = time.timeScale;
    if (setTimeFreeze) time.timeScale = 0;
}

void PictureDialog::faceCamera() {
    SceneObject* blocker = myContainer.get();
    Camera* camera = m_Camera.get();
    if (!blocker || !camera) return;
    const SceneObject& eye = camera->object();
    // Looking against the camera's view direction, not at its position, keeps the blocker parallel
    // to the screen.
    blocker->lookAt(blocker->position() - eye.forward(), eye.up());
}

void PictureDialog::swallowTouches() {
    Gui& gui = world().gui();
    const Color kept = gui.color;
    gui.color = {1, 1, 1, 0};
    gui.button({0, 0, static_cast<float>(gui.screenWidth()), static_cast<float>(gui.screenHeight())}, "");
    gui.color = kept;
}

void PictureDialog::drawPicture(const TexturePtr& picture) { world().gui().drawTexture(pictureRect(), picture); }

Gui& PictureDialog::drawDialog(const TexturePtr& picture) {
    Gui& gui = world().gui();
    gui.depth = setToFront;
    // The swallower puts gui.color back, so the picture is still drawn in the colour that was set
    // before.
    swallowTouches();
    drawPicture(picture);
    gui.color = {1, 1, 1, 0};
    return gui;
}

}  // namespace vx
