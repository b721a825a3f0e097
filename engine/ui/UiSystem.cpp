/*
 * Routes touches before the update, then draws the canvases in two passes, those without overGui
 * first and those with it second. The entry points share tree_ and rebuild it before use, because
 * its nodes are good only until objects change. Within a frame renderUi has to come before
 * renderOverGui: it clears list_ and sets anyOverGui_, which the second pass reads and adds to.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/World.h"
#include "engine/gfx/Renderer.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiInputDispatcher.h"
#include "engine/ui/UiText.h"

namespace vx {

UiSystem::UiSystem(TextEngine* text) : text_(text) {}
UiSystem::~UiSystem() = default;

void UiSystem::beforeUpdate(World& world) {
    // Without a touch to follow there is nothing to route (and no need to look for anything).
    if (world.input().touchCount() == 0 && !router_.busy()) return;
    // While the world is suspended no component runs, so no handler may be called either.
    UiInputDispatcher* dispatcher = world.suspended() ? nullptr : UiInputDispatcher::current(world);
    if (!dispatcher) {
        // Drops the touch being followed, so it is not carried on when a dispatcher is back.
        router_.reset();
        return;
    }
    tree_.build(world);
    router_.route(world.input(), world.platform().screenHeight, tree_, *dispatcher);
}

void UiSystem::renderUi(World& world, Renderer& renderer) {
    tree_.build(world);
    list_.clear();
    drawNodes(world, list_, false);
    renderer.drawGui(list_);
}

void UiSystem::renderOverGui(World& world, Renderer& renderer) {
    overGuiList_.clear();
    // Leaves after the clear, so overGuiList_ is empty rather than holding an earlier frame's
    // commands.
    if (!anyOverGui_) return;
    tree_.build(world);
    drawNodes(world, overGuiList_, true);
    renderer.drawGui(overGuiList_);
    // texts() searches list_ alone, so the second pass is copied there to be found too.
    for (const GuiCommand& c : overGuiList_) list_.pushCopy(c);
}

void UiSystem::drawNodes(World& world, GuiDisplayList& list, bool overGui) {
    Rect screen{0, 0, static_cast<float>(world.platform().screenWidth),
                static_cast<float>(world.platform().screenHeight)};
    UiDrawContext context{list, screen, screen, 1, nullptr};
    if (!overGui) anyOverGui_ = false;
    for (const UiNode& node : tree_.nodes()) {
        // Gathered before the skip below, since the first pass must notice the very canvases it
        // does not draw.
        if (!overGui) anyOverGui_ |= node.canvas->overGui;
        if (node.canvas->overGui != overGui) continue;
        context.rect = node.rect;
        context.clip = node.clip;
        context.scale = node.scale;
        for (const auto& c : node.object->components()) {
            auto* graphic = c->as<UiGraphic>();
            if (!graphic || graphic->isDestroyed() || !graphic->enabled()) continue;
            // Fetched at the first UiText and kept for the rest of the pass, so a UI without texts
            // creates no engine.
            if (!context.text && graphic->as<UiText>()) context.text = textEngine(world);
            graphic->draw(context);
        }
    }
}

void UiSystem::layout(World& world) { tree_.build(world); }

std::vector<const GuiCommand*> UiSystem::texts(std::string_view fragment) const {
    std::vector<const GuiCommand*> out;
    // The pointers lead into list_, so they must not be kept past the next renderUi, which clears
    // it.
    for (const GuiCommand& c : list_)
        if (c.kind == GuiCommandKind::Text && c.text.find(fragment) != std::string::npos) out.push_back(&c);
    return out;
}

TextEngine* UiSystem::textEngine(World& world) {
    if (text_) return text_;
    // textFailed_ limits a FontError to one attempt and one warning; later calls return null.
    if (!ownText_ && !textFailed_) {
        try {
            ownText_ = std::make_unique<TextEngine>();
        } catch (const FontError& e) {
            textFailed_ = true;
            world.log().warning(std::string("UI texts are drawn unmeasured: ") + e.what());
        }
    }
    return ownText_.get();
}

}  // namespace vx
