#pragma once
// The UI layer's part of the frame. beforeUpdate routes the first touch to the canvases (when
// the world has a current UiInputDispatcher and is not suspended); renderUi lays out and draws the active canvases
// in sorting order into its own display list and hands it to the renderer, before the
// immediate-mode GUI, which is therefore drawn on top; renderOverlay does the same after the
// GUI for the canvases marked inFrontOfGui.
//
//   world.addSystem(std::make_unique<UiSystem>(&textEngine));   // or UiSystem() in tests
//
// Texts with colour markup are measured with the given TextEngine; without one the system
// makes its own when it first draws a text.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/GuiDisplayList.h"
#include "engine/ui/UiPointerRouter.h"
#include "engine/ui/UiTree.h"

namespace vx {

class TextEngine;

class UiSystem : public WorldSystem {
public:
    explicit UiSystem(TextEngine* text = nullptr);
    ~UiSystem() override;

    void beforeUpdate(World& world) override;
    void renderUi(World& world, Renderer& renderer) override;
    void renderOverlay(World& world, Renderer& renderer) override;

    // What the last renderUi drew, in drawing order (back to front), and what the canvases in
    // front of the GUI drew after it.
    const GuiDisplayList& displayList() const { return list_; }
    const GuiDisplayList& overlayList() const { return overlayList_; }
    // Text commands of the last drawing (both parts) whose text contains the fragment.
    std::vector<const GuiCommand*> texts(std::string_view fragment) const;
    // Lays out every canvas now (RectTransform::screenRect() is otherwise from the last frame).
    void layout(World& world);

private:
    TextEngine* textEngine(World& world);
    void draw(World& world, GuiDisplayList& list, bool inFrontOfGui);

    TextEngine* text_;
    std::unique_ptr<TextEngine> ownText_;
    bool textFailed_ = false;
    GuiDisplayList list_, overlayList_;
    UiTree tree_;
    UiPointerRouter router_;
};

}  // namespace vx
