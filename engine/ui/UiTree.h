#pragma once
// One walk over the active canvases: every active element in drawing order (canvases by
// sorting order, parents before children), with its screen rectangle and clip. Layout runs
// during the walk (layout groups, scroll views, scroll bars place their children first), so
// both drawing and touch routing see the rectangles of this moment.
#include <vector>

#include "engine/math/Math.h"

namespace vx {

class Canvas;
class SceneObject;
class World;

struct UiNode {
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
    Rect rect;     // screen pixels
    Rect clip;     // screen pixels
    float scale = 1;
    bool listening = false;  // its canvas takes touches (receiver on)
};

class UiTree {
public:
    // Rebuilds the node list (reusing its storage). Valid until objects change; use it at once.
    void build(World& world);
    const std::vector<UiNode>& nodes() const { return nodes_; }

private:
    void visit(SceneObject& object, Rect parentUnits, Rect clip, const UiNode& base);

    std::vector<Canvas*> canvases_;
    std::vector<UiNode> nodes_;
};

}  // namespace vx
