#pragma once
// Passes pointer input to the canvas on its object. Switching it off (setEnabled(false)) makes
// that canvas deaf: touches go through it to the canvases behind, as if it were not there.
// Dialogs that freeze the screen find every receiver and switch them off.
#include "engine/core/Component.h"

namespace vx {

class UiInputReceiver : public Component {};

}  // namespace vx
