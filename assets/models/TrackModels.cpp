/*
 * Builds the track tiles in two looks, stone and wooden bridge, centred on the pivot with the way
 * running along z and the walking surface at kSurfaceY. A maker describes a tile as a TileShape,
 * and tilePrefab turns its areas into both visible ground and box colliders, while everything in
 * extra is only drawn. A gap is therefore a real hole because no area covers it, and kerbs, rails,
 * obstacles and ragged edges get no collider here. The broken tile wraps such a prefab to add its
 * falling pieces, and the bridge-to-stone tile repeats the steps itself because it mixes both
 * looks.
 */
#include "assets/models/TrackModels.h"

#include <string>
#include <vector>

#include "assets/models/BreakAnimation.h"
#include "assets/models/MeshBuilder.h"
#include "assets/models/Palette.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

namespace vx::models {

namespace {

using namespace palette;

constexpr float kHalfLength = kCellLength / 2;
constexpr float kHalfWidth = kTrackWidth / 2;

// A rectangle of walking surface in the tile's plane: x and z ranges.
struct Area {
    // Bounds must run from low to high: width() and length() are plain differences that become
    // slab and collider sizes, so swapped bounds would turn those negative.
    float x0, x1, z0, z1;
    Vec3 center(float y) const { return {(x0 + x1) / 2, y, (z0 + z1) / 2}; }
    float width() const { return x1 - x0; }
    float length() const { return z1 - z0; }
};

// What one tile is made of: its surfaces (each also a collider) and extra solids.
struct TileShape {
    std::vector<Area> areas;
    // Goes into the tile's mesh after the surfaces but gets no collider, so anything the runner
    // must stand on belongs in areas.
    MeshBuilder extra;
};

// Stone: slabs with grooves every two metres along the longer side, a pillar under the middle.
void stoneArea(MeshBuilder& b, const Area& a) {
    // The longer side sets the direction of the cuts, and a square counts as running along z.
    bool alongZ = a.length() >= a.width();
    float span = alongZ ? a.length() : a.width();
    // Rounds to the nearest whole number of blocks and keeps at least one: a span of 3 gives 2
    // blocks of 1.5, and a span of 0.5 still gives 1.
    int blocks = std::max(1, static_cast<int>(span / 2.0f + 0.5f));
    for (int i = 0; i < blocks; ++i) {
        float t0 = static_cast<float>(i) / static_cast<float>(blocks), t1 = static_cast<float>(i + 1) / static_cast<float>(blocks);
        // Taking 0.03 off both ends of each block leaves a groove of 0.06 between neighbours, and
        // also 0.03 at the ends of the area.
        Area piece = alongZ ? Area{a.x0, a.x1, lerp(a.z0, a.z1, t0) + 0.03f, lerp(a.z0, a.z1, t1) - 0.03f}
                            : Area{lerp(a.x0, a.x1, t0) + 0.03f, lerp(a.x0, a.x1, t1) - 0.03f, a.z0, a.z1};
        Color top = (i % 2 == 0) ? kStoneTop : shade(kStoneTop, 0.94f);
        // Half the height of 0.5 is taken off the centre, which puts the top exactly at kSurfaceY,
        // level with the collider.
        b.slab(piece.center(kSurfaceY - 0.25f), {piece.width(), 0.5f, piece.length()}, kStoneSide, top);
    }
}

void stonePillar(MeshBuilder& b, Vec3 at) {
    b.prism(Place{{at.x, -5.5f, at.z}}, 0.3f, 0.5f, 5.8f, 6, kStoneDark);
}

// Bridge: planks across the way of travel on two stringers.
void bridgeArea(MeshBuilder& b, const Area& a) {
    bool alongZ = a.length() >= a.width();
    float span = alongZ ? a.length() : a.width();
    // Planks are about 0.5 apart, stretched or squeezed to fill the span evenly: a span of 2.4
    // gives 5 planks at a pitch of 0.48, each 0.4 long with a gap of 0.08.
    int planks = std::max(1, static_cast<int>(span / 0.5f + 0.5f));
    for (int i = 0; i < planks; ++i) {
        float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(planks);
        float pitch = span / static_cast<float>(planks);
        Vec3 c = alongZ ? Vec3{(a.x0 + a.x1) / 2, kSurfaceY - 0.04f, lerp(a.z0, a.z1, t)}
                        : Vec3{lerp(a.x0, a.x1, t), kSurfaceY - 0.04f, (a.z0 + a.z1) / 2};
        Vec3 size = alongZ ? Vec3{a.width(), 0.08f, pitch - 0.08f} : Vec3{pitch - 0.08f, 0.08f, a.length()};
        // Every third plank, starting with the second, is a little darker to break up the pattern.
        b.slab(c, size, kPlank, (i % 3 == 1) ? shade(kPlankTop, 0.92f) : kPlankTop);
    }
    // The stringers lie at 30 and 70 percent of the width. Their tops are 0.08 below the surface,
    // just where the planks' undersides are.
    for (float side : {0.3f, 0.7f}) {
        Vec3 c = alongZ ? Vec3{lerp(a.x0, a.x1, side), kSurfaceY - 0.15f, (a.z0 + a.z1) / 2}
                        : Vec3{(a.x0 + a.x1) / 2, kSurfaceY - 0.15f, lerp(a.z0, a.z1, side)};
        Vec3 size = alongZ ? Vec3{0.12f, 0.14f, a.length()} : Vec3{a.width(), 0.14f, 0.12f};
        b.box(c, size, kWoodDark);
    }
}

// A rope rail along a line at the side of the way, with posts at both ends.
void rail(MeshBuilder& b, Vec3 from, Vec3 to) {
    // Heights in from and to are ignored; posts reach from 0.075 below the surface to 0.675 above
    // it, a little past the rope at 0.6.
    for (Vec3 p : {from, to}) b.box({p.x, kSurfaceY + 0.3f, p.z}, {0.1f, 0.75f, 0.1f}, kWoodDark);
    Vec3 mid = (from + to) * 0.5f;
    Vec3 d = to - from;
    // The rope is a box along x or z, and the minimum of 0.04 gives it thickness in the direction
    // where the line has no extent. A slanting line would come out as a wide flat sheet, so rails
    // must follow an axis.
    Vec3 size{std::max(std::fabs(d.x), 0.04f), 0.04f, std::max(std::fabs(d.z), 0.04f)};
    b.box({mid.x, kSurfaceY + 0.6f, mid.z}, size, kRope);
}

// Works like the rope of a rail and needs a line along x or z too. The block rises 0.08 above the
// surface and reaches 0.04 below it, which hides the seam with the slab.
void kerb(MeshBuilder& b, Vec3 from, Vec3 to) {
    Vec3 mid = (from + to) * 0.5f;
    Vec3 d = to - from;
    Vec3 size{std::max(std::fabs(d.x), 0.1f), 0.12f, std::max(std::fabs(d.z), 0.1f)};
    b.box({mid.x, kSurfaceY + 0.02f, mid.z}, size, kStoneDark);
}

void surface(MeshBuilder& b, TileLook look, const Area& a) {
    if (look == TileLook::Stone)
        stoneArea(b, a);
    else
        bridgeArea(b, a);
}

// Edges along the sides of a south-north stretch.
void sides(MeshBuilder& b, TileLook look, float x0, float x1, float z0, float z1) {
    // Edges are centred 0.05 outside the area; a kerb 0.1 wide thus touches the walking surface
    // without covering it.
    for (float x : {x0 - 0.05f, x1 + 0.05f}) {
        if (look == TileLook::Stone)
            kerb(b, {x, 0, z0}, {x, 0, z1});
        else
            rail(b, {x, 0, z0 + 0.1f}, {x, 0, z1 - 0.1f});
    }
}

Prefab tilePrefab(std::string name, const ModelKit& kit, TileShape shape, TileLook look) {
    MeshBuilder b;
    // All areas take the one look passed in, so a tile with mixed ground can't be built here.
    for (const Area& a : shape.areas) surface(b, look, a);
    b.append(shape.extra);
    MeshPtr mesh = b.build(name);
    MaterialPtr material = kit.flat;
    std::vector<Area> areas = shape.areas;
    // The areas are captured by value because the shape is gone when the prefab is built later.
    // Each collider is one plain box over its whole area, so grooves and gaps between planks don't
    // show up in the physics, and a bridge is as thick as stone there.
    return makePrefab(name, [mesh, material, areas](SceneObject& root) {
        addMesh(root, mesh, material);
        for (const Area& a : areas)
            root.addComponent<BoxCollider>(a.center(kSurfaceY - 0.25f), Vec3{a.width(), 0.5f, a.length()});
    });
}

const char* lookName(TileLook look) { return look == TileLook::Stone ? "Stone" : "Bridge"; }

Area fullArea() { return {-kHalfWidth, kHalfWidth, -kHalfLength, kHalfLength}; }

// A gap must read from far down the track: both rims carry a band of yellow and black
// warning stripes across the way, and a red post with a white band stands at each corner.
void gapWarnings(MeshBuilder& b) {
    constexpr int kStripes = 6;
    constexpr float kBand = 0.4f;
    const float stripe = kTrackWidth / kStripes;
    for (float rim : {-kGapHalf, kGapHalf}) {
        float inward = rim < 0 ? -1.0f : 1.0f;  // from the rim onto the remaining ground
        for (int i = 0; i < kStripes; ++i) {
            // Each stripe takes a sixth of the track width, and the half step centres it in its
            // share. The box reaches from 0.003 below the surface to 0.027 above, so it doesn't
            // flicker against the ground.
            Vec3 at{-kHalfWidth + stripe * (static_cast<float>(i) + 0.5f), kSurfaceY + 0.012f, rim + inward * kBand / 2};
            b.box(at, {stripe, 0.03f, kBand}, i % 2 == 0 ? kSignYellow : kInk);
        }
        for (float x : {-kHalfWidth - 0.12f, kHalfWidth + 0.12f}) {
            Vec3 foot{x, kSurfaceY, rim + inward * 0.1f};
            b.box({foot.x, foot.y + 0.45f, foot.z}, {0.12f, 0.9f, 0.12f}, kAlarm);
            // Being 0.01 wider than the post, the band shows on all four sides instead of sharing
            // the post's faces.
            b.box({foot.x, foot.y + 0.7f, foot.z}, {0.13f, 0.14f, 0.13f}, kWhite);
        }
    }
}

MeshBuilder brokenEdges(TileLook look) {
    MeshBuilder b;
    // Ragged teeth at both rims of the gap.
    const float teeth[][2] = {{-0.55f, 0.22f}, {0.0f, 0.12f}, {0.5f, 0.28f}};
    for (float rim : {-kGapHalf, kGapHalf}) {
        // The sign is the opposite of the one in gapWarnings, because the teeth point into the gap
        // and the stripes lie on the ground.
        float dir = rim < 0 ? 1.0f : -1.0f;
        for (const auto& t : teeth) {
            Color c = look == TileLook::Stone ? kStoneSide : kPlank;
            // Half the tooth's length as offset makes it start right at the rim: a length of 0.22
            // reaches 0.22 into the gap. Colliders end at the rim, so teeth carry nobody.
            b.box({t[0], kSurfaceY - 0.2f, rim + dir * t[1] * 0.5f}, {0.45f, 0.4f, t[1]}, c);
        }
    }
    gapWarnings(b);
    return b;
}

// The pieces that tumble down when the runner falls into the gap.
MeshPtr breakPieceMesh(TileLook look) {
    MeshBuilder b;
    Color c = look == TileLook::Stone ? kStoneSide : kPlank;
    // The tilt is part of the mesh, which is centred on the origin, so the pieces that share it
    // need only a position.
    b.box(Place{{0, 0, 0}, Quat::euler(10, 25, 5)}, {0.35f, 0.3f, 0.3f}, c);
    return b.build(std::string("break piece ") + lookName(look));
}

}  // namespace

Prefab makeStraightTile(const ModelKit& kit, TileLook look) {
    TileShape shape;
    shape.areas = {fullArea()};
    sides(shape.extra, look, -kHalfWidth, kHalfWidth, -kHalfLength, kHalfLength);
    if (look == TileLook::Stone) stonePillar(shape.extra, {0, 0, 0});
    return tilePrefab(look == TileLook::Stone ? "ITile" : "Bridge_ITile", kit, std::move(shape), look);
}

Prefab makeCornerTile(const ModelKit& kit, TileLook look) {
    TileShape shape;
    // The way enters from the west and leaves to the north: a middle square, a west arm and a
    // north arm. They touch without overlapping, so no two surfaces or colliders share the same
    // ground.
    shape.areas = {{-kHalfWidth, kHalfWidth, -kHalfWidth, kHalfWidth},
                   {-kHalfLength, -kHalfWidth, -kHalfWidth, kHalfWidth},
                   {-kHalfWidth, kHalfWidth, kHalfWidth, kHalfLength}};
    MeshBuilder& e = shape.extra;
    // Same 0.05 offset as in sides(), which can't be used here because it only handles stretches
    // along z.
    float o = kHalfWidth + 0.05f;
    if (look == TileLook::Stone) {
        kerb(e, {-kHalfLength, 0, -o}, {o, 0, -o});   // outer south edge
        kerb(e, {o, 0, -o}, {o, 0, kHalfLength});     // outer east edge
        kerb(e, {-kHalfLength, 0, o}, {-o, 0, o});    // inner edges
        kerb(e, {-o, 0, o}, {-o, 0, kHalfLength});
        stonePillar(e, {0, 0, 0});
    } else {
        // Only the open ends are pulled in by 0.1, where the next tile follows. At the two bends
        // the rails meet and put their posts in the same spot.
        rail(e, {-kHalfLength + 0.1f, 0, -o}, {o, 0, -o});
        rail(e, {o, 0, -o}, {o, 0, kHalfLength - 0.1f});
        rail(e, {-kHalfLength + 0.1f, 0, o}, {-o, 0, o});
        rail(e, {-o, 0, o}, {-o, 0, kHalfLength - 0.1f});
    }
    return tilePrefab(look == TileLook::Stone ? "LTile" : "Bridge_LTile", kit, std::move(shape), look);
}

Prefab makeBrokenTile(const ModelKit& kit, TileLook look) {
    TileShape shape;
    // Nothing covers the stretch from -kGapHalf to kGapHalf, so there is neither ground nor
    // collider to stop a fall.
    shape.areas = {{-kHalfWidth, kHalfWidth, -kHalfLength, -kGapHalf}, {-kHalfWidth, kHalfWidth, kGapHalf, kHalfLength}};
    sides(shape.extra, look, -kHalfWidth, kHalfWidth, -kHalfLength, -kGapHalf);
    sides(shape.extra, look, -kHalfWidth, kHalfWidth, kGapHalf, kHalfLength);
    shape.extra.append(brokenEdges(look));
    if (look == TileLook::Stone) {
        // One pillar stands under each remaining half, as the middle of the tile is open.
        stonePillar(shape.extra, {0, 0, -2.1f});
        stonePillar(shape.extra, {0, 0, 2.1f});
    }
    std::string name = look == TileLook::Stone ? "ITileBroken" : "Bridge_ITileBroken";
    // The shape is moved in here and must not be used afterwards.
    Prefab plain = tilePrefab(name, kit, std::move(shape), look);
    MeshPtr piece = breakPieceMesh(look);
    MaterialPtr material = kit.flat;
    return makePrefab(name, [plain, piece, material](SceneObject& root) {
        // Builds the plain tile straight onto this root, so mesh and colliders sit on the same
        // object as the reset component.
        plain->build(root);
        root.addComponent<BreakAnimationReset>();
        SceneObject& crumble = root.world().createObject(kBreakAnimationName, &root);
        // Two pieces wait at each rim, 0.1 to 0.15 inside the gap and a little below the surface.
        const Vec3 places[] = {{-0.4f, kSurfaceY - 0.2f, -kGapHalf + 0.15f}, {0.35f, kSurfaceY - 0.2f, -kGapHalf + 0.1f},
                               {0.0f, kSurfaceY - 0.2f, kGapHalf - 0.15f}, {-0.3f, kSurfaceY - 0.2f, kGapHalf - 0.1f}};
        int i = 0;
        for (Vec3 p : places) addMeshChild(crumble, "piece " + std::to_string(i++), piece, material, p);
        crumble.addComponent<FallingPieces>();
        // Starts switched off, so the pieces stay hidden until something activates this child.
        crumble.setActive(false);
    });
}

Prefab makeHalfBrokenTile(const ModelKit& kit, TileLook look) {
    constexpr float kLedgeStart = -1.5f, kLedgeEnd = 0.9f;  // 0.25..0.65 of the cell
    TileShape shape;
    // The middle area stops at x = 0, so from -1.5 to 0.9 only the west half can carry the runner
    // and the east half is open.
    shape.areas = {{-kHalfWidth, kHalfWidth, -kHalfLength, kLedgeStart},
                   {-kHalfWidth, 0, kLedgeStart, kLedgeEnd},
                   {-kHalfWidth, kHalfWidth, kLedgeEnd, kHalfLength}};
    MeshBuilder& e = shape.extra;
    sides(e, look, -kHalfWidth, kHalfWidth, -kHalfLength, kLedgeStart);
    sides(e, look, -kHalfWidth, kHalfWidth, kLedgeEnd, kHalfLength);
    if (look == TileLook::Stone) {
        // sides() would put an edge on both sides, but the ledge gets one only in the west; the
        // east stays open.
        kerb(e, {-kHalfWidth - 0.05f, 0, kLedgeStart}, {-kHalfWidth - 0.05f, 0, kLedgeEnd});
        // Jagged broken rim along the missing half.
        for (int i = 0; i < 4; ++i)
            e.box({0.08f, kSurfaceY - 0.3f, kLedgeStart + 0.3f + 0.6f * static_cast<float>(i)},
                  {0.16f + 0.05f * static_cast<float>(i % 2), 0.4f, 0.45f}, kStoneSide);
        // Moved to x = -0.4 to stand under the half that is still there.
        stonePillar(e, {-0.4f, 0, 0});
    } else {
        rail(e, {-kHalfWidth - 0.05f, 0, kLedgeStart}, {-kHalfWidth - 0.05f, 0, kLedgeEnd});
        // A loose plank hangs over the missing half, rolled by 50 degrees; like the rest of extra
        // it has no collider.
        e.box(Place{{0.3f, kSurfaceY - 0.35f, -0.3f}, Quat::euler(0, 10, -50)}, {0.6f, 0.08f, 0.42f}, kPlank);
    }
    return tilePrefab(look == TileLook::Stone ? "ITileBrokenHalf" : "Bridge_ITileBrokenHalf", kit, std::move(shape),
                      look);
}

Prefab makeJumpObstacleTile(const ModelKit& kit, TileLook look) {
    TileShape shape;
    shape.areas = {fullArea()};
    MeshBuilder& e = shape.extra;
    sides(e, look, -kHalfWidth, kHalfWidth, -kHalfLength, kHalfLength);
    if (look == TileLook::Stone) {
        // A low wall of three blocks across the way (0.45..0.55 of the cell).
        for (int i = 0; i < 3; ++i)
            e.slab({-0.55f + 0.55f * static_cast<float>(i), kSurfaceY + 0.17f, 0}, {0.52f, 0.34f, 0.3f}, kStoneDark,
                   shade(kStoneSide, 1.1f));
        stonePillar(e, {0, 0, 0});
    } else {
        // The roll of -90 degrees lays the log along +x, so it starts 0.1 outside the west edge
        // and ends 0.1 outside the east one. A radius of 0.17 makes it about as high as the stone
        // wall's 0.34.
        e.prism(Place{{-kHalfWidth - 0.1f, kSurfaceY + 0.17f, 0}, Quat::euler(0, 0, -90)}, 0.17f, 0.17f,
                kTrackWidth + 0.2f, 7, kBark);
    }
    return tilePrefab(look == TileLook::Stone ? "ITile_ObstacleJump" : "Bridge_ITile_ObstacleJump", kit,
                      std::move(shape), look);
}

Prefab makeDuckObstacleTile(const ModelKit& kit, TileLook look) {
    TileShape shape;
    shape.areas = {fullArea()};
    MeshBuilder& e = shape.extra;
    sides(e, look, -kHalfWidth, kHalfWidth, -kHalfLength, kHalfLength);
    // A beam at head height (0.5..0.6 of the cell) on two posts: the runner must slide under it.
    constexpr float kBeamZ = 0.3f, kBeamBottom = kSurfaceY + 0.6f;
    Color post = look == TileLook::Stone ? kStoneSide : kWoodDark;
    // Posts run from 0.3 below the surface to 1.3 above it, well past the beam.
    for (float x : {-1.0f, 1.0f}) e.box({x, kSurfaceY + 0.5f, kBeamZ}, {0.26f, 1.6f, 0.26f}, post);
    if (look == TileLook::Stone) {
        // The width of 2.26 ends flush with the outer faces of the posts, 1 + 0.13 on each side.
        // The front is at z 0.14, just behind the stripes, which span 0.11 to 0.13.
        e.slab({0, kBeamBottom + 0.18f, kBeamZ}, {2.26f, 0.36f, 0.32f}, kStoneDark, kStoneSide);
        stonePillar(e, {0, 0, 0});
    } else {
        // Laid along x like the jumping log, from -1.1 to 1.1. Its underside is at kBeamBottom as
        // well, so both looks leave the same room of 0.6 to slide through.
        e.prism(Place{{-1.1f, kBeamBottom + 0.17f, kBeamZ}, Quat::euler(0, 0, -90)}, 0.17f, 0.17f, 2.2f, 7, kBark);
    }
    // Warning stripes on the beam's face toward the runner.
    for (int i = 0; i < 4; ++i)
        e.box({-0.75f + 0.5f * static_cast<float>(i), kBeamBottom + 0.18f, kBeamZ - 0.18f}, {0.22f, 0.3f, 0.02f},
              (i % 2 == 0) ? kSignYellow : kInk);
    return tilePrefab(look == TileLook::Stone ? "ITile_ObstacleDuck" : "Bridge_ITile_ObstacleDuck", kit,
                      std::move(shape), look);
}

Prefab makeBridgeToStoneTile(const ModelKit& kit) {
    Area stone{-kHalfWidth, kHalfWidth, -kHalfLength, -kGapHalf};
    Area bridge{-kHalfWidth, kHalfWidth, kGapHalf, kHalfLength};
    MeshBuilder b;
    // South of the gap lies stone and north of it planks, each with its own kind of edge, while
    // both rims get stone teeth below.
    stoneArea(b, stone);
    bridgeArea(b, bridge);
    sides(b, TileLook::Stone, -kHalfWidth, kHalfWidth, -kHalfLength, -kGapHalf);
    sides(b, TileLook::Bridge, -kHalfWidth, kHalfWidth, kGapHalf, kHalfLength);
    // Only the stone half stands on a pillar.
    stonePillar(b, {0, 0, -2.1f});
    MeshBuilder edges = brokenEdges(TileLook::Stone);
    b.append(edges);
    MeshPtr mesh = b.build("Bridge2Stone_ITile");
    MaterialPtr material = kit.flat;
    return makePrefab("Bridge2Stone_ITile", [mesh, material, stone, bridge](SceneObject& root) {
        addMesh(root, mesh, material);
        // Must stay in step with tilePrefab, so that the ground behaves alike on every tile.
        for (const Area& a : {stone, bridge})
            root.addComponent<BoxCollider>(a.center(kSurfaceY - 0.25f), Vec3{a.width(), 0.5f, a.length()});
    });
}

// Carries the same name as the broken tile's crumble child but passes no build function, so it
// adds no mesh, pieces or components.
Prefab makeBreakAnimationMarker() { return makePrefab(kBreakAnimationName, nullptr); }

}  // namespace vx::models
