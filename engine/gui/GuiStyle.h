#pragma once
// Styles and the skin of the immediate-mode GUI.
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/gfx/GuiDisplayList.h"

namespace vx {

struct GuiStyle {
    std::string name;
    TextAnchor alignment = TextAnchor::UpperLeft;
    int fontSize = 0;  // 0: the skin's default size
    Color textColor = Color::white();
    TexturePtr normalBackground;  // drawn stretched behind the content when set
    Color backgroundColor{0, 0, 0, 0};  // flat fill when there is no background texture
    bool wordWrap = false;
};

struct GuiSkin {
    int defaultFontSize = 14;
    GuiStyle label{"Label", TextAnchor::UpperLeft, 0, Color::white(), nullptr, {0, 0, 0, 0}, true};
    GuiStyle box{"Box", TextAnchor::UpperCenter, 0, Color::white(), nullptr, {0.1f, 0.1f, 0.1f, 0.7f}, false};
    GuiStyle button{"Button", TextAnchor::MiddleCenter, 0, Color::white(), nullptr, {0.25f, 0.25f, 0.25f, 0.85f}, false};
    GuiStyle textArea{"TextArea", TextAnchor::UpperLeft, 0, Color::white(), nullptr, {0.05f, 0.05f, 0.05f, 0.85f}, true};

    // A style by name ("Label", "Box", "Button", "TextArea"), or nullptr.
    GuiStyle* find(std::string_view name);
};

}  // namespace vx
