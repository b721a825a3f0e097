// The bridge's GUI pass: background, version label, spinner, and the page with its close
// button and its two invisible click areas.
#include <algorithm>

#include "bridge/CallJavaBridge.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"
#include "shell/ScreenReport.h"

namespace VorlaneBridge {

void CallJavaBridge::onGui() {
    if (stopGUI) {
        reportPage(false);
        return;
    }
    vx::Gui& gui = world().gui();
    // The size is read afresh in each pass because drawVersionLabel may swap the two fields, and
    // the spinner and the page then work with the swapped values.
    screenWidth = world().platform().screenWidth;
    screenHeight = world().platform().screenHeight;
    gui.depth = 0;
    // Counted before drawSpinner looks at it: with a picture present, passes 1 to 10 still show
    // the spinner and the 11th shows the page.
    if (preAdImage) ++waitFrames;
    gui.drawTexture({0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)}, backgroundTexture);
    drawVersionLabel();
    if (drawSpinner()) {
        reportPage(false);
        return;
    }
    drawPage();
}

void CallJavaBridge::drawVersionLabel() {
    vx::Gui& gui = world().gui();
    const vx::Platform& p = world().platform();
    vx::GuiStyle style = gui.skin.label;
    // The smaller side decides: 1080 by 1920 gives 27 and 48, so the font size is 27.
    style.fontSize = std::min(25 * p.screenWidth / 1000, 25 * p.screenHeight / 1000);
    style.textColor = {0.3f, 0.3f, 0.3f, 1};
    style.wordWrap = false;
    const float font = static_cast<float>(style.fontSize);
    const std::string label = versionPatch + " " + VGPVersion;
    const vx::Affine2 saved = gui.matrix;
    if (portrait()) {
        if (screenHeight < screenWidth) std::swap(screenWidth, screenHeight);
        gui.label({0, static_cast<float>(screenHeight) - font - 1, 200, 20}, label, style);
    } else {
        if (screenWidth < screenHeight) std::swap(screenWidth, screenHeight);
        const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
        // Unturned, the label would lie below the screen, since its top is at h. The quarter turn
        // about the bottom right corner stands it along the right edge.
        gui.rotateAroundPivot(90, {w, h});
        gui.label({w - 7 * font, h, 200, 50}, label, style);
    }
    gui.matrix = saved;
}

// True means the page has to wait, also when there is no spinner image to draw. False is returned
// only with a picture present, which drawPage relies on when it reads preAdImage.
bool CallJavaBridge::drawSpinner() {
    if (preAdImage && (waitFrames > kFramesBeforePage || preadAlreadyShown)) return false;
    if (!loadingImage) return true;
    vx::Gui& gui = world().gui();
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    myProportion = std::min(h / static_cast<float>(loadingImage->height()), w / static_cast<float>(loadingImage->width()));
    const float now = world().time().realtimeSinceStartup();
    // The angle moves by 30 degrees at most once in 0.1 seconds, however often the GUI is drawn,
    // so a full turn takes 12 steps.
    if (now > savedTime) {
        rotAngle += 30;
        if (rotAngle >= 360) rotAngle = 0;
        savedTime = now + 0.1f;
    }
    // The spinner is a fifth of the size that would fit the screen: a 200 by 200 image on 1080 by
    // 1920 has the factor 5.4 and is drawn 216 wide.
    const float size = static_cast<float>(loadingImage->width()) * myProportion / 5;
    const float height = static_cast<float>(loadingImage->height()) * myProportion / 5;
    const vx::Affine2 saved = gui.matrix;
    gui.rotateAroundPivot(rotAngle, {w / 2, h / 2});
    gui.drawTexture({w / 2 - size / 2, h / 2 - height / 2, size, height}, loadingImage);
    gui.matrix = saved;
    return true;
}

void CallJavaBridge::drawPage() {
    preadAlreadyShown = true;
    savedTime = 0;
    if (StopShowingPread) {
        reportPage(false);
        return;
    }
    if (GDPRCanvas) GDPRCanvas->setActive(false);
    if (ageVerificationCanvas) ageVerificationCanvas->setActive(false);
    reportPage(true);

    vx::Gui& gui = world().gui();
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const float pw = static_cast<float>(preAdImage->width()), ph = static_cast<float>(preAdImage->height());
    const float p = myProportion = std::min(h / ph, w / pw);
    gui.drawTexture({0, 0, w, h}, preAdImage, vx::ScaleMode::ScaleToFit, false);

    vx::GuiStyle borderless = gui.skin.button;
    borderless.backgroundColor = {0, 0, 0, 0};
    gui.color = vx::Color::white();
    // The results are joined with |= so that each button is still called after an earlier one was
    // pressed; a short-circuiting || would leave the later ones out of that pass.
    bool goesOn = gui.button({w - 21 * p, p, 20 * p, 20 * p}, exitButton, borderless);
    bool clicked = false;
    gui.color = {1, 1, 1, 0};
    if (portrait()) {
        // This is the top edge of the centred picture. A 320 by 480 picture on 1080 by 1920 has p
        // = 3.375 and its top at 960 - 810 = 150. The redirect area then runs from 960 to about
        // 1551, and the continue area starts at 1554.
        calculatePosition = static_cast<float>(screenHeight / 2) - p * static_cast<float>(preAdImage->height() / 2);
        goesOn |= gui.button({w - 31 * p, p, 30 * p, 30 * p}, "HHHHHHHHHALO");
        clicked = gui.button({0, static_cast<float>(screenHeight / 2), w, calculatePosition - static_cast<float>(screenHeight / 2) + 415 * p},
                             "1 Button");
        goesOn |= gui.button({0, calculatePosition + 416 * p, w, h}, "2 Button");
    } else {
        // The redirect area starts at 25 p to stay clear of the close button, which ends at 21 p.
        clicked = gui.button({0, 25 * p, w, h / 2 - 25 * p}, "1 Button");
        goesOn |= gui.button({0, h / 2, w, h / 2}, "2 Button");
    }
    gui.color = vx::Color::white();
    // Both actions wait until the drawing is done, because continueAction can reach ageVerif,
    // which drops preAdImage.
    if (clicked) startTask(getRedirect(myRedirectURL, myPictureName));
    if (goesOn) continueAction();
}

// Only a change is reported, so calling this in every pass is fine. Closing names both screens
// because onApplicationPause may have changed prePostAd since the page was shown.
void CallJavaBridge::reportPage(bool onScreen) {
    if (onScreen == pageOnScreen_) return;
    pageOnScreen_ = onScreen;
    const char* screen = prePostAd == "postad" ? "postroll" : "preroll";
    vx::ScreenReport& report = vx::ScreenReport::of(world());
    if (onScreen) report.shown(screen);
    else {
        report.closed("preroll");
        report.closed("postroll");
    }
}

}  // namespace VorlaneBridge
