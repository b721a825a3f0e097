#pragma once
// Every picture of our generated art, by resource name ("game/start_1" is written as
// game/start_1.png under the assets folder and loaded by that name). The art generator writes
// them all at build time; the gallery and tests paint them directly.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/pictures/Canvas.h"
#include "engine/render/Texture.h"

namespace vx::pictures {

struct Picture {
    std::string name;
    int width, height;
    std::function<void(Canvas&)> paint;
};

std::vector<Picture> hudPictures();    // game/: pages, countdown, death pictures, bars, HUD icons
std::vector<Picture> skyPictures();    // game/: sky, gradients, clouds, sun, moon, water
std::vector<Picture> shellPictures();  // ui/: banners, pages, icons and buttons of the framework
std::vector<Picture> chainPictures();  // ui/ and _VorlaneBasic/pp/: the start-up chain
std::vector<Picture> startScenePictures();  // ui/: logos, loading spinner, side decorations
std::vector<Picture> allPictures();

TexturePtr paint(const Picture& picture, TextEngine* text);

// A pre-roll (or post-roll) page promoting the app `package` ("com.vorlane.skyrun"), as the
// maker's server hands them out: portrait or landscape by the canvas's shape.
void promotionPage(Canvas& c, std::string_view package, bool postRoll);

}  // namespace vx::pictures
