#pragma once
// The World holds one running game: its scene objects, the engine services and the frame.
//
// One frame, in order (inputs: the clock's step and the queued platform events; outputs: the
// display lists drawn by the renderer, stored settings, logs):
//   1. platform events -> input state; pause/resume notifications; systems' beforeUpdate
//   2. start() where due, then update() of every active, enabled component, in creation order
//   3. tasks waiting for the next frame, frames, seconds or a predicate
//   4. lateUpdate()
//   5. systems' fixed steps (physics) and audio
//   6. render: 3D scene, UI layer, then the GUI pass (onGui() in depth order of the last pass)
//   7. tasks waiting for the end of the frame
//   8. deferred destroys; scene activation and loads
// While the world is suspended (a full-screen ad is on screen) steps 2-4 and the GUI pass are
// skipped: no component runs, as on a phone whose app is paused, and the last pass's GUI stays.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldSystem.h"
#include "engine/scene/SceneTypes.h"
#include "engine/time/Time.h"

namespace vx {

// The services the world holds; include a service's own header where it is used.
class Clock;
class Gui;
class Input;
class Log;
class Platform;
class Prefs;
class Random;
class Renderer;
class Resources;
class TaskScheduler;

struct WorldConfig {
    WorldConfig();
    WorldConfig(WorldConfig&&) noexcept;
    WorldConfig& operator=(WorldConfig&&) noexcept;
    ~WorldConfig();

    std::filesystem::path dataDir;     // persistent data directory; the settings file lives here
    std::filesystem::path assetsDir;   // resources by name
    std::unique_ptr<Resources> resources;  // default: resources on assetsDir
    uint64_t seed = 1;
    int screenWidth = 540;
    int screenHeight = 960;
    float dpi = 0;
    bool echoLog = true;
    std::unique_ptr<Clock> clock;        // default: fixed step of 1/60 s
    std::unique_ptr<Renderer> renderer;  // default: null renderer
    SceneLoadBudget sceneLoadBudget;     // default: one build step per frame
};

class World {
public:
    explicit World(WorldConfig config);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // Objects.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& instantiate(const Prefab& prefab, Vec3 position = {}, Quat rotation = {}, SceneObject* parent = nullptr);
    void destroy(SceneObject* object);
    void destroy(Component* component);
    // Runs fn with awake() held back, then wakes every object it created in creation order, so
    // builders can set fields before the components see them (scenes and templates use this).
    void build(const std::function<void()>& fn);

    // An active object by exact name, or nullptr.
    SceneObject* find(std::string_view name) const;
    template <class T>
    T* findObjectOfType() const;
    template <class T>
    void findObjectsOfType(std::vector<T*>& out) const;
    // Every component that is a T, destroyed and inactive ones too, in the order of their
    // objects' creation and then their order on the object: the order a walk over all objects
    // finds them in. Kept up to date from the first call on.
    template <class T>
    const std::vector<Component*>& componentsOfType() const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    std::vector<SceneObject*> rootObjects(int sceneHandle) const;

    // Scenes.
    void setBuildList(BuildList list) { buildList_ = std::move(list); }
    const BuildList& buildList() const { return buildList_; }
    int buildIndexOf(std::string_view name) const;
    void loadScene(int buildIndex);
    void loadScene(std::string_view name);
    AsyncOperationPtr loadSceneAsync(int buildIndex);
    bool isLoadingScene() const;
    // The scene new objects go into: the active scene, or while a background load builds, the
    // scene being built.
    const SceneInfo& activeScene() const { return activeScene_; }
    // The scene a background load is building or holding back; not valid when none is.
    const SceneInfo& loadingScene() const { return loadingScene_; }
    void dontDestroyOnLoad(SceneObject& object);
    void moveToActiveScene(SceneObject& object);
    static constexpr int kKeptScene = -1;
    Event<const SceneInfo&> sceneLoaded;
    Event<const SceneInfo&, const SceneInfo&> activeSceneChanged;

    // The frame.
    void frame();
    void runFrames(int n) { for (int i = 0; i < n; ++i) frame(); }
    // A suspended world updates nothing; the renderer keeps its picture and draws only the
    // systems' renderOverApp() over it.
    bool suspended() const { return suspended_; }
    void setSuspended(bool s) { suspended_ = s; }
    Color clearColor{0.05f, 0.05f, 0.08f, 1};
    // Called at the start of each frame before input is applied (scripted input, recorders).
    std::function<void(World&)> beforeInput;

    // Services.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return *input_; }
    Gui& gui() { return *gui_; }
    Log& log() { return *log_; }
    Random& random() { return *random_; }
    TaskScheduler& tasks() { return *tasks_; }
    Prefs& prefs() { return *prefs_; }
    Resources& resources() { return *resources_; }
    Platform& platform() { return *platform_; }
    Renderer& renderer() { return *renderer_; }
    Clock& clock() { return *clock_; }
    void setRenderer(std::unique_ptr<Renderer> r);

    template <class T>
    T& addSystem(std::unique_ptr<T> system);
    template <class T>
    T* system() const;
    template <class T>
    void systemsOfType(std::vector<T*>& out) const;

private:
    // The lifecycle notifications of scene objects and components.
    friend class SceneObject;
    friend class Component;
    void registerComponent(Component& c);
    void addUpdater(Component& c);
    void findUpdateStretches();
    struct TypeList {
        TypeKey type;
        bool (*is)(Component&);
        std::vector<Component*> members;
    };
    TypeList& typeList(TypeKey type, bool (*is)(Component&)) const;
    static void insertInObjectOrder(std::vector<Component*>& list, Component& c);
    ComponentClass& componentClass(TypeKey type) { return componentClasses_[type]; }
    void wake(SceneObject& object);
    void componentEnabledChanged(Component& c);
    void objectActivationChanged(SceneObject& object, bool nowActive);
    bool holdingAwake() const { return holdAwake_ > 0; }

    void reportTaskFailure(const void* owner, const std::string& what);
    void runStartsAndUpdates();
    void runLateUpdates();
    void runGuiPass();
    void dispatchPauseEvents();
    void processDestroys();
    void processSceneLoads();
    void activateScene(int buildIndex);
    void advanceBackgroundLoad(AsyncOperation& op);
    void runLoadingStep();
    void builtScene(const SceneInfo& scene);
    void activateLoadedScene();
    void collectTree(SceneObject& object, std::vector<SceneObject*>& out);

    Time time_;  // held in place: every update that reads the step comes here
    std::unique_ptr<Input> input_;
    std::unique_ptr<Gui> gui_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Renderer> renderer_;
    // Takes the app's drawing while the renderer shows the app's kept picture instead.
    std::unique_ptr<Renderer> keptAppSink_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Resources> resources_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;

    // Declared before the objects so that it outlives their components, which live in its
    // classes' storage. Its nodes stay where they are as it grows, so the components can point
    // at them.
    std::unordered_map<TypeKey, ComponentClass> componentClasses_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    uint64_t nextObjectSerial_ = 1;
    mutable std::vector<std::unique_ptr<TypeList>> typeLists_;  // each stays where it is as more are made
    // All components in creation order, and the subsets the frame calls.
    std::vector<Component*> components_, pendingStart_, updaters_, lateUpdaters_;
    // The updaters as stretches of one concrete class each, [begin, end) in updaters_, so that
    // the update loop calls each class's own loop once per stretch.
    struct UpdateStretch {
        size_t begin, end;
    };
    std::vector<UpdateStretch> updateStretches_;
    // The components with an onGui(), each with the depth its last pass ended at, and the
    // order of this pass (indexes into it).
    struct GuiEntry {
        Component* component;
        int depth;
    };
    std::vector<GuiEntry> guiComponents_;
    std::vector<size_t> guiOrder_;
    std::vector<SceneObject*> pendingObjectDestroys_;
    std::vector<Component*> pendingComponentDestroys_;
    std::vector<SceneObject*> heldAwake_;
    // Scratch lists for destroy() and processDestroys(), borrowed (swapped out) while in use so a
    // nested call just starts with an empty list; they keep their capacity across frames.
    std::vector<SceneObject*> destroyTree_, teardownRoots_, teardownTree_;
    std::vector<Component*> teardownComponents_;
    int holdAwake_ = 0;
    bool suspended_ = false;

    BuildList buildList_;
    SceneInfo activeScene_;
    int nextSceneHandle_ = 1;
    int pendingLoad_ = -1;
    std::vector<AsyncOperationPtr> asyncLoads_;
    // The front background load: its scene, its build, and its objects that have components in
    // the order an immediate load would wake them. Objects made during one of its steps are
    // staged: inactive until the scene activates.
    SceneLoadBudget loadBudget_;
    SceneInfo loadingScene_;
    std::unique_ptr<SceneBuild> loadingBuild_;
    std::vector<SceneObject*> loadingAwake_;
    bool staging_ = false;
};

template <class T>
const std::vector<Component*>& World::componentsOfType() const {
    return typeList(typeKey<T>(), [](Component& c) { return c.as<T>() != nullptr; }).members;
}

template <class T>
T* World::findObjectOfType() const {
    for (Component* c : componentsOfType<T>())
        if (!c->isDestroyed() && c->object().activeInHierarchy() && !c->object().isDestroyed()) return c->as<T>();
    return nullptr;
}

template <class T>
void World::findObjectsOfType(std::vector<T*>& out) const {
    for (Component* c : componentsOfType<T>())
        if (!c->isDestroyed() && c->object().activeInHierarchy() && !c->object().isDestroyed()) out.push_back(c->as<T>());
}

template <class T>
T& World::addSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
}

template <class T>
T* World::system() const {
    for (const auto& s : systems_)
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

template <class T>
void World::systemsOfType(std::vector<T*>& out) const {
    for (const auto& s : systems_)
        if (auto* t = dynamic_cast<T*>(s.get())) out.push_back(t);
}

}  // namespace vx
