/*
 * Joins separate picture lists into one vector, and paints a single picture onto a fresh
 * transparent texture named after the last part of its path.
 */
#include "assets/pictures/PictureSet.h"

#include <memory>

namespace vx::pictures {

std::vector<Picture> allPictures() {
    std::vector<Picture> all = hudPictures();
    for (auto* group : {&skyPictures, &shellPictures, &startScenePictures, &chainPictures})
        for (Picture& p : group()) all.push_back(std::move(p));
    return all;
}

TexturePtr paint(const Picture& picture, TextEngine* text) {
    auto texture = std::make_shared<Texture>(picture.width, picture.height);
    texture->fill(Color::clear());
    auto slash = picture.name.rfind('/');
    // "game/start_1" gives the name start_1; a name without a slash is kept whole.
    texture->name = slash == std::string::npos ? picture.name : picture.name.substr(slash + 1);
    Canvas canvas(*texture, text);
    picture.paint(canvas);
    texture->apply();
    return texture;
}

}  // namespace vx::pictures
