/*
 * Builds the prefabs for coins, the land mine with its sign, the explosion and the bonuses. Each
 * maker with a mesh builds it once, up front, and the function given to makePrefab captures only
 * shared pointers, so copies of a prefab reuse one mesh and the kit's materials. Coins and bonuses
 * put csGold on a child named kCoinSpinnerName, and that name has to stay as it is for the lookup
 * by name to work. The explosion has no mesh and consists of three particle systems and a timer.
 */
#include "assets/models/PickupModels.h"

#include <string>

#include "assets/models/MeshBuilder.h"
#include "assets/models/Palette.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/AutoDestruct.h"
#include "game/csGold.h"

namespace vx::models {

namespace {

using namespace palette;

// The name serves both the mesh and the prefab, so each colour needs its own.
struct CoinLook {
    const char* name;
    Color face, rim;
};

CoinLook coinLook(CoinColor c) {
    switch (c) {
        case CoinColor::Silver: return {"GoldCoin1", kSilver, kSilverRim};
        case CoinColor::Ruby: return {"GoldCoin2", kRuby, kRubyRim};
        case CoinColor::Emerald: return {"GoldCoin3", kEmerald, kEmeraldRim};
        case CoinColor::Gold: break;
    }
    // Gold leaves the switch and ends here, as does a value outside the enum, so a look is
    // returned for any input.
    return {"GoldCoin", kGold, kGoldRim};
}

ParticleSystem& sparkles(SceneObject& parent, const ModelKit& kit, std::string name, Color color) {
    SceneObject& holder = parent.world().createObject(std::move(name), &parent);
    holder.localRotation = Quat::euler(-90, 0, 0);  // emit upwards
    auto& ps = holder.addComponent<ParticleSystem>();
    ps.materials = {kit.particles};
    ps.startColor = color;
    ps.startLifetime = 0.9f;
    ps.startSpeed = 0.5f;
    ps.startSize = 0.09f;
    ps.shapeAngle = 60;
    // With a lifetime of 0.9 s, about 14 * 0.9 = 12.6 sparkles are alive at once, well below the
    // cap of 40.
    ps.emission.rateOverTime = 14;
    ps.maxParticles = 40;
    return ps;
}

// A floating bonus: a glowing core and its emblem on a spinning child, with sparkles.
Prefab bonusPrefab(std::string name, const ModelKit& kit, const MeshBuilder& emblem, Color color) {
    // Core and emblem stay separate meshes because they use different materials, unlit glow and
    // lit flat, and because only the emblem's child carries csGold.
    MeshBuilder core;
    core.sphere(Place{{0, 0.25f, 0}}, 0.17f, 4, 8, color);
    MeshPtr coreMesh = core.build(name + " core");
    MeshPtr emblemMesh = emblem.build(name + " emblem");
    return makePrefab(name, [coreMesh, emblemMesh, kit, color](SceneObject& root) {
        SceneObject& spin = addMeshChild(root, std::string(kCoinSpinnerName), emblemMesh, kit.flat);
        spin.addComponent<csGold>();
        addMeshChild(root, "core", coreMesh, kit.glow);
        sparkles(root, kit, "sparkles", color);
    });
}

}  // namespace

Prefab makeCoin(const ModelKit& kit, CoinColor color) {
    CoinLook look = coinLook(color);
    MeshBuilder b;
    b.disc(Place{}, 0.14f, 0.04f, 14, look.face, look.rim);
    // The inner disc is narrower but thicker, 0.055 against 0.04, so it stands proud of the coin's
    // face instead of being buried in it.
    b.disc(Place{}, 0.09f, 0.055f, 10, shade(look.face, 0.85f), shade(look.face, 0.85f));
    MeshPtr mesh = b.build(look.name);
    MaterialPtr material = kit.flat;
    return makePrefab(look.name, [mesh, material](SceneObject& root) {
        SceneObject& spin = addMeshChild(root, std::string(kCoinSpinnerName), mesh, material);
        spin.addComponent<csGold>();
    });
}

Prefab makeLandMine(const ModelKit& kit) {
    MeshBuilder b;
    b.prism(Place{}, 0.17f, 0.14f, 0.06f, 10, kMetal);
    b.prism(Place{{0, 0.06f, 0}}, 0.05f, 0.04f, 0.04f, 8, kAlarm);
    for (int i = 0; i < 4; ++i) {
        // The four spikes stand at 45, 135, 225 and 315 degrees. Turning the offset by the same q
        // keeps each one 0.1 from the axis, within the body's top radius of 0.14.
        Quat q = Quat::euler(0, 45 + 90.0f * static_cast<float>(i), 0);
        b.prism(Place{q * Vec3{0, 0.06f, 0.1f}, q}, 0.015f, 0, 0.06f, 4, kSilverRim);
    }
    MeshPtr mesh = b.build("LandMine");
    MaterialPtr material = kit.flat;
    return makePrefab("LandMine", [mesh, material](SceneObject& root) { addMesh(root, mesh, material); });
}

Prefab makeLandMineSign(const ModelKit& kit) {
    // Placed 0.2 above the track surface; the board faces the runner (south at 0°).
    MeshBuilder b;
    // The post runs from -0.225 to 0.525, so with the pivot 0.2 above the track its foot sinks
    // 0.025 into the surface.
    b.box({0, 0.15f, 0}, {0.05f, 0.75f, 0.05f}, kWoodDark);
    // Makes an equilateral triangle around height 0.55 with r as the distance from centre to
    // corner; 0.87 and 0.5 are the sine and cosine of 60 degrees. For r = 0.24 the tip is at 0.79
    // and the base at 0.43.
    auto triangle = [&](float r, float z, Color c) {
        Vec3 top{0, 0.55f + r, z}, left{-r * 0.87f, 0.55f - r * 0.5f, z}, right{r * 0.87f, 0.55f - r * 0.5f, z};
        b.triangle(left, right, top, c);  // seen from -z
        b.triangle(left, top, right, c);  // and from behind
    };
    // Layers step toward -z so that none share a plane: the post's front is at -0.025, the dark
    // border at -0.03 and the yellow at -0.035. From behind, the larger dark triangle hides the
    // yellow one.
    triangle(0.24f, -0.03f, kInk);
    triangle(0.19f, -0.035f, kSignYellow);
    b.box({0, 0.58f, -0.04f}, {0.035f, 0.13f, 0.01f}, kInk);
    b.box({0, 0.47f, -0.04f}, {0.035f, 0.035f, 0.01f}, kInk);
    MeshPtr mesh = b.build("LandMineSign");
    MaterialPtr material = kit.flat;
    return makePrefab("LandMineSign", [mesh, material](SceneObject& root) { addMesh(root, mesh, material); });
}

Prefab makeExplosion(const ModelKit& kit) {
    return makePrefab("Explosion", [kit](SceneObject& root) {
        auto burst = [&](std::string name, Color color, float speed, float size, float life, float gravity) {
            SceneObject& holder = root.world().createObject(std::move(name), &root);
            holder.localRotation = Quat::euler(-90, 0, 0);
            auto& ps = holder.addComponent<ParticleSystem>();
            ps.materials = {kit.particles};
            ps.loop = false;
            ps.duration = 0.15f;
            // At this rate 0.15 s of emission gives about 60 particles per burst, half the cap of
            // 120.
            ps.emission.rateOverTime = 400;
            ps.startColor = color;
            ps.startSpeed = speed;
            ps.startSize = size;
            ps.startLifetime = life;
            ps.gravityModifier = gravity;
            ps.shapeAngle = 80;
            ps.maxParticles = 120;
        };
        burst("fire", {1, 0.55f, 0.1f, 1}, 4.5f, 0.5f, 0.6f, 0.3f);
        burst("sparks", {1, 0.9f, 0.4f, 1}, 7, 0.12f, 0.8f, 1);
        // The negative gravity factor lets the smoke drift up while the fire and sparks fall.
        burst("smoke", {0.3f, 0.28f, 0.26f, 0.8f}, 1.5f, 0.9f, 1.6f, -0.1f);
        auto& timer = root.addComponent<AutoDestruct>();
        // The smoke lasts longest, 0.15 s of emission plus 1.6 s of life, or 1.75 s. Keep this
        // time above that sum or the smoke vanishes in mid-air.
        timer.timeBeforeDestruct = 2;
        timer.OnlyDeactivate = true;  // back to the pool for the next explosion
    });
}

Prefab makeBonusMoreSpeed(const ModelKit& kit) {
    MeshBuilder arrow;  // a double chevron pointing ahead
    for (float z : {0.0f, 0.12f}) {
        // The opposite 45 degree turns bring the two arms together at the front, so each pass of
        // the loop adds one chevron.
        arrow.box(Place{{-0.07f, 0.25f, z}, Quat::euler(0, 45, 0)}, {0.06f, 0.08f, 0.2f}, kWhite);
        arrow.box(Place{{0.07f, 0.25f, z}, Quat::euler(0, -45, 0)}, {0.06f, 0.08f, 0.2f}, kWhite);
    }
    arrow.prism(Place{{0, 0.05f, 0}}, 0.2f, 0.16f, 0.04f, 8, shade(palette::kSpeed, 0.7f));
    return bonusPrefab("BonusMoreSpeed", kit, arrow, palette::kSpeed);
}

Prefab makeBonusSlowSpeedDown(const ModelKit& kit) {
    MeshBuilder glass;  // an hourglass
    // Both cones start with radius 0 at height 0.25 and widen away from it. The flipped one ends
    // at 0.09, exactly on top of the plate that starts at 0.05 and is 0.04 high.
    glass.prism(Place{{0, 0.25f, 0}}, 0.0f, 0.12f, 0.16f, 6, kWhite);
    glass.prism(Place{{0, 0.25f, 0}, Quat::euler(180, 0, 0)}, 0.0f, 0.12f, 0.16f, 6, kWhite);
    glass.prism(Place{{0, 0.05f, 0}}, 0.2f, 0.16f, 0.04f, 8, shade(palette::kSlow, 0.7f));
    return bonusPrefab("BonusSlowSpeedDown", kit, glass, palette::kSlow);
}

Prefab makeBonusUndestructable(const ModelKit& kit) {
    MeshBuilder shield;  // a heater shield with a cross
    shield.box({0, 0.3f, 0}, {0.26f, 0.2f, 0.05f}, kShield);
    shield.prism(Place{{0, 0.2f, 0}, Quat::euler(180, 45, 0)}, 0.0f, 0.18f, 0.14f, 4, kShield);
    // The cross bars reach from z -0.04 to -0.02 while the shield's front is at -0.025, so they
    // stand out 0.015 on that side only.
    shield.box({0, 0.28f, -0.03f}, {0.04f, 0.2f, 0.02f}, kWhite);
    shield.box({0, 0.3f, -0.03f}, {0.16f, 0.04f, 0.02f}, kWhite);
    shield.prism(Place{{0, 0.05f, 0}}, 0.2f, 0.16f, 0.04f, 8, shade(palette::kShield, 0.7f));
    return bonusPrefab("BonusUndestructable", kit, shield, palette::kShield);
}

}  // namespace vx::models
