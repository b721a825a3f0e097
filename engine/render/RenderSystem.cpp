/*
 * Builds each frame's draw list: camera and settings first, then the lights, then one entry per
 * sub-mesh that passes culling, and finally the entries sorted and merged into instanced items.
 * The order matters, since culling reads the matrices already placed in the list. Entries point at
 * the mesh and material pointers held by the renderers, so those must not change until buildItems
 * has copied them. The working vectors are members kept between frames, with room reserved ahead
 * of the gathering.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/World.h"
#include "engine/gfx/Renderer.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderComponent.h"

namespace vx {

namespace {

// An unweighted sum is enough for ranking; the colours already include the intensity.
float brightness(const DrawLight& l) { return l.color.r + l.color.g + l.color.b; }

// How far the nearest point of the box lies from p (0 inside it).
float distanceTo(const Bounds& b, Vec3 p) {
    Vec3 d = p - b.center;
    // Per axis, only the part beyond the half-extent counts: with extents of 1 around the origin,
    // the point (4, 0.5, 0) gives (3, 0, 0) and so a distance of 3.
    Vec3 out{std::max(0.0f, std::abs(d.x) - b.extents.x), std::max(0.0f, std::abs(d.y) - b.extents.y),
             std::max(0.0f, std::abs(d.z) - b.extents.z)};
    return out.length();
}

}  // namespace

// The six planes of the view volume, taken from the rows of projection x view, each with the
// length of its normal: worked out once a frame rather than once per renderer.
struct RenderSystem::ViewPlanes {
    struct Plane {
        float a, b, c, d, length;
    };
    Plane planes[6];

    explicit ViewPlanes(const Mat4& vp) {
        for (int plane = 0; plane < 6; ++plane) {
            int row = plane / 2;
            // Each row serves two opposite planes: a point is inside when -w <= x <= w, which
            // gives w + x >= 0 for the even plane and w - x >= 0 for the odd one, and likewise for
            // y and z.
            float sign = plane % 2 == 0 ? 1.0f : -1.0f;
            Plane& p = planes[plane];
            p.a = vp.at(3, 0) + sign * vp.at(row, 0);
            p.b = vp.at(3, 1) + sign * vp.at(row, 1);
            p.c = vp.at(3, 2) + sign * vp.at(row, 2);
            p.d = vp.at(3, 3) + sign * vp.at(row, 3);
            p.length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        }
    }

    // True when a sphere lies wholly outside one of the planes.
    bool outside(Vec3 center, float radius) const {
        // Dividing by the normal's length turns the plane value into a distance: a centre 3 units
        // outside with radius 2 gives -3 < -2 and is culled. A sphere near a corner may lie
        // outside the volume yet pass all six tests, which costs a needless draw but never loses a
        // visible object.
        for (const Plane& p : planes)
            if (p.length > 0 && (p.a * center.x + p.b * center.y + p.c * center.z + p.d) / p.length < -radius) return true;
        return false;
    }
};

RenderSystem& RenderSystem::of(World& world) {
    if (auto* s = world.system<RenderSystem>()) return *s;
    // The first caller adds the system, so users of the settings need no setup step before asking
    // for it.
    return world.addSystem(std::make_unique<RenderSystem>());
}

// Indexing the map creates a default set the first time a scene's handle is asked for.
RenderSettings& RenderSystem::settings(const World& world) { return settings_[world.activeScene().handle]; }

void RenderSystem::afterFrame(World& world) {
    // Settings belong to their scene: drop those of scenes that have been unloaded, and keep
    // those of a scene a background load is building.
    const int active = world.activeScene().handle, loading = world.loadingScene().handle;
    std::erase_if(settings_, [active, loading](const auto& item) { return item.first != active && item.first != loading; });
    // Renderers made after this frame's draw list (in the GUI pass, a task or a scene load)
    // get their room in the frame that made them.
    reserveForEveryRenderer(world);
}

// Has the renderer prepare the materials of a newly built scene, each distinct one once however
// many renderers share it. The member renderers_ serves as scratch space here and is emptied again
// at the end, so it keeps no pointers to this scene's components.
void RenderSystem::sceneBuilt(World& world, const SceneInfo& scene) {
    renderers_.clear();
    for (SceneObject* root : world.rootObjects(scene.handle)) root->getComponentsInChildren<RenderComponent>(renderers_, true);
    std::unordered_set<const Material*> prepared;
    for (const RenderComponent* r : renderers_)
        for (const MaterialPtr& material : r->materials)
            if (material && prepared.insert(material.get()).second) world.renderer().prepare(*material);
    renderers_.clear();
}

void RenderSystem::renderScene(World& world, Renderer& renderer) {
    buildDrawList(world, Camera::screenAspect(world));
    renderer.drawScene(list_);
}

void RenderSystem::buildDrawList(World& world, float aspect) {
    list_.clear();
    entries_.clear();
    Camera* camera = Camera::main(world);
    // Without a camera nothing is gathered, but renderScene still hands the cleared list to the
    // renderer.
    if (!camera) return;
    list_.hasCamera = true;
    list_.view = camera->viewMatrix();
    list_.projection = camera->projectionMatrix(aspect);
    list_.cameraPosition = camera->object().position();
    list_.clearColor = camera->backgroundColor;
    const RenderSettings& s = settings(world);
    list_.ambientLight = s.ambientLight;
    list_.fog = s;
    reserveForEveryRenderer(world);
    const QualityLevel& quality = world.platform().quality();
    gatherLights(world, quality.pixelLightCount);
    gatherEntries(world, *camera, quality.drawDistance);
    buildItems();
}

// Makes room for the largest list the current components could need, and recounts only when their
// number has changed. Three renderers, with a two-part mesh, a one-part mesh and no mesh, reserve
// 2 + 1 + 1 = 4 entries. This is only a forecast: a mesh that gains parts later just makes the
// vectors grow as they are filled.
void RenderSystem::reserveForEveryRenderer(const World& world) {
    const std::vector<Component*>& renderers = world.componentsOfType<RenderComponent>();
    const std::vector<Component*>& lights = world.componentsOfType<Light>();
    if (renderers.size() != reservedRenderers_) {
        reservedRenderers_ = renderers.size();
        // A renderer draws one entry per sub-mesh; one without a mesh yet may get one later.
        size_t most = 0;
        for (Component* c : renderers) {
            const MeshPtr& mesh = c->as<RenderComponent>()->drawnMesh();
            most += mesh ? static_cast<size_t>(std::max(mesh->subMeshCount(), 1)) : 1;
        }
        renderers_.reserve(renderers.size());
        entries_.reserve(most);
        order_.reserve(most);
        list_.items.reserve(most);
        list_.instanceMatrices.reserve(most);
    }
    if (lights.size() != reservedLights_) {
        reservedLights_ = lights.size();
        lightComponents_.reserve(lights.size());
        list_.lights.reserve(lights.size());
    }
}

void RenderSystem::gatherLights(World& world, int maxLights) {
    lightComponents_.clear();
    world.findObjectsOfType<Light>(lightComponents_);
    for (const Light* light : lightComponents_) {
        if (!light->enabled() || light->intensity <= 0) continue;
        Color c = light->color;
        list_.lights.push_back({light->direction(), {c.r * light->intensity, c.g * light->intensity, c.b * light->intensity, 1}});
    }
    // The quality level's limit is forced into the range the draw list supports, and a negative
    // one means no lights.
    const int kept = std::clamp(maxLights, 0, SceneDrawList::kMaxLights);
    if (static_cast<int>(list_.lights.size()) > kept) {
        // Sorting happens only when lights must be left out. With brightnesses 1, 3 and 2 and a
        // limit of 2, those of 3 and 2 remain; equal ones keep the order they were found in.
        std::stable_sort(list_.lights.begin(), list_.lights.end(),
                         [](const DrawLight& a, const DrawLight& b) { return brightness(a) > brightness(b); });
        list_.lights.resize(static_cast<size_t>(kept));
    }
}

void RenderSystem::gatherEntries(World& world, const Camera& camera, float drawDistance) {
    renderers_.clear();
    world.findObjectsOfType<RenderComponent>(renderers_);
    const ViewPlanes view(list_.projection * list_.view);
    for (RenderComponent* r : renderers_) {
        if (!r->enabled()) continue;
        // Must come before addEntries: a particle system rebuilds its quads and their bounds here,
        // and culling would otherwise judge last frame's mesh.
        r->prepareForCamera(camera);
        addEntries(*r, list_.cameraPosition, view, drawDistance);
    }
}

void RenderSystem::addEntries(const RenderComponent& r, Vec3 cameraPosition, const ViewPlanes& view,
                              float drawDistance) {
    const MeshPtr& mesh = r.drawnMesh();
    // The test for empty materials also protects the slot computation below, where size() - 1
    // would wrap around.
    if (!mesh || mesh->vertexCount() == 0 || r.materials.empty()) return;
    // World-space vertices already are where they belong, so the object's matrix must not move
    // them a second time.
    const Mat4 matrix = r.drawsInWorldSpace() ? Mat4::identity() : r.object().localToWorld();
    const Bounds world = r.worldBounds(mesh, matrix);
    // The box is tested as the sphere around it: extents (3, 4, 0) give a radius of 5.
    if (view.outside(world.center, world.extents.length())) return;
    // The background (the sky) stands behind everything at any distance.
    const bool beyondReach = distanceTo(world, cameraPosition) > drawDistance;
    const Vec3 toCamera = world.center - cameraPosition;
    // The squared distance sorts the same way as the distance and saves a square root.
    const float distance = dot(toCamera, toCamera);
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
        if (mesh->triangleCount(sub) == 0) continue;
        const size_t slot = std::min(static_cast<size_t>(sub), r.materials.size() - 1);
        const MaterialPtr& material = r.materials[slot];
        if (!material) continue;
        if (beyondReach && material->renderQueue() != RenderQueue::Background) continue;
        entries_.push_back({&mesh, &material, sub, static_cast<int>(material->renderQueue()),
                            static_cast<int>(material->shader), distance, matrix});
    }
}

void RenderSystem::buildItems() {
    order_.clear();
    // Sorting pointers avoids moving the matrices about. They stay valid because entries_ no
    // longer grows once gathering is over.
    for (const Entry& e : entries_) order_.push_back(&e);
    std::sort(order_.begin(), order_.end(), [](const Entry* a, const Entry* b) {
        if (a->queue != b->queue) return a->queue < b->queue;
        // Transparent surfaces blend over what is already drawn, so the farthest goes first. Other
        // queues ignore distance and go on to the keys below, which bring equal shader, material,
        // mesh and sub-mesh together for merging.
        if (a->queue == static_cast<int>(RenderQueue::Transparent) && a->distance != b->distance)
            return a->distance > b->distance;
        if (a->shader != b->shader) return a->shader < b->shader;
        if (a->material->get() != b->material->get()) return a->material->get() < b->material->get();
        if (a->mesh->get() != b->mesh->get()) return a->mesh->get() < b->mesh->get();
        return a->subMesh < b->subMesh;
    });
    for (const Entry* e : order_) {
        DrawItem* last = list_.items.empty() ? nullptr : &list_.items.back();
        // Only neighbours in the sorted order merge, so instancing never disturbs the
        // back-to-front order of transparent entries. Entries A, A, B become A with first matrix 0
        // and count 2, then B with first matrix 2 and count 1.
        if (last && last->mesh.get() == e->mesh->get() && last->material.get() == e->material->get() &&
            last->subMesh == e->subMesh) {
            ++last->instanceCount;
        } else {
            list_.items.push_back({*e->mesh, *e->material, e->subMesh,
                                   static_cast<uint32_t>(list_.instanceMatrices.size()), 1});
        }
        // Added after the item, whose start index is the matrix count before this push; one matrix
        // per entry keeps each item's instances contiguous.
        list_.instanceMatrices.push_back(e->matrix);
    }
}

}  // namespace vx
