/*
 * Turns a click on a star into colours, a choice of button and the stored count that the rating
 * dialogs read.
 */
#include "menus/VLStars.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiImage.h"
#include "menus/RatingKeys.h"

namespace vx {

void VLStars::click(int star) {
    // Other indexes change nothing. click(2) whitens images 0 to 2, shows the OK button and stores
    // 3.
    if (star < 0 || star > 4) return;
    const Color chosen = Color::white();
    const Color unchosen{1, 0, 0, 55.0f / 255.0f};
    for (int i = 0; i < 5; ++i)
        if (UiImage* image = starImages[static_cast<size_t>(i)].get()) image->color = i <= star ? chosen : unchosen;
    const bool five = star == 4;
    if (SceneObject* rate = buttonRate.get()) rate->setActive(five);
    if (SceneObject* ok = buttonOK.get()) ok->setActive(!five);
    world().prefs().setInt(rating::kStars, star + 1);
    world().prefs().save();
}

}  // namespace vx
