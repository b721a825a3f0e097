// The World's scene loading: the build list, loads at once and in the background, activation.
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"

namespace vx {

int World::buildIndexOf(std::string_view name) const { return vx::buildIndexOf(buildList_, name); }

// Only records the index: processSceneLoads() does the load late in the frame, so the calling
// component's scene is not torn down under it. A second request before then replaces the first.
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

// An index outside the build list gives an operation that is already done and never queued, so a
// caller polling it does not wait forever.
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

// The handle changes on the root only, so calling this on a child keeps its whole tree. Scene
// handles count up from 1, so kKeptScene (-1) never equals the handle of a scene being replaced.
void World::dontDestroyOnLoad(SceneObject& object) { object.root()->scene_ = kKeptScene; }

void World::moveToActiveScene(SceneObject& object) { object.root()->scene_ = activeScene_.handle; }

void World::processSceneLoads() {
    if (pendingLoad_ >= 0) {
        int index = pendingLoad_;
        // Cleared before activating, so a loadScene() made by an awake() or an event handler
        // during the activation stays pending for the next frame.
        pendingLoad_ = -1;
        activateScene(index);
    }
    if (asyncLoads_.empty()) return;
    // Only the front load progresses; later requests wait behind it.
    AsyncOperationPtr op = asyncLoads_.front();
    advanceBackgroundLoad(*op);
    // With allowSceneActivation false the finished scene stays at the front of the queue and holds
    // back every load behind it.
    if (!loadingBuild_->done() || !op->allowSceneActivation) return;
    asyncLoads_.erase(asyncLoads_.begin());
    activateLoadedScene();
    op->progress_ = 1;
    op->done_ = true;
}

void World::activateScene(int buildIndex) {
    SceneInfo old = activeScene_;
    // The first load has no old scene to destroy.
    if (old.isValid())
        for (SceneObject* o : rootObjects(old.handle)) destroy(o);
    // Carries out the destroys now, so the old scene's objects are gone before the new scene
    // starts building.
    processDestroys();
    const SceneDefinition& def = buildList_[static_cast<size_t>(buildIndex)];
    activeScene_ = {nextSceneHandle_++, buildIndex, def.name};
    // The steps and the systems' sceneBuilt() run inside build(), so the new objects wake only
    // after both. The events follow once they are awake.
    build([&] {
        if (!def.build) return;
        SceneBuild steps = def.build(*this);
        while (steps.step()) {
        }
        builtScene(activeScene_);
    });
    activeSceneChanged(old, activeScene_);
    sceneLoaded(activeScene_);
}

void World::advanceBackgroundLoad(AsyncOperation& op) {
    // Runs once per operation. The loading members hold one load at a time, which is enough
    // because only the front operation gets here.
    if (!op.started_) {
        op.started_ = true;
        const SceneDefinition& def = buildList_[static_cast<size_t>(op.buildIndex_)];
        loadingScene_ = {nextSceneHandle_++, op.buildIndex_, def.name};
        loadingBuild_ = std::make_unique<SceneBuild>(def.build ? def.build(*this) : SceneBuild(nullptr));
        loadingAwake_.clear();
    }
    // Priority 2 with a budget of one step gives 1 * 3 = 3 steps a frame; a negative priority
    // counts as 0.
    const int boost = 1 + std::max(0, op.priority);
    if (loadBudget_.seconds > 0) {
        using Wall = std::chrono::steady_clock;
        const auto end = Wall::now() + std::chrono::duration<double>(loadBudget_.seconds * boost);
        // Tests the clock after the step, so even a tiny time budget makes progress each frame.
        do runLoadingStep();
        while (!loadingBuild_->done() && Wall::now() < end);
    } else {
        for (int i = 0; i < loadBudget_.steps * boost && !loadingBuild_->done(); ++i) runLoadingStep();
    }
    // Building fills only the first 0.9: a half-built scene reads 0.45. The jump to 1 comes after
    // activation.
    op.progress_ = 0.9f * loadingBuild_->progress();
}

void World::runLoadingStep() {
    // A finished scene held back from activation still gets here each frame under a time budget;
    // without this return its sceneBuilt() notifications would repeat.
    if (loadingBuild_->done()) return;
    // The step builds as an immediate load would, into the scene being loaded; what it makes
    // is staged until activateLoadedScene().
    struct Staging {
        // The destructor puts the live scene back even if a step throws, so the swap never
        // outlasts the step.
        World& w;
        SceneInfo live;
        explicit Staging(World& world) : w(world), live(world.activeScene_) {
            w.activeScene_ = w.loadingScene_;
            w.staging_ = true;
        }
        ~Staging() {
            w.staging_ = false;
            w.activeScene_ = live;
        }
    } staging(*this);
    if (!loadingBuild_->step()) builtScene(loadingScene_);
}

// Looping by index stays valid if a system adds another one from its sceneBuilt().
void World::builtScene(const SceneInfo& scene) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneBuilt(*this, scene);
}

void World::activateLoadedScene() {
    SceneInfo old = activeScene_;
    if (old.isValid())
        for (SceneObject* o : rootObjects(old.handle)) destroy(o);
    processDestroys();
    activeScene_ = loadingScene_;
    loadingScene_ = {};
    loadingBuild_.reset();
    // Un-stage the trees the load made; the objects that become active are woken by build()
    // in the order their components were added, as after an immediate load.
    std::vector<SceneObject*> tops;
    // Collects just the top of each staged tree: for a staged parent with a staged child, only the
    // parent. This must come before the flags are cleared, as they are what tells the trees apart.
    for (const auto& o : objects_)
        if (o->staged_ && (!o->parent_ || !o->parent_->staged_)) tops.push_back(o.get());
    for (const auto& o : objects_) o->staged_ = false;
    std::unordered_map<const SceneObject*, size_t> rank;
    for (size_t i = 0; i < loadingAwake_.size(); ++i) rank.emplace(loadingAwake_[i], i);
    loadingAwake_.clear();
    auto rankOf = [&rank](const SceneObject* o) {
        auto it = rank.find(o);
        // With three different objects listed the ranks are 0 to 2 and an unlisted object gets 3,
        // so it wakes after them. The stable sort leaves unlisted objects in the order they were
        // held.
        return it == rank.end() ? rank.size() : it->second;
    };
    build([&] {
        for (SceneObject* top : tops)
            if (!top->destroyed_) top->updateActiveInHierarchy();
        std::stable_sort(heldAwake_.begin(), heldAwake_.end(),
                         [&rankOf](const SceneObject* a, const SceneObject* b) { return rankOf(a) < rankOf(b); });
    });
    activeSceneChanged(old, activeScene_);
    sceneLoaded(activeScene_);
}

}  // namespace vx
