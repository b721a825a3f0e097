#pragma once
// A back-to-menu icon drawn in the GUI pass near the top right; a click loads the home scene.
// Its size and place follow the screen width (a 1920-pixel layout).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/gui/GuiStyle.h"
#include "engine/math/Math.h"
#include "engine/gfx/Texture.h"

namespace vx {

class IconBackToMenu : public Component {
public:
    int32_t HomeLevelNumber = 16;
    Vec3 GUIsF{1, 1, 1};
    GuiSkin guiSkin;
    TexturePtr backtomenuTexture;
    float guiRatioy = 0, guiRatiox = 0;
    float guiRatio = 1;
    float sWidth = 0;
    float halfwidth = 0;
    int32_t yFactor_iOS = 190, yFactor_Android = 210, yFactor_win = 210;
    int32_t xFactor_iOS = 380, xFactor_Android = 850, xFactor_win = 840;
    int32_t yFactor = 210, xFactor = 380;

    // Where the icon is drawn in the current pass.
    Rect iconRect() const;

    void start() override;
    void onGui() override;
};

}  // namespace vx
