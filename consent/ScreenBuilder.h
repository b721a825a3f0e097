#pragma once
// Small builders for the chain's UI screens. Every screen's canvas is laid out for 1080 units
// along the screen's shorter side (ShortSideScaler); places are fractions of the parent
// (origin top-left) so that one layout fits portrait, landscape and square screens.
#include <functional>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/render/GuiDisplayList.h"
#include "engine/render/Texture.h"

namespace vx {
class SceneObject;
class UiButton;
class UiImage;
class UiText;
class World;
}  // namespace vx

namespace VorlaneConsent {

// A generated picture by resource name ("ui/button_green"), or null where there is none.
using PictureSource = std::function<vx::TexturePtr(std::string_view name)>;

// A root canvas that takes touches, drawn above the canvases of lower order.
vx::SceneObject& screenCanvas(vx::World& world, std::string name, int sortingOrder);
// A node filling the part of the parent between the fractions `from` and `to`.
vx::SceneObject& areaNode(vx::World& world, std::string name, vx::SceneObject& parent, vx::Vec2 from, vx::Vec2 to);
// A node of a fixed size (canvas units) centred on the fraction `at` of the parent.
vx::SceneObject& pinnedNode(vx::World& world, std::string name, vx::SceneObject& parent, vx::Vec2 at, vx::Vec2 size);

vx::UiImage& addImage(vx::SceneObject& object, vx::TexturePtr texture, vx::Color color = vx::Color::white());
vx::UiText& addText(vx::SceneObject& object, std::string text, int fontSize, vx::TextAnchor alignment,
                    vx::Color color = vx::Color::white());
// A picture button with a centred label child named `labelName`; returns the label.
vx::UiText& addLabelledButton(vx::World& world, vx::SceneObject& button, vx::TexturePtr picture, std::string labelName,
                              std::string text, int fontSize, std::function<void()> onClick);
vx::UiButton& addClick(vx::SceneObject& object, std::function<void()> onClick);

// The scene's UI event dispatcher, made when the scene has none (canvases are deaf without it).
void ensureUiDispatcher(vx::World& world);

}  // namespace VorlaneConsent
