/*
 * Assembles each piece of scenery from simple solids into a single mesh with colours per part.
 * Every maker fills a MeshBuilder and passes it to meshPrefab, which builds the mesh once and
 * returns a prefab that draws it on its root object with the kit's flat material. Rocks, column,
 * tree and ruins start with island(), whose top is at height 0, so their parts are measured up
 * from there. No colliders are added, so these objects are for show only.
 */
#include "assets/models/SceneryModels.h"

#include <string>

#include "assets/models/MeshBuilder.h"
#include "assets/models/Palette.h"
#include "engine/core/World.h"

namespace vx::models {

namespace {

using namespace palette;

// The island every scenery object stands on: a grassy top over an upside-down rock cone.
void island(MeshBuilder& b, float radius) {
    b.prism(Place{{0, -0.2f, 0}}, radius, radius * 0.95f, 0.2f, 7, kMoss);
    // Turned upside down, the cone starts with the same radius at the same height as the grass
    // layer, so the two meet without a step. A radius of 1 puts its tip at -0.2 - 2.2 = -2.4.
    b.prism(Place{{0, -0.2f, 0}, Quat::euler(180, 0, 0)}, radius, 0.05f, radius * 2.2f, 7, kStoneDark);
}

Prefab meshPrefab(std::string name, const ModelKit& kit, const MeshBuilder& b) {
    // The mesh has to be built first, as the name is moved away in the return.
    MeshPtr mesh = b.build(name);
    MaterialPtr material = kit.flat;
    return makePrefab(std::move(name), [mesh, material](SceneObject& root) { addMesh(root, mesh, material); });
}

}  // namespace

// Variants count from 1, and 1 to 4 pick rows 0 to 3 of the table. A 5 would reuse row 0, but with
// a wider island, a lighter shade and its own name.
Prefab makeRock(const ModelKit& kit, int variant) {
    MeshBuilder b;
    island(b, 0.9f + 0.1f * static_cast<float>(variant));
    struct Lump {
        Vec3 at, size, euler;
    };
    const Lump lumps[4][3] = {
        {{{0, 0.45f, 0}, {1.0f, 0.9f, 0.9f}, {0, 20, 8}}, {{0.45f, 0.25f, 0.3f}, {0.5f, 0.5f, 0.5f}, {10, 45, 0}}, {}},
        {{{0, 0.7f, 0}, {0.8f, 1.4f, 0.8f}, {0, 10, 5}}, {{-0.5f, 0.3f, 0.2f}, {0.6f, 0.6f, 0.6f}, {0, 30, 15}},
         {{0.4f, 0.2f, -0.3f}, {0.4f, 0.4f, 0.4f}, {20, 0, 10}}},
        {{{0, 0.35f, 0}, {1.4f, 0.7f, 1.0f}, {0, -15, 0}}, {{0.2f, 0.8f, 0}, {0.7f, 0.5f, 0.6f}, {0, 30, 10}}, {}},
        {{{-0.3f, 0.5f, 0}, {0.6f, 1.0f, 0.6f}, {0, 0, -12}}, {{0.35f, 0.4f, 0.1f}, {0.6f, 0.8f, 0.6f}, {0, 40, 14}},
         {{0, 0.15f, 0.45f}, {0.5f, 0.3f, 0.4f}, {0, 10, 0}}},
    };
    // Rows with only two lumps end in an empty entry; its size is 0 and the test on size.x leaves
    // it out.
    for (const Lump& l : lumps[(variant - 1) % 4])
        if (l.size.x > 0)
            b.box(Place{l.at, Quat::euler(l.euler)}, l.size, shade(kRock, 0.9f + 0.05f * static_cast<float>(variant)));
    return meshPrefab("Rock" + std::to_string(variant), kit, b);
}

Prefab makeColumn(const ModelKit& kit) {
    MeshBuilder b;
    island(b, 0.8f);
    b.slab({0, 0.15f, 0}, {0.8f, 0.3f, 0.8f}, kStoneSide, kStoneTop);
    // The shaft ends at 3.1 and the slab above begins at 3.075, so the overlap of 0.025 hides the
    // joint.
    b.prism(Place{{0, 0.3f, 0}}, 0.28f, 0.25f, 2.8f, 8, kStoneTop);
    b.slab({0, 3.2f, 0}, {0.75f, 0.25f, 0.75f}, kStoneSide, kStoneTop);
    b.box(Place{{0.05f, 3.45f, 0}, Quat::euler(0, 0, 8)}, {0.5f, 0.2f, 0.5f}, kStoneSide);  // broken top
    return meshPrefab("Column", kit, b);
}

Prefab makeTree(const ModelKit& kit) {
    MeshBuilder b;
    island(b, 0.9f);
    b.prism(Place{{0, 0, 0}}, 0.16f, 0.12f, 1.2f, 6, kBark);
    // The crowns overlap, spanning 0.9 to 2.2, 1.5 to 2.6 and 2.1 to 3.0, and the trunk ends
    // inside the lowest. Turning each by a further 25 degrees keeps their edges from lining up.
    b.prism(Place{{0, 0.9f, 0}}, 0.9f, 0, 1.3f, 7, kLeavesDark);
    b.prism(Place{{0, 1.5f, 0}, Quat::euler(0, 25, 0)}, 0.7f, 0, 1.1f, 7, kLeaves);
    b.prism(Place{{0, 2.1f, 0}, Quat::euler(0, 50, 0)}, 0.45f, 0, 0.9f, 7, shade(kLeaves, 1.15f));
    return meshPrefab("Tree", kit, b);
}

Prefab makeRuin(const ModelKit& kit, int variant) {
    MeshBuilder b;
    island(b, 1.1f);
    // Only 1 gives the wall; any other number gives the stumps, still named after the number
    // passed in.
    if (variant == 1) {
        // A broken wall: rows of blocks, fewer toward the top.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4 - row; ++col) {
                // Odd rows shift by half the 0.5 block pitch, as in real masonry: row 0 starts at
                // -0.75 and row 1 at -0.5. Blocks are 0.47 wide, which leaves joints of 0.03.
                float x = -0.75f + 0.5f * static_cast<float>(col) + 0.25f * static_cast<float>(row % 2);
                b.slab({x, 0.2f + 0.4f * static_cast<float>(row), 0}, {0.47f, 0.37f, 0.45f}, kStoneSide,
                       (row + col) % 2 ? kStoneTop : shade(kStoneTop, 0.92f));
            }
        b.box({0.7f, 0.15f, 0.5f}, {0.4f, 0.3f, 0.35f}, kStoneSide);
    } else {
        // Two column stumps and a fallen lintel.
        b.prism(Place{{-0.5f, 0, -0.2f}}, 0.25f, 0.23f, 1.6f, 8, kStoneTop);
        b.prism(Place{{0.5f, 0, -0.2f}}, 0.25f, 0.23f, 0.9f, 8, kStoneTop);
        b.slab(Vec3{0.1f, 0.17f, 0.45f}, {1.4f, 0.34f, 0.4f}, kStoneSide, kStoneTop);
        // The cap spans 1.6 to 1.8 and so rests exactly on the taller stump.
        b.box({-0.5f, 1.7f, -0.2f}, {0.6f, 0.2f, 0.6f}, kStoneSide);
    }
    return meshPrefab("Ruin" + std::to_string(variant), kit, b);
}

Prefab makeArch(const ModelKit& kit) {
    MeshBuilder b;
    constexpr float kSpan = 1.35f, kTop = 2.7f;
    for (float x : {-kSpan, kSpan}) {
        // The pillar reaches from -1.2 up to kTop, and the tapered foot below it runs from -3.5 to
        // -1.2, so changing one height means changing the other.
        b.slab({x, kTop / 2 - 0.6f, 0}, {0.45f, kTop + 1.2f, 0.5f}, kStoneSide, kStoneTop);
        b.prism(Place{{x, -3.5f, 0}}, 0.2f, 0.35f, 2.3f, 6, kStoneDark);
    }
    // Voussoirs on a half circle from pillar to pillar.
    constexpr int kStones = 9;
    for (int i = 0; i < kStones; ++i) {
        // The half step centres each stone in its share of the arc: stone 0 sits at 10 degrees,
        // stone 4 at 90 and stone 8 at 170.
        float a = kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(kStones);
        // The factor 0.7 flattens the curve, so it rises 0.945 above the pillars instead of 1.35.
        Vec3 at{-std::cos(a) * kSpan, kTop + std::sin(a) * kSpan * 0.7f, 0};
        // Rolls each stone to follow the curve: 80 degrees at the first stone, 0 at the middle one
        // and -80 at the last.
        float roll = -(a * kRad2Deg - 90);
        b.box(Place{at, Quat::euler(0, 0, roll)}, {0.5f, 0.42f, 0.55f}, (i % 2) ? kStoneTop : shade(kStoneTop, 0.9f));
    }
    b.box({0, kTop + kSpan * 0.7f + 0.15f, 0}, {0.5f, 0.3f, 0.6f}, kMoss);
    return meshPrefab("Arch", kit, b);
}

}  // namespace vx::models
