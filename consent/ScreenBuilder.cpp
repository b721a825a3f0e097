/*
 * Assembles the UI nodes of the consent screens out of engine components. A screen starts with
 * screenCanvas, areaNode and pinnedNode place children below it, and addImage, addText and
 * addClick add one component each to a node; addLabelledButton combines them. The functions keep
 * no state of their own.
 */
#include "consent/ScreenBuilder.h"

#include "consent/ShortSideScaler.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputDispatcher.h"
#include "engine/ui/UiInputReceiver.h"
#include "engine/ui/UiText.h"

namespace VorlaneConsent {

vx::SceneObject& screenCanvas(vx::World& world, std::string name, int sortingOrder) {
    vx::SceneObject& root = world.createObject(std::move(name));
    root.addComponent<vx::Canvas>().sortingOrder = sortingOrder;
    root.addComponent<vx::CanvasScaler>();
    root.addComponent<ShortSideScaler>();
    root.addComponent<vx::UiInputReceiver>();
    return root;
}

vx::SceneObject& areaNode(vx::World& world, std::string name, vx::SceneObject& parent, vx::Vec2 from, vx::Vec2 to) {
    vx::SceneObject& node = world.createObject(std::move(name), &parent);
    auto& rect = node.addComponent<vx::RectTransform>();
    rect.anchorMin = from;
    rect.anchorMax = to;
    // With no extra size the node is exactly its anchor area: {0.05, 0} to {0.95, 0.9} in a 480 by
    // 140 button gives 432 by 126.
    rect.sizeDelta = {0, 0};
    return node;
}

vx::SceneObject& pinnedNode(vx::World& world, std::string name, vx::SceneObject& parent, vx::Vec2 at, vx::Vec2 size) {
    vx::SceneObject& node = world.createObject(std::move(name), &parent);
    auto& rect = node.addComponent<vx::RectTransform>();
    // Both anchors on one point leave sizeDelta as the full size, so the node doesn't stretch with
    // its parent.
    rect.anchorMin = rect.anchorMax = at;
    rect.sizeDelta = size;
    return node;
}

vx::UiImage& addImage(vx::SceneObject& object, vx::TexturePtr texture, vx::Color color) {
    auto& image = object.addComponent<vx::UiImage>();
    image.texture = std::move(texture);
    image.color = color;
    return image;
}

vx::UiText& addText(vx::SceneObject& object, std::string text, int fontSize, vx::TextAnchor alignment, vx::Color color) {
    auto& label = object.addComponent<vx::UiText>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = color;
    // Off so that a label doesn't catch the tap meant for the button it lies on.
    label.raycastTarget = false;
    return label;
}

vx::UiButton& addClick(vx::SceneObject& object, std::function<void()> onClick) {
    auto& button = object.addComponent<vx::UiButton>();
    button.onClick.add(std::move(onClick));
    return button;
}

vx::UiText& addLabelledButton(vx::World& world, vx::SceneObject& button, vx::TexturePtr picture, std::string labelName,
                              std::string text, int fontSize, std::function<void()> onClick) {
    // Chosen before picture is moved from; without a picture the button is a plain blue area.
    const vx::Color tint = picture ? vx::Color::white() : vx::Color{0.25f, 0.45f, 0.85f, 1};
    addImage(button, std::move(picture), tint);
    addClick(button, std::move(onClick));
    // Ending at 0.9 of the height centres the text at 0.45, a little above the button's middle.
    vx::SceneObject& label = areaNode(world, std::move(labelName), button, {0.05f, 0}, {0.95f, 0.9f});
    return addText(label, std::move(text), fontSize, vx::TextAnchor::MiddleCenter);
}

void ensureUiDispatcher(vx::World& world) {
    // Does nothing when the world already has a current dispatcher, so repeated calls add no
    // second one.
    if (!vx::UiInputDispatcher::current(world)) world.createObject("UI Dispatcher").addComponent<vx::UiInputDispatcher>();
}

}  // namespace VorlaneConsent
