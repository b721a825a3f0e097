/*
 * Draws the picked icon as a GUI button that grows in after a load and then pulses. iconReady sets
 * appSpotShow and starts the grow-in; from then on each onGui pass recomputes the square with
 * placeImage, draws the picture and turns a tap into click(). The square in rectIconX, rectIconY
 * and rectIconSize is in quarter pixels while IconPulseON is set, so placeImage has to run before
 * pulseRect or the drawing uses it.
 */
#include "promo/appSpot.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"
#include "engine/sdk/Analytics.h"
#include "engine/time/Time.h"
#include "promo/appSpotPreDownload.h"
#include "web/ServerHosts.h"

namespace vx {

namespace {

// The part must not be empty: an empty one would be found again at the same place without end.
void eraseAll(std::string& text, std::string_view part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

// While pulsing, the icon is drawn under a quarter scale, so that the pulse moves in
// quarter-pixel steps.
constexpr float kPulseUnits = 4;

}  // namespace

void appSpot::awake() {
    const Platform& p = world().platform();
    sWidth = static_cast<float>(p.screenWidth);
    sHeigth = static_cast<float>(p.screenHeight);
    placingx = sWidth / 2;
    placingy = sHeigth / 2;
    dpi = p.dpi == 0 ? 300 : p.dpi;
    PromoSpot::awake();
}

const PromoPreDownload* appSpot::preDownload() const { return world().findObjectOfType<appSpotPreDownload>(); }

void appSpot::iconReady(const std::string& address) {
    // Stripping the server prefix and the extension leaves the bare picture name as the analytics
    // value; an address without that prefix keeps its own beginning.
    std::string app = address;
    eraseAll(app, VorlaneWeb::ServerHosts::of(world()).androidAdServer + "/android/ad/appspot/");
    eraseAll(app, ".png");
    if (auto* analytics = world().system<Analytics>()) analytics->logEvent("appspot", "appspot_click", app);
    placeImage();
    appSpotShow = true;
    IconGrowLoadON = true;
}

void appSpot::placeImage() {
    const Platform& p = world().platform();
    const float W = static_cast<float>(p.screenWidth), H = static_cast<float>(p.screenHeight);
    sWidth = W;
    sHeigth = H;
    dpi = p.dpi == 0 ? 300 : p.dpi;
    float L = iconSize;
    // Only the local copy is divided. iconSize itself must stay as configured, because this runs
    // in every GUI pass and the division would otherwise add up.
    if (!simulatesPhone(world(), SimulatePhoneInEditor)) L /= iconSizeDivisor(screenDiagonalMm(W, H, dpi));
    if (!tempImage || tempImage->width() <= 0 || tempImage->height() <= 0) {
        // Leaves the rectangle of the last successful layout in place and avoids dividing by a
        // zero picture size.
        trace("No Icon there - something wrong on the server?");
        return;
    }
    // The smaller ratio lets the whole picture fit the screen. A 256 x 256 icon on 1080 x 1920
    // gives min(7.5, 4.22) = 4.22, so an edge of L = 20 becomes about 84 pixels, or 337.5 units
    // once multiplied by kPulseUnits.
    myProportion = std::min(H / static_cast<float>(tempImage->height()), W / static_cast<float>(tempImage->width()));
    const Vec2 corner = placeCorner(*this, W, H, myProportion, L, L, MiddleRow::ShiftedByMargins);
    adX = corner.x;
    adY = corner.y;
    float E = L * myProportion;
    if (IconPulseON) {
        adX *= kPulseUnits;
        adY *= kPulseUnits;
        E *= kPulseUnits;
    }
    rectIcon = {adX, adY, E, E};
    rectIconSize = E;
    rectIconX = adX;
    rectIconY = adY;
}

// Moving the corner by half of what the edge loses keeps the centre still: iconGrow = 8 shifts it
// by 4 and shortens the edge by 8. A negative iconGrow enlarges the icon.
Rect appSpot::pulseRect() const {
    const float g = iconGrow;
    return {rectIconX + g / 2, rectIconY + g / 2, rectIconSize - g, rectIconSize - g};
}

// Takes at most one step per PulseChangeTime, however many GUI passes come in between. The
// direction turns only once the limit is reached or passed: with IconPulseSize = 2 and
// myProportion = 4.22 the limit is 8.44, so steps of 1 swing iconGrow between 9 and -9.
void appSpot::stepPulse(float now) {
    if (myPulseTime >= now) return;
    const float A = IconPulseSize * myProportion;
    if (iconGrow >= A) minusState = true;
    if (iconGrow <= -A) minusState = false;
    iconGrow += minusState ? -static_cast<float>(growPerFrame) : static_cast<float>(growPerFrame);
    myPulseTime = now + PulseChangeTime;
}

void appSpot::onGui() {
    Gui& gui = world().gui();
    if (appSpotShow) {
        gui.depth = setToFront;
        placeImage();
        const Affine2 kept = gui.matrix;
        if (IconGrowLoadON) {
            if (IconGrowLoad < rectIconSize) {
                // Centres the growing square on the final one. IconGrowLoad is in the same units
                // as rectIconSize, so at one pass per frame an edge of 337.5 takes just under a
                // second at 350 units per second.
                const float inset = (rectIconSize - IconGrowLoad) / 2;
                rectIcon = {rectIconX + inset, rectIconY + inset, IconGrowLoad, IconGrowLoad};
                IconGrowLoad += 350 * world().time().deltaTime();
            } else {
                rectIcon = pulseRect();
                // Back to zero so that the grow-in started by the next iconReady begins from
                // nothing.
                IconGrowLoad = 0;
                IconGrowLoadON = false;
            }
        } else if (IconPulseON) {
            rectIcon = pulseRect();
            stepPulse(world().time().realtimeSinceStartup());
        }
        // The grow-in uses the units of the rectangle: quarter pixels only while pulsing.
        if (IconPulseON) gui.scaleAroundPivot({1 / kPulseUnits, 1 / kPulseUnits}, {0, 0});
        myGuiStyle.normalBackground = tempImage;
        // The picture pulses and grows in; the touch area stays the icon's own square, so that a
        // tap that lasts longer than one pulse step is still a tap on the same button.
        GuiStyle touchArea = myGuiStyle;
        touchArea.normalBackground = nullptr;
        touchArea.backgroundColor = {0, 0, 0, 0};
        gui.drawTexture(rectIcon, myGuiStyle.normalBackground);
        if (gui.button({rectIconX, rectIconY, rectIconSize, rectIconSize}, "", touchArea)) click();
        // Undoes the quarter scale before the spinner and whatever else is drawn in this pass.
        if (IconPulseON) gui.matrix = kept;
    }
    // Outside the appSpotShow test, because the timer for the next pick has to run even while no
    // icon is showing.
    spinnerAndReload();
}

}  // namespace vx
