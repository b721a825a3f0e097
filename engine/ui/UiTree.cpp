#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputReceiver.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiScrollbar.h"
#include "engine/ui/UiVerticalLayout.h"

namespace vx {

namespace {


Rect toPixels(Rect units, float scale) {
    return {units.x * scale, units.y * scale, units.width * scale, units.height * scale};
}

}  // namespace

void UiTree::build(World& world) {
    nodes_.clear();
    canvases_.clear();
    // The world's list of canvases is in object order, so an object's first live canvas (the
    // one getComponent<Canvas>() gives) is the first met for it.
    const SceneObject* previous = nullptr;
    for (Component* c : world.componentsOfType<Canvas>()) {
        SceneObject& o = c->object();
        if (c->isDestroyed() || &o == previous) continue;
        previous = &o;
        if (o.isDestroyed() || !o.activeInHierarchy()) continue;
        Canvas* canvas = c->as<Canvas>();
        if (canvas->enabled() && canvas->isRootCanvas()) canvases_.push_back(canvas);
    }
    // Insertion sort: stable (creation order breaks ties) and, unlike std::stable_sort, it
    // needs no buffer, so a steady frame does not allocate; there are only a few canvases.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);

    int width = world.platform().screenWidth;
    int height = world.platform().screenHeight;
    Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (Canvas* canvas : canvases_) {
        UiNode base;
        base.canvas = canvas;
        base.scale = canvas->scaleFactor(width, height);
        const auto* receiver = canvas->object().getComponent<UiInputReceiver>();
        base.listening = receiver && receiver->enabled();
        Rect units{0, 0, screen.width / base.scale, screen.height / base.scale};
        visit(canvas->object(), units, screen, base);
    }
}

// The canvas's own object always covers the screen; below it each object places itself in its
// parent's rectangle, after the components that own its children's places have run.
void UiTree::visit(SceneObject& object, Rect parentUnits, Rect clip, const UiNode& base) {
    if (!object.activeInHierarchy()) return;
    if (auto* layout = object.getComponent<UiVerticalLayout>(); layout && layout->enabled()) layout->arrange();
    RectTransform* rt = object.getComponent<RectTransform>();
    bool isCanvas = &object == &base.canvas->object();
    Rect units = rt && !isCanvas ? rt->computeRect(parentUnits) : parentUnits;

    UiNode node = base;
    node.object = &object;
    node.rect = toPixels(units, base.scale);
    node.clip = clip;
    nodes_.push_back(node);
    if (rt) rt->setLayoutResult(node.rect, clip);

    if (auto* bar = object.getComponent<UiScrollbar>()) bar->placeHandle();
    if (auto* button = object.getComponent<UiButton>()) button->applyTint();
    Rect childClip = clip;
    if (auto* view = object.getComponent<UiScrollView>(); view && view->enabled()) {
        view->applyScroll(units, base.scale);
        childClip = intersect(clip, node.rect);
    }
    for (int i = 0; i < object.childCount(); ++i) visit(*object.child(i), units, childClip, base);
}

}  // namespace vx
