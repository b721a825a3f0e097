#pragma once
// Makes a plain black texture at start for scene objects that need one. The remaining fields
// are kept for scenes that set them; nothing reads them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/gfx/Texture.h"

namespace vx {

class CreateObjects : public Component {
public:
    TexturePtr blackTexture;
    bool generateOwnObjects = true;
    int howManyDrawCalls = 30;
    std::vector<Prefab> yourObjects;
    bool deactivateForWindows = true;

    void start() override;
};

}  // namespace vx
