/*
 * Owns the scene objects and the engine services, and drives both one frame at a time. A new
 * component enters the lists for its hooks, is woken at once or held back during a build or
 * background load, gets start() just before its first update, and is then called from those lists
 * while it is due. Destroying only marks and queues; the callbacks and the release of memory wait
 * for processDestroys() near the end of the frame. Because callbacks may create components, the
 * loops index their vectors and often fix the count beforehand.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/gfx/Renderer.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/res/Resources.h"
#include "engine/task/TaskScheduler.h"
#include "engine/time/Time.h"

namespace vx {

WorldConfig::WorldConfig() = default;
WorldConfig::WorldConfig(WorldConfig&&) noexcept = default;
WorldConfig& WorldConfig::operator=(WorldConfig&&) noexcept = default;
WorldConfig::~WorldConfig() = default;

World::World(WorldConfig config)
    : input_(std::make_unique<Input>()),
      gui_(std::make_unique<Gui>()),
      log_(std::make_unique<Log>()),
      random_(std::make_unique<Random>(config.seed)),
      tasks_(std::make_unique<TaskScheduler>()),
      clock_(config.clock ? std::move(config.clock) : std::make_unique<FixedStepClock>()),
      renderer_(config.renderer ? std::move(config.renderer) : std::make_unique<NullRenderer>()),
      keptAppSink_(std::make_unique<NullRenderer>()),
      loadBudget_(config.sceneLoadBudget) {
    log_->setEcho(config.echoLog);
    gui_->setLog(log_.get());
    auto warn = [this](std::string_view w) { log_->warning(w); };
    platform_ = std::make_unique<Platform>(config.dataDir.string(), processEnvironment, warn);
    platform_->screenWidth = config.screenWidth;
    platform_->screenHeight = config.screenHeight;
    platform_->dpi = config.dpi;
    prefs_ = std::make_unique<Prefs>(std::filesystem::path(platform_->persistentDataPath()) / "prefs.json",
                                     [this](std::string_view w) { log_->warning(w); });
    resources_ = config.resources ? std::move(config.resources) : std::make_unique<Resources>(config.assetsDir);
    tasks_->setFailureHandler([this](const void* owner, const std::string& what) { reportTaskFailure(owner, what); });
}

void World::reportTaskFailure(const void* owner, const std::string& what) {
    // The owner is compared by address and not dereferenced, so an owner that is no registered
    // component simply gets the general message.
    for (const Component* c : components_)
        if (c == owner) {
            log_->error("Task of '" + c->objectName() + "' failed and was ended: " + what);
            return;
        }
    log_->error("Task failed and was ended: " + what);
}

void World::setRenderer(std::unique_ptr<Renderer> r) { renderer_ = std::move(r); }

World::~World() {
    // Tear the objects down the way a quit would: everything gets its onDisable/onDestroy.
    for (auto& o : objects_)
        if (!o->parent()) destroy(o.get());
    // The loop only marked and queued the trees; this runs the callbacks and frees the objects
    // while the services they use still exist.
    processDestroys();
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    o.scene_ = activeScene_.handle;
    o.serial_ = nextObjectSerial_++;
    // Must precede setParent(): with staged_ set, an active parent cannot make the object active,
    // so parenting wakes nothing.
    if (staging_) {
        o.staged_ = true;
        o.activeInHierarchy_ = false;
    }
    if (parent) o.setParent(parent, false);
    return o;
}

SceneObject& World::instantiate(const Prefab& prefab, Vec3 position, Quat rotation, SceneObject* parent) {
    SceneObject* made = nullptr;
    build([&] {
        made = &createObject(prefab ? prefab->name : std::string("Empty"), parent);
        made->localPosition = position;
        made->localRotation = rotation;
        // The position and rotation are world values. createObject() attached the object with its
        // local values untouched, so under a parent they are converted here: x = 5 under an
        // unrotated, unscaled parent at x = 2 becomes local x = 3.
        if (parent) {
            made->setPosition(position);
            made->setRotation(rotation);
        }
        if (prefab && prefab->build) prefab->build(*made);
    });
    return *made;
}

// Runs fn with waking held back, so that awake() sees a whole object tree rather than a half-built
// one. The counter lets builds nest: a prefab that instantiates another raises it to 2, and only
// the return to 0 wakes the held objects.
void World::build(const std::function<void()>& fn) {
    ++holdAwake_;
    fn();
    if (--holdAwake_ > 0) return;
    std::vector<SceneObject*> held;
    // The list is taken out first because an awake() may itself build, which fills heldAwake_
    // again and wakes from it.
    held.swap(heldAwake_);
    for (SceneObject* o : held)
        if (!o->isDestroyed() && o->activeInHierarchy()) wake(*o);
}

void World::registerComponent(Component& c) {
    static_assert(sizeof(uint64_t) >= sizeof(size_t));
    // One more than the last registered component, so components_ stays in rising serial order:
    // after 1, 2, 5 comes 6. If 5 has been removed, 3 is next, which is still unique among those
    // registered.
    c.cold_->serial = components_.empty() ? 1 : components_.back()->cold_->serial + 1;
    components_.push_back(&c);
    for (auto& list : typeLists_)
        if (list->is(c)) insertInObjectOrder(list->members, c);
    pendingStart_.push_back(&c);
    if (c.hooks_ & kHookUpdate) addUpdater(c);
    if (c.hooks_ & kHookLateUpdate) lateUpdaters_.push_back(&c);
    if (c.hooks_ & kHookGui) guiComponents_.push_back({&c, 0});
    SceneObject& o = c.object();
    if (o.staged_) {
        if (std::find(loadingAwake_.begin(), loadingAwake_.end(), &o) == loadingAwake_.end()) loadingAwake_.push_back(&o);
        return;
    }
    // Components of an inactive object wait without awake(); objectActivationChanged() wakes them
    // once the object becomes active.
    if (!o.activeInHierarchy()) return;
    if (holdingAwake()) {
        if (std::find(heldAwake_.begin(), heldAwake_.end(), &o) == heldAwake_.end()) heldAwake_.push_back(&o);
        return;
    }
    wake(o);
}

// Extends the last stretch or opens a new one. With classes A A B the stretches are {0,2} and
// {2,3}; another B makes the last {2,4}, while an A would open {3,4}.
void World::addUpdater(Component& c) {
    updaters_.push_back(&c);
    if (!updateStretches_.empty() && updaters_[updateStretches_.back().begin]->class_ == c.class_)
        ++updateStretches_.back().end;
    else
        updateStretches_.push_back({updaters_.size() - 1, updaters_.size()});
}

// Rebuilds the stretches after a removal, which shifts the indexes and can bring equal classes
// together: A B A without B becomes the single stretch {0,2}.
void World::findUpdateStretches() {
    updateStretches_.clear();
    for (size_t i = 0; i < updaters_.size(); ++i)
        if (i == 0 || updaters_[i]->class_ != updaters_[i - 1]->class_) updateStretches_.push_back({i, i + 1});
        else ++updateStretches_.back().end;
}

void World::wake(SceneObject& object) {
    auto& comps = object.components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            // Set before the call, because awake() may add a component to this object and so
            // re-enter wake().
            c.awoken_ = true;
            c.awake();
        }
        // Tested anew after awake(), which may have disabled or destroyed the component or
        // deactivated its object.
        if (c.enabled_ && !c.enabledCalled_ && object.activeInHierarchy() && !c.destroyed_) {
            c.enabledCalled_ = true;
            c.onEnable();
        }
    }
}

void World::componentEnabledChanged(Component& c) {
    // A component not yet awake, or on an inactive object, gets no callback now; wake() reads
    // enabled_ when its time comes.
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
        // After onDisable(), so tasks started by that handler end too. Switching off a single
        // component, by contrast, stops no tasks in componentEnabledChanged().
        tasks_->stopOwner(&c);
    }
}

// Marks the whole subtree at once, so its components stop being due and lose their tasks, but
// queues only the top object. Pointers into the tree stay usable until processDestroys().
void World::destroy(SceneObject* object) {
    if (!object || object->destroyed_) return;
    std::vector<SceneObject*> tree;
    tree.swap(destroyTree_);
    collectTree(*object, tree);
    for (SceneObject* o : tree) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            c->refreshUpdateDue();
            tasks_->stopOwner(c.get());
        }
    }
    pendingObjectDestroys_.push_back(object);
    tree.clear();
    destroyTree_.swap(tree);
}

void World::destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    component->refreshUpdateDue();
    tasks_->stopOwner(component);
    pendingComponentDestroys_.push_back(component);
}

void World::collectTree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (SceneObject* c : object.children_) collectTree(*c, out);
}

// Where a walk over the objects and then their components meets c: objects in creation order,
// an object's components in the order they were added (which is their creation order).
void World::insertInObjectOrder(std::vector<Component*>& list, Component& c) {
    auto before = [](const Component* a, const Component& b) {
        const uint64_t oa = a->object_->serial_, ob = b.object_->serial_;
        return oa != ob ? oa < ob : a->cold_->serial < b.cold_->serial;
    };
    // Relies on the list being sorted. A component added late to an old object lands in the
    // middle: with object serials 1 and 2 both present, one added to object 1 goes before those of
    // object 2.
    list.insert(std::lower_bound(list.begin(), list.end(), c, before), &c);
}

// Built by a full walk on the first query for a type, then kept current by registerComponent() and
// processDestroys(). Components marked destroyed but not yet torn down are still members, since
// the test is on the token.
World::TypeList& World::typeList(TypeKey type, bool (*is)(Component&)) const {
    for (auto& list : typeLists_)
        if (list->type == type) return *list;
    TypeList& list = *typeLists_.emplace_back(std::make_unique<TypeList>(TypeList{type, is, {}}));
    for (const auto& o : objects_)
        for (const auto& c : o->components_)
            if (c->cold_->token->alive && is(*c)) list.members.push_back(c.get());
    return list;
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
    tasks_->setClock({time_.frameCount(), time_.timeAsDouble(), time_.realtimeAsDouble()});

    // 1. Input and platform events.
    if (beforeInput) beforeInput(*this);
    input_->beginFrame(time_.deltaTime());
    dispatchPauseEvents();
    // By index: a system may be added from inside another's step (a UI click handler that
    // first touches a class-wide state); a range loop would read a reallocated vector.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beforeUpdate(*this);

    if (!suspended_) {
        runStartsAndUpdates();   // 2
        tasks_->resumeAfterUpdate();  // 3
        runLateUpdates();        // 4
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedUpdate(*this);  // 5

    // 6. Render. A suspended app looks as it did when it was suspended: its picture is drawn
    // once and kept, and its passes still run (their layout and hit areas stay current) but
    // draw into the sink.
    renderer_->beginFrame(platform_->screenWidth, platform_->screenHeight, clearColor);
    // While drawBackdrop() returns false the passes draw to the real renderer and holdBackdrop()
    // follows them; once it returns true, they go to the sink.
    const bool kept = suspended_ && renderer_->drawBackdrop();
    Renderer& app = kept ? *keptAppSink_ : *renderer_;
    if (kept) app.beginFrame(platform_->screenWidth, platform_->screenHeight, clearColor);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->renderScene(*this, app);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->renderUi(*this, app);
    runGuiPass();
    app.drawGui(gui_->displayList());
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->renderOverGui(*this, app);
    if (!suspended_) renderer_->releaseBackdrop();
    else if (!kept) renderer_->holdBackdrop();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->renderOverApp(*this, *renderer_);
    renderer_->endFrame();

    if (!suspended_) tasks_->resumeEndOfFrame();  // 7
    // Runs even when suspended, and after rendering, so an object destroyed in an update stays in
    // memory for the rest of the frame's passes.
    processDestroys();   // 8
    processSceneLoads();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterFrame(*this);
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
        // updateDue() depends on started_, so without this the component would miss its first
        // update.
        c->refreshUpdateDue();
        startedAny = true;
        if (c->hooks_ & kHookStart) c->start();
    }
    if (startedAny) std::erase_if(pendingStart_, [](const Component* c) { return c->started_; });
    // In creation order, a stretch of components of one class at a time, through the class's
    // own loop. Components made meanwhile wait for the next frame: they join the list (and
    // perhaps the last stretch) past n. Both lists may grow, so they are indexed afresh.
    const size_t n = updaters_.size();
    for (size_t s = 0; s < updateStretches_.size() && updateStretches_[s].begin < n; ++s) {
        // Copied, since an update() that adds a component can reallocate updateStretches_. The end
        // is cut to n: with n = 5, a stretch grown to {3,7} runs only 3 and 4.
        const UpdateStretch stretch = updateStretches_[s];
        updaters_[stretch.begin]->class_->updateRun(updaters_, stretch.begin, std::min(stretch.end, n));
    }
}

void World::runLateUpdates() {
    size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c->updateDue()) c->lateUpdate();
    }
}

void World::runGuiPass() {
    // Suspended, no onGui() runs: the last pass's display list stays, so the picture kept under
    // a full-screen ad is the app's last frame whole, its GUI included.
    if (suspended_) return;
    gui_->beginPass(*input_, platform_->screenWidth, platform_->screenHeight);
    guiOrder_.clear();
    for (size_t i = 0; i < guiComponents_.size(); ++i) {
        const Component* c = guiComponents_[i].component;
        if (c->updateDue()) guiOrder_.push_back(i);
    }
    // Back to front, so the front-most component draws last; creation order (the list's
    // order) breaks ties. By index: an onGui() may add components to the list.
    std::sort(guiOrder_.begin(), guiOrder_.end(), [this](size_t a, size_t b) {
        const int da = guiComponents_[a].depth, db = guiComponents_[b].depth;
        return da != db ? da > db : a < b;
    });
    for (size_t i : guiOrder_) {
        Component* c = guiComponents_[i].component;
        // An earlier onGui() in this pass may have disabled or destroyed this one.
        if (!c->updateDue()) continue;
        gui_->beginComponent(guiComponents_[i].depth, c->objectName());
        c->onGui();
        // Keeps the depth the handler left behind; it takes effect in the sort of the next pass.
        guiComponents_[i].depth = gui_->depth;
    }
    gui_->endPass();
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
    // onDisable() and onDestroy() may destroy more, so batches repeat until both queues are empty.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        // Swapping hands the previous batch's emptied storage to the pending lists.
        roots.clear();
        roots.swap(pendingObjectDestroys_);
        comps.clear();
        comps.swap(pendingComponentDestroys_);
        auto teardown = [this](Component& c) {
            // A component can be in a batch twice (destroyed alone and with its object, or in
            // a subtree of another destroyed root); it is torn down the first time only.
            if (!c.cold_->token->alive) return;
            if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                c.onDisable();
            }
            if (c.awoken_) c.onDestroy();
            tasks_->stopOwner(&c);
            // Systems are told while the token is still alive, so their handles to the component
            // can still be resolved.
            for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->onComponentDestroyed(*this, c);
            c.cold_->token->alive = false;
        };
        for (Component* c : comps) teardown(*c);
        tree.clear();
        // Collected anew, not kept from destroy(), so objects parented into the tree since then
        // are torn down as well.
        for (SceneObject* r : roots) collectTree(*r, tree);
        for (SceneObject* o : tree) {
            for (size_t i = 0; i < o->components_.size(); ++i) teardown(*o->components_[i]);
            o->token_->alive = false;
        }
        auto dead = [](const Component* c) { return !c->cold_->token->alive; };
        // The plain-pointer lists drop the dead before their memory goes, because the test reads
        // through the pointer itself.
        for (auto* list : {&components_, &pendingStart_, &lateUpdaters_}) std::erase_if(*list, dead);
        if (std::erase_if(updaters_, dead) > 0) findUpdateStretches();
        std::erase_if(guiComponents_, [&dead](const GuiEntry& e) { return dead(e.component); });
        guiOrder_.clear();  // its indexes are out of date; the next pass makes it again
        for (auto& list : typeLists_) std::erase_if(list->members, dead);
        for (Component* c : comps) {
            auto& owned = c->object_->components_;
            // A component of a dead object is released along with the object below; only survivors
            // need it taken out of their list.
            if (c->object_->token_->alive)
                std::erase_if(owned, [c](const ComponentPtr& p) { return p.get() == c; });
        }
        for (SceneObject* r : roots)
            if (r->parent_ && r->parent_->token_->alive) std::erase(r->parent_->children_, r);
        // Comes last, as the steps above still read the dead objects' parents and tokens.
        std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->token_->alive; });
    }
    roots.clear();
    tree.clear();
    comps.clear();
    teardownRoots_.swap(roots);
    teardownTree_.swap(tree);
    teardownComponents_.swap(comps);
}

}  // namespace vx
