#pragma once
// The common part of the framework's picture dialogs (the quit menu and the social-network
// menu): one picture whose art shows the buttons, invisible touch areas over them, placed by
// the nine position flags and sized by the screen's physical diagonal. While a dialog is open it
// can freeze game time, make the 2D UI deaf (its input receivers switched off) and put a large
// invisible blocker in front of the camera so that touches reach no 3D object either.
//
// Touch areas are given in half-size units of the picture: a picture W x H pixels is laid out as
// W/2 x H/2, then drawn imageSize·P times that large (P fits the picture to the screen).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/gfx/Texture.h"
#include "promo/ScreenPlacement.h"

namespace vx {

class Camera;
class Gui;
class SceneObject;
class UiInputReceiver;

class PictureDialog : public Component, public ScreenPlacement {
public:
    TexturePtr imageBackground;
    float guiRatio = 0;
    float placingx = 0, placingy = 0;
    float sWidth = 0, sHeigth = 0;
    float imageSizeLandscape = 1, imageSizePortrait = 1;
    bool SimulatePhoneInEditor = true;
    float imageSize = 1;
    float myProportion = 1;
    float adX = 0, adY = 0;
    float imageSizeY = 0, imageSizeX = 0;
    int32_t gotoQuitLevel = 0;
    Ref<Camera> m_Camera;
    bool amActive = false;
    Ref<SceneObject> myContainer;
    float savedTimeScale = 0;
    bool rayban = false;
    float raybanDistance = 5;
    bool timeFreeze = true;
    bool setTimeFreeze = false;
    int32_t setToFront = 0;
    std::vector<Ref<UiInputReceiver>> grObjects;

    // The picture's rectangle on screen after the last layout.
    Rect pictureRect() const { return {adX, adY, imageSizeX * myProportion, imageSizeY * myProportion}; }
    // A touch area of the picture, in the picture's half-size units.
    Rect area(float x, float y, float width, float height) const;

protected:
    PictureDialog(int32_t depth, bool has200Class, std::string blockerName)
        : setToFront(depth), has200Class_(has200Class), blockerName_(std::move(blockerName)) {}

    // Sizes and places the picture for the current screen.
    void layout();
    // The blocker in front of the camera and the deaf UI; nothing when the blocker exists.
    void buildBlocker();
    // Game time back to its scale before freezing, the blocker gone, the UI listening again.
    void release();
    // Freezes game time (when asked for), keeping the scale it had.
    void freeze();
    // Turns the blocker to face the camera.
    void faceCamera();
    // An invisible button over the whole screen at the dialog's depth, drawn before the touch
    // areas: a touch beside them must not reach a button behind the dialog.
    void swallowTouches();
    void drawPicture(const TexturePtr& picture);
    // At the dialog's depth: the touch swallower, the picture, and the GUI colour made
    // transparent for the invisible touch areas drawn next.
    Gui& drawDialog(const TexturePtr& picture);

private:
    bool has200Class_;
    std::string blockerName_;
};

}  // namespace vx
