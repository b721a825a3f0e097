#pragma once
// Gives a character a random skin and a random idle clip when it first starts.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Texture.h"

namespace vx {

class TextureAnimationChange : public Component {
public:
    std::vector<TexturePtr> Textures;
    std::vector<std::string> Animations;  // clip names of the object's animation player

    void start() override;
};

}  // namespace vx
