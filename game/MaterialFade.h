#pragma once
// Waits waitTime seconds, then fades the alpha of its materials to transparent over fadeTime
// seconds of game time and sends "FadeCompleted" to its object. With swapShaders each shader
// is first swapped for its transparent variant ("Transparent/" + its name) when one exists.
// Without materials given it fades its renderer's, made its own first so that others using
// the same materials stay as they are.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/task/Task.h"

namespace vx {

class MaterialFade : public Component {
public:
    float waitTime = 0;
    float fadeTime = 1;
    bool swapShaders = true;
    std::vector<MaterialPtr> materials;

    void start() override { startTask(fade()); }

private:
    Task fade();
    void takeRendererMaterials();
};

}  // namespace vx
