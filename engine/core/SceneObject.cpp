/*
 * Keeps a scene object's place in the hierarchy: transforms, parent links, the effective active
 * flag and the hand-over of new components to the World. Local position, rotation and scale are
 * the stored truth; world values are derived through the parent chain on reading, and world
 * setters convert back to local values. A change of active flag or parent runs down the subtree,
 * and the World is told of each object whose effective state flipped, so that it can wake or
 * disable the components.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace vx {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() { token_->alive = false; }

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    updateActiveInHierarchy();
}

void SceneObject::updateActiveInHierarchy() {
    bool now = activeSelf_ && !staged_ && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged result ends the walk: children depend on this object only through
    // activeInHierarchy_, so nothing below can have changed either.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Done before the World is told, so that onEnable() and onDisable() handlers already find
    // updateDue() matching the new state.
    for (const ComponentPtr& c : components_) c->refreshUpdateDue();
    world_->objectActivationChanged(*this, now);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->updateActiveInHierarchy();
}

const WorldTransform& SceneObject::worldTransform() const {
    const WorldTransform* parent = parent_ ? &parent_->worldTransform() : nullptr;
    const LocalTransform local{localPosition, localRotation, localScale};
    WorldTransform& t = transform_;
    // Local fields are public and written directly, so a change is found by comparing them. If the
    // parent goes from version 3 to 4, a stored parentVersion of 3 fails here, and the new version
    // of this object makes its children recompute in turn.
    if (t.valid && t.local.sameBits(local) && (!parent || parent->version == t.parentVersion)) return t;
    const Mat4 own = Mat4::trs(localPosition, localRotation, localScale);
    t.localToWorld = parent ? parent->localToWorld * own : own;
    t.rotation = parent ? parent->rotation * localRotation : localRotation;
    t.local = local;
    t.parentVersion = parent ? parent->version : 0;
    ++t.version;
    t.valid = true;
    return t;
}

Vec3 SceneObject::position() const {
    return parent_ ? parent_->worldTransform().localToWorld.transformPoint(localPosition) : localPosition;
}

void SceneObject::setPosition(Vec3 p) { localPosition = parent_ ? parent_->worldToLocal().transformPoint(p) : p; }

void SceneObject::setRotation(Quat q) { localRotation = parent_ ? (parent_->rotation().inverse() * q).normalized() : q; }

Vec3 SceneObject::lossyScale() const {
    Vec3 s = localScale;
    for (const SceneObject* p = parent_; p; p = p->parent_) s = scale(s, p->localScale);
    return s;
}

void SceneObject::translate(Vec3 delta, Space space) {
    Vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
    setPosition(position() + worldDelta);
}

void SceneObject::rotate(Vec3 eulerDegrees, Space space) {
    Quat r = Quat::euler(eulerDegrees);
    if (space == Space::Self) localRotation = (localRotation * r).normalized();
    else setRotation((r * rotation()).normalized());
}

void SceneObject::lookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    if (dir.length() > 1e-6f) setRotation(Quat::lookRotation(dir, up));
}

void SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would leave walks along parent_, such as root(), without an end.
    if (parent == this || (parent && parent->isChildOf(*this))) {
        world_->log().error("setParent: '" + parent->name_ + "' cannot become the parent of '" + name_ + "', " +
                            (parent == this ? std::string("which is the object itself")
                                            : "which is one of its own children") +
                            ": the hierarchy is left as it was; move '" + parent->name_ + "' out of '" + name_ +
                            "' first");
        return;
    }
    // World values must be read while the old parent is still linked.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scl = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    // The new parent's version may happen to equal the stored parentVersion, so the version test
    // alone could keep a stale matrix.
    transform_.valid = false;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // World scale 6 under a parent scale of 2 becomes local 3; a zero parent axis keeps the
        // world value to avoid dividing by zero.
        localScale = {ps.x != 0 ? scl.x / ps.x : scl.x, ps.y != 0 ? scl.y / ps.y : scl.y, ps.z != 0 ? scl.z / ps.z : scl.z};
    }
    updateActiveInHierarchy();
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : at->children_)
            if (!c->destroyed_ && c->name_ == part) { next = c; break; }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path leaves at on this object, which counts as not found.
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

SceneObject* SceneObject::root() {
    SceneObject* r = this;
    while (r->parent_) r = r->parent_;
    return r;
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

ComponentClass& SceneObject::componentClass(TypeKey type, UpdateRun updateRun) {
    ComponentClass& cls = world_->componentClass(type);
    cls.updateRun = updateRun;
    return cls;
}

void SceneObject::attach(ComponentPtr c) {
    Component& ref = *c;
    // Set before registering, since registerComponent() reads the object and may call awake() at
    // once.
    ref.object_ = this;
    components_.push_back(std::move(c));
    world_->registerComponent(ref);
}

void SceneObject::sendMessage(std::string_view method, const MessageArg& arg) {
    // Index loop: a handler may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.isDestroyed()) c.receive(method, arg);
    }
}

}  // namespace vx
