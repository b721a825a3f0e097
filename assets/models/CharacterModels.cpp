/*
 * Builds the runner, its ragdoll and the enemies on one humanoid rig. The meshes, clips and
 * textures of a figure are made once, and the prefab's build function captures handles to them, so
 * it has only objects and components to create for an instance. Inside that function the order
 * matters: buildHumanoidRig() lays out the bones, dress() then finds them by path and hangs meshes
 * on them, and the physics and animation components follow. Bone names and paths tie these steps
 * together, so meshes, poses and colliders must all agree on them.
 */
#include "assets/models/CharacterModels.h"

#include <map>
#include <memory>
#include <string>

#include "assets/models/MeshBuilder.h"
#include "assets/models/Palette.h"
#include "engine/anim/Animation.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/TextureAnimationChange.h"

namespace vx::models {

namespace {

using namespace palette;

// The rig is 1 unit tall; the runner stands a little taller so that it reads well from the
// follow camera, and its ragdoll matches it.
constexpr float kRunnerScale = 1.3f;

// The order of the colours matters, because the constants below fill them by position. limbScale
// is left out where limbs keep the rig's full thickness.
struct Outfit {
    Color skin, shirt, pants, hair, shoes;
    float limbScale = 1;  // thinner limbs for the skeleton
};

const Outfit kRunnerOutfit{rgb(242, 196, 150), rgb(246, 128, 36), rgb(52, 84, 164), rgb(72, 46, 28), kWhite};
const Outfit kBruteOutfit{rgb(112, 172, 82), rgb(128, 84, 50), rgb(86, 62, 44), rgb(60, 90, 40), rgb(60, 44, 30)};
const Outfit kSkeletonOutfit{rgb(236, 230, 212), rgb(236, 230, 212), rgb(214, 206, 186), rgb(236, 230, 212),
                             rgb(180, 172, 150), 0.6f};

// The box of a bone's limb, in the bone's space.
Vec3 limbCenter(const RigBone& bone) { return {0, bone.hangsDown ? -bone.size.y / 2 : bone.size.y / 2, 0}; }

// Matches parts of names so that one test covers the bones of both sides. Whatever matches neither
// test, such as the thighs and calves, falls through to the trousers' colour.
Color boneColor(const Outfit& o, std::string_view name) {
    if (name == "Head" || name.find("Forearm") != std::string_view::npos) return o.skin;
    if (name == "Spine" || name.find("UpperArm") != std::string_view::npos) return o.shirt;
    return o.pants;
}

// One mesh per bone, built once per character kind and shared by all its instances.
std::map<std::string, MeshPtr, std::less<>> bodyMeshes(const Outfit& o, const std::string& kind) {
    std::map<std::string, MeshPtr, std::less<>> meshes;
    for (const RigBone& bone : humanoidBones()) {
        std::string_view name = boneName(bone.path);
        // A bone without height, such as the root bone, gets no entry in the map, and dress()
        // passes over it for that reason.
        if (bone.size.y <= 0) continue;
        bool limb = bone.hangsDown;
        // Only the thickness is scaled. The length stays that of the rig, so a thin limb still
        // reaches the next joint: at 0.6 a limb 0.1 wide becomes 0.06 wide and no shorter.
        Vec3 size = limb ? Vec3{bone.size.x * o.limbScale, bone.size.y, bone.size.z * o.limbScale} : bone.size;
        MeshBuilder b;
        if (name == "Head") {
            // A big head reads better at phone size; hair on top, eyes toward +z.
            b.box(Place{{0, 0.1f, 0}}, {0.2f, 0.2f, 0.19f}, o.skin);
            // The head's top is at 0.1 + 0.1 = 0.2 and the hair spans 0.18 to 0.23, so it caps the
            // head without sharing a face with it. The eyes likewise reach z = 0.101, just in
            // front of the face at 0.095; level faces would flicker.
            b.box(Place{{0, 0.205f, -0.01f}}, {0.21f, 0.05f, 0.2f}, o.hair);
            for (float x : {-0.045f, 0.045f}) b.box({x, 0.11f, 0.096f}, {0.03f, 0.04f, 0.01f}, kInk);
        } else if (name == "Spine" && kind != "Runner") {
            b.box(Place{limbCenter(bone)}, size, kWhite);  // the vest texture gives its colours
        } else {
            b.box(Place{limbCenter(bone)}, size, boneColor(o, name));
        }
        // The shoe joins the calf's own mesh and so needs no bone. Its centre lies 0.03 above the
        // calf's lower end and it is 0.06 high, which puts the sole exactly level with that end;
        // it reaches further forward (z = 0.105) than back (-0.045).
        if (name.find("Calf") != std::string_view::npos)
            b.box({0, -bone.size.y + 0.03f, 0.03f}, {0.1f, 0.06f, 0.15f}, o.shoes);
        // The key is the bare bone name, which dress() looks up again. Names must be unique within
        // the rig, since emplace keeps the first mesh and drops a later one with the same key.
        meshes.emplace(std::string(name), b.build(kind + " " + std::string(name)));
    }
    return meshes;
}

// Needs the rig to exist under rigRoot already: the result of findChild() is used without a null
// test. A null torso material means that the spine is drawn with the flat material like the other
// bones.
void dress(SceneObject& rigRoot, const std::map<std::string, MeshPtr, std::less<>>& meshes, const MaterialPtr& flat,
           const MaterialPtr& torso) {
    for (const RigBone& bone : humanoidBones()) {
        auto it = meshes.find(boneName(bone.path));
        if (it == meshes.end()) continue;
        SceneObject* o = rigRoot.findChild(bone.path);
        if (torso && it->first == "Spine") {
            o->addComponent<SkinnedMeshRenderer>(it->second, torso);
        } else {
            addMesh(*o, it->second, flat);
        }
    }
}

// The humanoid clips, with every bone path under a prefix (the runner's rig is one level down).
AnimationClipPtr underPath(const AnimationClipPtr& clip, const std::string& prefix) {
    // The new clip holds on to the old one and calls its sampler first, then rewrites the paths it
    // delivered. The prefix has to end in a slash: "character/" turns "a/b" into "character/a/b".
    return makeClip(clip->name, clip->length, clip->wrapMode, [clip, prefix](float t, Pose& out) {
        clip->sampler(t, out);
        for (BonePose& b : out) b.path.insert(0, prefix);
    });
}

// Returns the particle system so that the caller can reach the new child through object() and
// switch it off. The live count settles near rate times lifetime, 40 * 0.5 = 20 for the speed
// trail, well below the cap of 80.
ParticleSystem& effectParticles(SceneObject& parent, const ModelKit& kit, std::string name, Color color, float rate) {
    SceneObject& holder = parent.world().createObject(std::move(name), &parent);
    holder.localPosition = {0, 0.4f, -0.2f};
    holder.localRotation = Quat::euler(0, 180, 0);  // trails behind the runner
    auto& ps = holder.addComponent<ParticleSystem>();
    ps.materials = {kit.particles};
    ps.startColor = color;
    ps.startLifetime = 0.5f;
    ps.startSpeed = 1.2f;
    ps.startSize = 0.12f;
    ps.shapeAngle = 30;
    ps.emission.rateOverTime = rate;
    ps.maxParticles = 80;
    return ps;
}

// Integer division makes the bands two pixels wide. With stripes, rows 0 and 1 take b, rows 2 and
// 3 take a, and so on; without, x + y is used instead of y, which gives diagonal bands.
TexturePtr vestTexture(Color a, Color b, bool stripes) {
    auto t = std::make_shared<Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) t->setPixel(x, y, ((stripes ? y / 2 : (x + y) / 2) % 2) ? a : b);
    t->wrapMode = WrapMode::Clamp;
    t->apply();
    return t;
}

// The trunk is heavier than the limbs: 6 for the root bone and 5 for the spine, against 2 for a
// thigh and 1 for the rest.
float boneMass(std::string_view name) {
    if (name == "Bip01") return 6;
    if (name == "Spine") return 5;
    if (name.find("Thigh") != std::string_view::npos) return 2;
    return 1;
}

}  // namespace

Prefab makeRunner(const ModelKit& kit) {
    auto meshes = bodyMeshes(kRunnerOutfit, "Runner");
    // Must equal the name of the child that carries the rig below, plus a slash, or the clips
    // would address bones that don't exist.
    const std::string prefix = "character/";
    std::vector<AnimationClipPtr> clips = {
        underPath(makeRunClip("run"), prefix),         underPath(makeJumpClip("jump"), prefix),
        underPath(makeLowJumpClip("lowjump"), prefix), underPath(makeSlideClip("slide"), prefix),
        underPath(makeSlideClip("slide_fake"), prefix), underPath(makeAttackClip("attack"), prefix),
        underPath(makePowerAttackClip("powerattack"), prefix),
    };
    MeshBuilder bubble;
    bubble.sphere(Place{{0, 0.5f, 0}}, 0.65f, 6, 10, kWhite);
    MeshPtr bubbleMesh = bubble.build("ShieldBubble");
    return makePrefab("Runner", [kit, meshes, clips, bubbleMesh](SceneObject& root) {
        World& w = root.world();
        w.createObject("Cube", &root).localPosition = {0, 0.5f, 0};
        SceneObject& character = w.createObject("character", &root);
        // The scale sits on this child and not on the root, so the anchor and the effect holders
        // beside it keep their own sizes.
        character.localScale = Vec3::one() * kRunnerScale;
        buildHumanoidRig(character);
        dress(character, meshes, kit.flat, nullptr);

        SceneObject& speed = w.createObject(std::string(kSpeedEffectName), &root);
        // Only the child with the particles is switched off. The holder stays active, and so does
        // the shield's holder, whose bubble and sparkles are switched off one by one.
        effectParticles(speed, kit, "SpeedTrail", palette::kSpeed, 40).object().setActive(false);
        SceneObject& shield = w.createObject(std::string(kShieldEffectName), &root);
        addMeshChild(shield, "ShieldBubble", bubbleMesh, kit.shield).setActive(false);
        effectParticles(shield, kit, std::string(kShieldSparklesName), palette::kShield, 25).object().setActive(false);

        auto& player = root.addComponent<Animation>();
        // The first clip in the list becomes the default, so "run" has to stay at the front.
        player.clip = clips.front();
        for (const auto& c : clips) player.addClip(c);
    });
}

// Here the rig hangs directly under the root, so bone paths need no prefix and the root itself
// takes the runner's scale.
Prefab makeRagdoll(const ModelKit& kit) {
    auto meshes = bodyMeshes(kRunnerOutfit, "Ragdoll");
    return makePrefab("Ragdoll", [kit, meshes](SceneObject& root) {
        root.localScale = Vec3::one() * kRunnerScale;
        buildHumanoidRig(root);
        dress(root, meshes, kit.flat, nullptr);
        for (const RigBone& bone : humanoidBones()) {
            SceneObject* o = root.findChild(bone.path);
            std::string_view name = boneName(bone.path);
            // The root bone has no limb of its own. Its body spans the space between the legs
            // and starts at the bone, where the body's centre of mass lies: a box away from it
            // would let the centre swing below the ground.
            Vec3 center = bone.size.y > 0 ? limbCenter(bone) : Vec3{0, 0.25f, 0};
            // The height of 0.5 belongs with the centre at 0.25 above: together they make the box
            // run from 0 to 0.5 along the bone's y axis. Change both or neither.
            Vec3 size = bone.size.y > 0 ? bone.size : Vec3{0.14f, 0.5f, 0.1f};
            o->addComponent<BoxCollider>(center, size);
            auto& body = o->addComponent<Rigidbody>();
            body.setMass(boneMass(name));
            // A joint needs its parent's body, so humanoidBones() must list a parent before its
            // children. The topmost bone hangs on the root, which has no body, and therefore stays
            // without a joint.
            if (SceneObject* parent = o->parent(); parent != &root)
                o->addComponent<CharacterJoint>(ref(parent->getComponent<Rigidbody>()));
        }
    });
}

// The vest material and textures are made once per call and shared by the instances. The spine's
// mesh is white because the material's texture supplies its colours.
Prefab makeEnemy(const ModelKit& kit, EnemyKind kind) {
    bool brute = kind == EnemyKind::Brute;
    std::string name = brute ? "EnemyBrute" : "EnemySkeleton";
    auto meshes = bodyMeshes(brute ? kBruteOutfit : kSkeletonOutfit, name);
    auto torso = std::make_shared<Material>(ShaderKind::Lit, name + " vest");
    std::vector<TexturePtr> vests = brute ? std::vector<TexturePtr>{vestTexture(rgb(128, 84, 50), rgb(96, 60, 36), true),
                                                                    vestTexture(rgb(150, 40, 40), rgb(110, 30, 30), false),
                                                                    vestTexture(rgb(70, 70, 80), rgb(40, 40, 48), true)}
                                          : std::vector<TexturePtr>{vestTexture(rgb(236, 230, 212), rgb(60, 56, 50), true),
                                                                    vestTexture(rgb(236, 230, 212), rgb(120, 40, 40), true)};
    torso->setMainTexture(vests.front());
    AnimationClipPtr idle = makeIdleClip("idle"), death = makeDeathClip(std::string(kEnemyDeathClip));
    return makePrefab(name, [kit, meshes, torso, vests, brute, idle, death](SceneObject& root) {
        buildHumanoidRig(root);
        dress(root, meshes, kit.flat, torso);
        if (brute) root.localScale = {1.15f, 1.1f, 1.15f};
        // The box runs from 0.04 to 1.0 in height (0.52 ± 0.48), so its underside stays slightly
        // clear of the root's origin.
        root.addComponent<BoxCollider>(Vec3{0, 0.52f, 0}, Vec3{0.45f, 0.96f, 0.35f});
        auto& body = root.addComponent<Rigidbody>();
        body.setMass(8);
        // Movement along x and z remains free; height and all rotation are locked.
        body.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
        auto& player = root.addComponent<Animation>();
        player.clip = idle;
        player.addClip(death);
        auto& change = root.addComponent<TextureAnimationChange>();
        change.Textures = vests;
        // These entries are clip names and must match the name given to makeIdleClip(). The death
        // clip is known to the player but stays out of this list.
        change.Animations = {"idle"};
    });
}

}  // namespace vx::models
