#include "engine/core/World.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"

namespace vx {

namespace {
// Component::isActiveAndEnabled() without the call, for the frame's loops over every component.
bool runnable(const Component* c, const SceneObject* o) { return c->enabled() && !c->isDestroyed() && o->activeInHierarchy(); }
}  // namespace

World::World(WorldConfig config)
    : random_(config.seed),
      clock_(config.clock ? std::move(config.clock) : std::make_unique<FixedStepClock>()),
      renderer_(config.renderer ? std::move(config.renderer) : std::make_unique<NullRenderer>()) {
    log_.setEcho(config.echoLog);
    auto warn = [this](std::string_view w) { log_.warning(w); };
    platform_ = std::make_unique<Platform>(config.dataDir.string(), processEnvironment, warn);
    platform_->screenWidth = config.screenWidth;
    platform_->screenHeight = config.screenHeight;
    platform_->dpi = config.dpi;
    prefs_ = std::make_unique<Prefs>(std::filesystem::path(platform_->persistentDataPath()) / "prefs.json",
                                     [this](std::string_view w) { log_.warning(w); });
    resources_ = std::make_unique<Resources>(config.assetsDir);
}

World::~World() {
    // Tear the objects down the way a quit would: everything gets its onDisable/onDestroy.
    for (auto& o : objects_)
        if (!o->parent()) destroy(o.get());
    processDestroys();
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    o.scene_ = activeScene_.handle;
    if (parent) o.setParent(parent, false);
    return o;
}

SceneObject& World::instantiate(const Prefab& prefab, Vec3 position, Quat rotation, SceneObject* parent) {
    SceneObject* made = nullptr;
    build([&] {
        made = &createObject(prefab ? prefab->name : std::string("Empty"), parent);
        made->localPosition = position;
        made->localRotation = rotation;
        if (parent) {
            made->setPosition(position);
            made->setRotation(rotation);
        }
        if (prefab && prefab->build) prefab->build(*made);
    });
    return *made;
}

void World::build(const std::function<void()>& fn) {
    ++holdAwake_;
    fn();
    if (--holdAwake_ > 0) return;
    std::vector<SceneObject*> held;
    held.swap(heldAwake_);
    for (SceneObject* o : held)
        if (!o->isDestroyed() && o->activeInHierarchy()) wake(*o);
}

void World::registerComponent(Component& c) {
    static_assert(sizeof(uint64_t) >= sizeof(size_t));
    c.serial_ = components_.empty() ? 1 : components_.back()->serial_ + 1;
    components_.push_back(&c);
    pendingStart_.push_back(&c);
    if (c.hooks_ & kHookUpdate) updaters_.push_back(&c);
    if (c.hooks_ & kHookLateUpdate) lateUpdaters_.push_back(&c);
    if (c.hooks_ & kHookGui) guiComponents_.push_back(&c);
    SceneObject& o = c.object();
    if (!o.activeInHierarchy()) return;
    if (holdingAwake()) {
        if (std::find(heldAwake_.begin(), heldAwake_.end(), &o) == heldAwake_.end()) heldAwake_.push_back(&o);
        return;
    }
    wake(o);
}

void World::wake(SceneObject& object) {
    auto& comps = object.components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            c.awake();
        }
        if (c.enabled_ && !c.enabledCalled_ && object.activeInHierarchy() && !c.destroyed_) {
            c.enabledCalled_ = true;
            c.onEnable();
        }
    }
}

void World::componentEnabledChanged(Component& c) {
    if (!c.awoken_ || !c.object().activeInHierarchy() || c.destroyed_) return;
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.onEnable();
    } else if (!c.enabled_ && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
}

void World::objectActivationChanged(SceneObject& object, bool nowActive) {
    if (nowActive) {
        if (holdingAwake()) {
            if (std::find(heldAwake_.begin(), heldAwake_.end(), &object) == heldAwake_.end()) heldAwake_.push_back(&object);
            return;
        }
        wake(object);
        return;
    }
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.onDisable();
        }
        tasks_.stopOwner(&c);
    }
}

void World::destroy(SceneObject* object) {
    if (!object || object->destroyed_) return;
    std::vector<SceneObject*> tree;
    tree.swap(destroyTree_);
    collectTree(*object, tree);
    for (SceneObject* o : tree) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            tasks_.stopOwner(c.get());
        }
    }
    pendingObjectDestroys_.push_back(object);
    tree.clear();
    destroyTree_.swap(tree);
}

void World::destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    tasks_.stopOwner(component);
    pendingComponentDestroys_.push_back(component);
}

void World::collectTree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (SceneObject* c : object.children_) collectTree(*c, out);
}

SceneObject* World::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::rootObjects(int sceneHandle) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->parent_ && !o->destroyed_ && o->scene_ == sceneHandle) out.push_back(o.get());
    return out;
}

void World::frame() {
    time_.advance(clock_->nextDelta());
    tasks_.setClock({time_.frameCount(), time_.timeAsDouble(), time_.realtimeAsDouble()});

    // 1. Input and platform events.
    if (beforeInput) beforeInput(*this);
    input_.beginFrame(time_.deltaTime());
    dispatchPauseEvents();
    for (auto& s : systems_) s->beforeUpdate(*this);

    if (!suspended_) {
        runStartsAndUpdates();   // 2
        tasks_.resumeAfterUpdate();  // 3
        runLateUpdates();        // 4
    }
    for (auto& s : systems_) s->fixedUpdate(*this);  // 5

    // 6. Render.
    renderer_->beginFrame(platform_->screenWidth, platform_->screenHeight, clearColor);
    for (auto& s : systems_) s->renderScene(*this, *renderer_);
    for (auto& s : systems_) s->renderUi(*this, *renderer_);
    runGuiPass();
    renderer_->drawGui(gui_.displayList());
    for (auto& s : systems_) s->renderOverlay(*this, *renderer_);
    renderer_->endFrame();

    if (!suspended_) tasks_.resumeEndOfFrame();  // 7
    processDestroys();   // 8
    processSceneLoads();
    for (auto& s : systems_) s->afterFrame(*this);
}

void World::runStartsAndUpdates() {
    // start() runs once, before the first update, for every component that is active by now;
    // components made during this loop wait for the next frame.
    size_t pending = pendingStart_.size();
    bool startedAny = false;
    for (size_t i = 0; i < pending; ++i) {
        Component* c = pendingStart_[i];
        if (c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        startedAny = true;
        if (c->hooks_ & kHookStart) c->start();
    }
    if (startedAny) std::erase_if(pendingStart_, [](const Component* c) { return c->started_; });
    size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        if (c->started_ && runnable(c, c->object_)) c->update();
    }
}

void World::runLateUpdates() {
    size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c->started_ && runnable(c, c->object_)) c->lateUpdate();
    }
}

void World::runGuiPass() {
    gui_.beginPass(input_, platform_->screenWidth, platform_->screenHeight);
    if (!suspended_) {
        guiOrder_.clear();
        for (Component* c : guiComponents_)
            if (c->started_ && c->isActiveAndEnabled()) guiOrder_.push_back(c);
        // Back to front, so the front-most component draws last; creation order breaks ties.
        std::sort(guiOrder_.begin(), guiOrder_.end(), [](const Component* a, const Component* b) {
            return a->guiDepth_ != b->guiDepth_ ? a->guiDepth_ > b->guiDepth_ : a->serial_ < b->serial_;
        });
        for (Component* c : guiOrder_) {
            if (!c->isActiveAndEnabled()) continue;
            gui_.beginComponent(c->guiDepth_);
            c->onGui();
            c->guiDepth_ = gui_.depth;
        }
    }
    gui_.endPass();
}

void World::dispatchPauseEvents() {
    for (bool paused : platform_->takePauseEvents()) {
        size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c->awoken_ && c->isActiveAndEnabled()) c->onApplicationPause(paused);
        }
    }
}

void World::processDestroys() {
    std::vector<SceneObject*> roots, tree;
    std::vector<Component*> comps;
    roots.swap(teardownRoots_);
    tree.swap(teardownTree_);
    comps.swap(teardownComponents_);
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        // Swapping hands the previous batch's emptied storage to the pending lists.
        roots.clear();
        roots.swap(pendingObjectDestroys_);
        comps.clear();
        comps.swap(pendingComponentDestroys_);
        auto teardown = [this](Component& c) {
            if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                c.onDisable();
            }
            if (c.awoken_) c.onDestroy();
            tasks_.stopOwner(&c);
            for (auto& s : systems_) s->onObjectDestroyed(*this, &c);
            c.token_->alive = false;
        };
        for (Component* c : comps) teardown(*c);
        tree.clear();
        for (SceneObject* r : roots) collectTree(*r, tree);
        for (SceneObject* o : tree) {
            for (size_t i = 0; i < o->components_.size(); ++i) teardown(*o->components_[i]);
            o->token_->alive = false;
        }
        auto dead = [](const Component* c) { return !c->token_->alive; };
        for (auto* list : {&components_, &pendingStart_, &updaters_, &lateUpdaters_, &guiComponents_, &guiOrder_})
            std::erase_if(*list, dead);
        for (Component* c : comps) {
            auto& owned = c->object_->components_;
            if (c->object_->token_->alive)
                std::erase_if(owned, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        for (SceneObject* r : roots)
            if (r->parent_ && r->parent_->token_->alive) std::erase(r->parent_->children_, r);
        std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->token_->alive; });
    }
    roots.clear();
    tree.clear();
    comps.clear();
    teardownRoots_.swap(roots);
    teardownTree_.swap(tree);
    teardownComponents_.swap(comps);
}

int World::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

void World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log_.error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    pendingLoad_ = buildIndex;
}

void World::loadScene(std::string_view name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        log_.error("Scene '" + std::string(name) + "' is not in the build list");
        return;
    }
    loadScene(index);
}

AsyncOperationPtr World::loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log_.error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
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
