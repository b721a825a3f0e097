// The World's scene loading: the build list, loads at once and in the background, activation.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace vx {

int World::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

void World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log_->error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    pendingLoad_ = buildIndex;
}

void World::loadScene(std::string_view name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        log_->error("Scene '" + std::string(name) + "' is not in the build list");
        return;
    }
    loadScene(index);
}

AsyncOperationPtr World::loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log_->error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        op->done_ = true;
        return op;
    }
    asyncLoads_.push_back(op);
    return op;
}

bool World::isLoadingScene() const { return pendingLoad_ >= 0 || !asyncLoads_.empty(); }

void World::dontDestroyOnLoad(SceneObject& object) { object.root()->scene_ = kKeptScene; }

void World::moveToActiveScene(SceneObject& object) { object.root()->scene_ = activeScene_.handle; }

void World::processSceneLoads() {
    if (pendingLoad_ >= 0) {
        int index = pendingLoad_;
        pendingLoad_ = -1;
        activateScene(index);
    }
    if (asyncLoads_.empty()) return;
    // Only the front load progresses; later requests wait behind it.
    AsyncOperation& op = *asyncLoads_.front();
    op.started_ = true;
    if (op.progress_ < 0.9f) op.progress_ = std::min(0.9f, op.progress_ + 0.15f * static_cast<float>(1 + std::max(0, op.priority)));
    if (op.progress_ >= 0.9f && op.allowSceneActivation) {
        AsyncOperationPtr keep = asyncLoads_.front();
        asyncLoads_.erase(asyncLoads_.begin());
        activateScene(keep->buildIndex_);
        keep->progress_ = 1;
        keep->done_ = true;
    }
}

void World::activateScene(int buildIndex) {
    SceneInfo old = activeScene_;
    if (old.isValid())
        for (SceneObject* o : rootObjects(old.handle)) destroy(o);
    processDestroys();
    const SceneDefinition& def = buildList_[static_cast<size_t>(buildIndex)];
    activeScene_ = {nextSceneHandle_++, buildIndex, def.name};
    build([&] {
        if (def.build) def.build(*this);
    });
    activeSceneChanged(old, activeScene_);
    sceneLoaded(activeScene_);
}

}  // namespace vx
