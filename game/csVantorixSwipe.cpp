// Swipe recognition on the first touch. A recognised swipe is left in swipeMove for the
// next frame's runner update. Once a touch has swiped sideways it steers continuously, and a
// jump or slide of that touch needs the longer distance at its release.
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "game/csVantorix.h"

namespace vx {

void csVantorix::checkSwipe() {
    const Input& in = world().input();
    if (in.touchCount() == 0) return;
    const Touch& touch = in.getTouch(0);
    const Vec2 pos = touch.position;
    const float now = world().time().time();
    const float upDown = minSwipeDistanceUpDown * GUIsF.x;
    const float rightLeft = minSwipeDistanceRightLeft * GUIsF.y;
    const float upDownOnMove = minSwipeDistanceUpDownOnMove * GUIsF.x;

    switch (touch.phase) {
        case TouchPhase::Began:
            // Up and down are measured from startPos, sideways steps from startPosLeft and
            // startPosRight, and the release from startPosUpDown.
            startPos = startPosLeft = startPosRight = startPosUpDown = pos;
            startTime = now;
            swipeMode = "on";
            swipeMove.clear();
            break;
        case TouchPhase::Moved: {
            float e = now - startTime;
            float m = (pos - startPos).length();
            // applySideways turns these distances into the sideways shift.
            swipeDistLeft = (pos - startPosLeft).length();
            swipeDistRight = (pos - startPosRight).length();
            swipeMove.clear();
            bool inTime = e < maxSwipeTime;
            // The first sideways step must exceed rightLeft; after it, any movement to a side
            // counts.
            bool sideways = swipeMode == "leftright";
            // With upDown at 50, a touch from (100, 100) to (110, 160) has moved about 61, of
            // which 60 upwards, and gives "Up".
            if (inTime && m > upDown && pos.y - startPos.y > upDown && !sideways && allowGoUp) {
                swipeMove = "Up";
            } else if (inTime && m > upDown && pos.y - startPos.y < -upDown && !sideways && allowGoDown) {
                swipeMove = "Down";
            } else if (inTime && allowGoLeft &&
                       ((swipeDistLeft > rightLeft && pos.x - startPosLeft.x < -rightLeft) ||
                        (sideways && pos.x - startPosLeft.x < 0))) {
                swipeMove = "Left";
            } else if (inTime && allowGoRight &&
                       ((swipeDistRight > rightLeft && pos.x - startPosRight.x > rightLeft) ||
                        (sideways && pos.x - startPosRight.x > 0))) {
                swipeMove = "Right";
            }
            if (swipeMove == "Left" || swipeMove == "Right") {
                swipeMode = "leftright";
                // The next step is measured from here, so each one shifts the runner by the new
                // movement only.
                startPosLeft = startPosRight = pos;
                // With sWidth at 1000, more than 100 sideways restarts the vertical measure, so
                // slow drift during steering does not count as a jump or slide.
                if (std::fabs(pos.x - startPosUpDown.x) > sWidth / 10) startPosUpDown = pos;
            }
            break;
        }
        case TouchPhase::Ended:
            if (swipeMode == "leftright") {
                if (pos.y - startPosUpDown.y > upDownOnMove && allowGoUp) swipeMove = "Up";
                else if (pos.y - startPosUpDown.y < -upDownOnMove && allowGoDown) swipeMove = "Down";
            }
            // An empty mode lets the gyro steer again.
            swipeMode.clear();
            break;
        default: break;
    }
}

}  // namespace vx
