#pragma once
// The UI layer's part of the frame. beforeUpdate routes the first touch to the canvases (when
// the world has a current UiInputDispatcher and is not suspended); renderUi lays out and draws the active canvases
// in sorting order into its own display list and hands it to the renderer, before the
// immediate-mode GUI, which is therefore drawn on top; renderOverGui then draws the canvases
// marked overGui, laid out anew (the GUI pass may have opened one).
//
//   world.addSystem(std::make_unique<UiSystem>(&textEngine));   // or UiSystem() in tests
//
// Texts with colour markup are measured with the given TextEngine; without one the system
// makes its own when it first draws a text.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/gfx/GuiDisplayList.h"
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
    void renderOverGui(World& world, Renderer& renderer) override;

    // What the last frame drew, in drawing order (back to front; the canvases over the GUI last).
    const GuiDisplayList& displayList() const { return list_; }
    // Text commands of the last drawing whose text contains the fragment.
    std::vector<const GuiCommand*> texts(std::string_view fragment) const;
    // Lays out every canvas now (RectTransform::screenRect() is otherwise from the last frame).
    void layout(World& world);

private:
    TextEngine* textEngine(World& world);
    // Draws the nodes of the canvases over the GUI (or of the others) into `list`.
    void drawNodes(World& world, GuiDisplayList& list, bool overGui);

    TextEngine* text_;
    std::unique_ptr<TextEngine> ownText_;
    bool textFailed_ = false;
    GuiDisplayList list_;
    GuiDisplayList overGuiList_;
    bool anyOverGui_ = false;  // the last renderUi met a canvas over the GUI
    UiTree tree_;
    UiPointerRouter router_;
};

}  // namespace vx
