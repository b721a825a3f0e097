#include "consent/deactivateWithdraw.h"

#include "engine/core/World.h"
#include "shell/Calendar.h"
#include "shell/GlobalVariables.h"

namespace vx {

void deactivateWithdraw::start() {
    // Without the global object the age is unknown, which hides the control too.
    const GlobalVariables* global = GlobalVariables::find(world());
    const int y = global ? global->ageVerifYear : 0;
    if (!(y > 15 && currentYear(world()) - y > 15)) object().setActive(false);
}

}  // namespace vx
