// Dressing of a cell with a seeded generator: arches and side scenery, the coin rows with
// their lanes, arcs and tints, and the stickman coin bar in the GUI pass.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/gfx/GuiDisplayList.h"
#include "engine/gfx/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/csVantorixScene.h"

namespace vx::test {
namespace {

// Off the origin on all three axes, so an object placed without regard to the cell's position
// fails the checks.
const Vec3 kCentre{12, -0.3f, 30};

// A cell away from the track with neighbours on the given sides (kept alive here: the
// cell's links are weak).
struct TestCell {
    CellPtr cell;
    std::vector<CellPtr> neighbours;

    // Links run one way, from the cell to its neighbours. Every neighbour is a plain run cell at
    // the origin, so only its presence on a side matters, not where it lies.
    TestCell(Dir heading, Type type, std::vector<Dir> sides = {}, Theme theme = Theme::Stone) {
        cell = std::make_shared<Cell>(kCentre, heading, type);
        cell->CellTheme = theme;
        for (Dir side : sides) {
            auto n = std::make_shared<Cell>(Vec3{}, Dir::North, Type::Run);
            neighbours.push_back(n);
            *cell->link(side) = n;
        }
    }
};

// Yaw in degrees [0, 360) from an object's facing (z north, x east).
float yawOf(const SceneObject& o) {
    Vec3 f = o.forward();
    // x comes first in atan2, so north (z) gives 0 and east (x) gives 90. West gives -90, which
    // the next line turns into 270.
    float deg = std::atan2(f.x, f.z) * 180 / 3.14159265f;
    // The small margin keeps a rounding error such as -0.001 near 0 instead of sending it to
    // almost 360, where the comparison with 0 would fail.
    return deg < -0.01f ? deg + 360 : deg;
}

Prefab named(const std::string& name) {
    return makePrefab(name, [](SceneObject&) {});
}

TEST(csVantorixScenery, ArchOnlyWhereTheCellsSidesAreFree) {
    struct Row {
        Dir heading;
        std::vector<Dir> sides;
        Theme theme;
        bool arch;
    };
    // A north cell loses its arch to a neighbour east or west, but not to one ahead or behind. An
    // east cell loses it to a neighbour on the south and keeps it with one on the north, a west
    // cell loses it on either of those sides, and a south cell keeps it even with all four sides
    // taken.
    const Row rows[] = {
        {Dir::North, {}, Theme::Stone, true},
        {Dir::North, {Dir::South, Dir::North}, Theme::Stone, true},
        {Dir::North, {Dir::East}, Theme::Stone, false},
        {Dir::North, {Dir::West}, Theme::Stone, false},
        {Dir::North, {}, Theme::Bridge, true},
        {Dir::East, {Dir::West, Dir::North, Dir::East}, Theme::Stone, true},
        {Dir::East, {Dir::South}, Theme::Stone, false},
        {Dir::West, {Dir::East, Dir::West}, Theme::Stone, true},
        {Dir::West, {Dir::North}, Theme::Stone, false},
        {Dir::West, {Dir::South}, Theme::Bridge, false},
        {Dir::South, {Dir::North, Dir::South, Dir::East, Dir::West}, Theme::Stone, true},
    };
    // At quantity 0 an arch is expected wherever the sides allow one, so the table tests the side
    // rule and not the draw.
    GameScene s({.configure = [](csVantorix& g) { g.archQuantity = 0; }});
    for (const Row& r : rows) {
        TestCell t(r.heading, Type::Run, r.sides, r.theme);
        s.game->CreateScenery(t.cell);
        std::vector<SceneObject*> arches;
        // Side scenery goes on the same list, so arches are picked out by name.
        for (const auto& d : t.cell->m_deco)
            if (d->name() == "Arch") arches.push_back(d.get());
        std::string what = std::to_string(static_cast<int>(r.heading)) + " with " + std::to_string(r.sides.size());
        // A fatal check, because front() below needs the list to hold an arch when the row expects
        // one.
        ASSERT_EQ(arches.size(), r.arch ? 1u : 0u) << what;
        if (!r.arch) continue;
        const SceneObject& a = *arches.front();
        // A bridge cell's arch stands at the stone height, a stone cell's at the cell's own.
        EXPECT_NEAR(a.position().y, r.theme == Theme::Bridge ? s.game->m_tileBaseHeightRuin : kCentre.y, 1e-4) << what;
        EXPECT_NEAR(a.position().x, kCentre.x, 1e-4) << what;
        EXPECT_NEAR(a.position().z, kCentre.z, 1e-4) << what;
        // East and west cells share the yaw of 90, and north and south cells share 0; the arch
        // does not turn with the direction of travel.
        bool crossways = r.heading == Dir::East || r.heading == Dir::West;
        EXPECT_NEAR(yawOf(a), crossways ? 90 : 0, 1e-2) << what;
        // The arch hangs under some other parent than the component, unlike the side objects in
        // the range test below.
        EXPECT_NE(a.parent(), &s.game->object()) << what;
    }
}

TEST(csVantorixScenery, NoArchWhenTheDrawNeverExceedsTheQuantityAndNothingOnTheLastCell) {
    GameScene s({.configure = [](csVantorix& g) { g.archQuantity = 1; }});
    for (int i = 0; i < 50; ++i) {
        // A south cell keeps its arch whatever its neighbours, so here only the draw can withhold
        // it.
        TestCell t(Dir::South, Type::Run);
        s.game->CreateScenery(t.cell);
        for (const auto& d : t.cell->m_deco) EXPECT_NE(d->name(), "Arch");
    }
    GameScene open({.configure = [](csVantorix& g) { g.archQuantity = 0; }});
    const CellPtr& last = open.game->m_cells.back();
    // The last cell's list is emptied first, so anything found afterwards must come from this
    // call. Quantity 0 rules out the draw as the reason for a missing arch.
    last->m_deco.clear();
    open.game->CreateScenery(last);
    EXPECT_TRUE(last->m_deco.empty());
}

// Many dressings of cells with some free sides: every object stands on a free side, at the
// scenery height, within the distance range, turned by a multiple of 90° below 270°, under
// the component; columns and trees are likelier beside the track (west, east) than ahead.
TEST(csVantorixScenery, SideObjectsStayOnFreeSidesWithinTheirRange) {
    GameScene s({.seed = 5, .configure = [](csVantorix& g) {
        // Keeps arches off the list, since the loop below treats every item as a side object.
        g.archQuantity = 1;
        g.heightSceneryObjects = -0.7f;
        // With Rock1 and Tree from the scene these six make eight templates, the number expected
        // at the end.
        g.m_Rock2 = named("Rock2"), g.m_Rock3 = named("Rock3"), g.m_Rock4 = named("Rock4");
        g.m_Column = named("Column"), g.m_Ruin1 = named("Ruin1"), g.m_Ruin2 = named("Ruin2");
    }});
    auto& g = *s.game;
    struct Layout {
        Dir heading;
        std::vector<Dir> sides;
    };
    // Together the layouts leave each side free at least once, which the ratios below need as
    // divisors. Over 300 rounds each, west is free 600 times, east 900, north 600 and south 300.
    const Layout layouts[] = {{Dir::North, {Dir::South, Dir::North}}, {Dir::East, {Dir::West}}, {Dir::West, {Dir::South}}};
    const int kRounds = 300;
    std::map<Dir, int> placed, free, columnsAndTrees;
    std::set<std::string> templates;
    std::set<int> yaws;
    for (const Layout& l : layouts) {
        for (int round = 0; round < kRounds; ++round) {
            TestCell t(l.heading, Type::Run, l.sides);
            for (Dir side : {Dir::West, Dir::East, Dir::North, Dir::South})
                if (!t.cell->neighbour(side)) ++free[side];
            g.CreateScenery(t.cell);
            for (const auto& item : t.cell->m_deco) {
                const SceneObject& o = *item;
                Vec3 d = o.position() - kCentre;
                // The side is worked out from the offset alone: x decides if it is not zero,
                // otherwise z does. An object at (-4, 0) counts as west and one at (0, 4) as
                // north.
                Dir side = std::abs(d.x) > 1e-4f ? (d.x < 0 ? Dir::West : Dir::East) : (d.z > 0 ? Dir::North : Dir::South);
                ASSERT_FALSE(t.cell->neighbour(side)) << o.name() << " on an occupied side";
                // One of the two offsets must be zero, as checked below, so their sum is the plain
                // distance from the centre.
                float along = std::abs(d.x) + std::abs(d.z);
                EXPECT_GE(along, 0.4f * g.m_cellSpacing - 1e-4f);
                EXPECT_LE(along, 0.5f * g.m_cellSpacing + 1e-4f);
                EXPECT_TRUE(std::abs(d.x) < 1e-4f || std::abs(d.z) < 1e-4f) << "straight out from the cell";
                EXPECT_FLOAT_EQ(o.position().y, -0.7f);
                EXPECT_EQ(o.parent(), &g.object());
                // The remainder is taken after rounding, so 359.9 becomes 360 and then 0, and does
                // not count as a fourth yaw.
                int yaw = static_cast<int>(std::lround(yawOf(o))) % 360;
                yaws.insert(yaw);
                templates.insert(o.name());
                ++placed[side];
                if (o.name() == "Column" || o.name() == "Tree") ++columnsAndTrees[side];
            }
        }
    }
    // Equality works both ways: all three turns must occur, and 270 must not.
    EXPECT_EQ(yaws, (std::set<int>{0, 90, 180}));
    EXPECT_EQ(templates.size(), 8u);
    for (Dir side : {Dir::West, Dir::East, Dir::North, Dir::South}) {
        ASSERT_GT(free[side], 0);
        // Three objects are expected for four free sides. South, with the fewest chances, should
        // get about 225 from 300, and 207 to 243 passes.
        EXPECT_NEAR(static_cast<float>(placed[side]) / static_cast<float>(free[side]), 0.75f, 0.06f);
    }
    // Expected shares of columns and trees: 20 % beside the track, about 6 % ahead and behind.
    auto share = [&](Dir a, Dir b) {
        return static_cast<float>(columnsAndTrees[a] + columnsAndTrees[b]) / static_cast<float>(placed[a] + placed[b]);
    };
    // Opposite sides are pooled to steady the share. West and east have 1500 free places, hence
    // about 1125 objects, of which some 225 should be columns or trees.
    EXPECT_NEAR(share(Dir::West, Dir::East), 0.2f, 0.04f);
    EXPECT_NEAR(share(Dir::North, Dir::South), 0.0625f, 0.03f);
}

TEST(csVantorixScenery, UnsetSceneryTemplatesLeaveTheirDrawsEmpty) {
    GameScene s({.seed = 3, .configure = [](csVantorix& g) { g.archQuantity = 1; }});
    std::set<std::string> templates;
    for (int round = 0; round < 100; ++round) {
        TestCell t(Dir::North, Type::Run, {Dir::South});
        s.game->CreateScenery(t.cell);
        for (const auto& o : t.cell->m_deco) templates.insert(o->name());
    }
    // The scene sets only these two side templates. A draw that lands on an unset one must add
    // nothing to the list, and over 100 rounds both set ones must turn up.
    EXPECT_EQ(templates, (std::set<std::string>{"Rock1", "Tree"}));
}

// Where a row of coins lies in the cell's own terms.
struct CoinPlace {
    float along;  // from the cell centre along the heading
    float side;   // the sideways offset: on x for north and south cells, on z for east and west
    float height;
};

CoinPlace placeOf(const Cell& c, const SceneObject& coin) {
    // The offset along the heading changes sign for south and west cells, so ahead is positive for
    // every heading. The sideways offset is not flipped: it keeps the world's sign, so the same
    // lane number can lie to the runner's left or right. Height is the world height, not relative
    // to the cell.
    Vec3 d = coin.position() - c.CellPosition;
    switch (c.CellDirection) {
        case Dir::North: return {d.z, d.x, coin.position().y};
        case Dir::South: return {-d.z, d.x, coin.position().y};
        case Dir::East: return {d.x, d.z, coin.position().y};
        default: return {-d.x, d.z, coin.position().y};
    }
}

// Dresses the cell with coins until a row is placed (the row itself is a chance).
void placeRow(GameScene& s, const CellPtr& cell) {
    // Stops at the first call that places coins, so a cell gets one row. Fifty calls without a row
    // fail the check below, which also fixes the row length that the tests index up to.
    for (int i = 0; i < 50 && cell->m_coins.empty(); ++i) s.game->CreateCoins(cell);
    ASSERT_EQ(cell->m_coins.size(), 5u);
}

TEST(csVantorixCoins, RowsFollowTheLaneRuleAndArcOverJumps) {
    struct Row {
        Type type;
        Dir heading;
        std::set<int> lanes;  // the allowed lanes, as multiples of 0.3
        float arcShift;       // how much earlier the arc starts; only east and north arcs shift
    };
    // The ledge rows show the world's sign at work: right of a north cell is +x, lane 1, while
    // right of an east cell is -z, lane -1. West and south ledges take the ordinary lanes -1 and
    // 0.
    const Row rows[] = {
        {Type::Run, Dir::North, {-1, 0}, 0},        {Type::Run, Dir::East, {-1, 0}, 0},
        {Type::Run, Dir::West, {-1, 0}, 0},         {Type::Run, Dir::South, {-1, 0}, 0},
        {Type::LedgeRight, Dir::North, {1}, 0},     {Type::LedgeRight, Dir::East, {-1}, 0},
        {Type::LedgeLeft, Dir::North, {-1}, 0},     {Type::LedgeLeft, Dir::East, {1}, 0},
        {Type::LedgeRight, Dir::West, {-1, 0}, 0},  {Type::LedgeLeft, Dir::South, {-1, 0}, 0},
        {Type::JumpGap, Dir::North, {-1, 0}, 1.2f}, {Type::JumpGap, Dir::East, {-1, 0}, 1.2f},
        {Type::JumpGap, Dir::West, {-1, 0}, 0},     {Type::JumpObstacle, Dir::North, {-1, 0}, 1.2f},
        {Type::JumpObstacle, Dir::South, {-1, 0}, 0},
    };
    GameScene s({.seed = 9, .configure = [](csVantorix& g) {
        g.m_coinHeight = 0.5f;
        g.jumpHeight = 0.9f;
        // With these heights the difference comes to 0.25, the amount taken off for JumpObstacle
        // below.
        g.jumpLowHeight = 0.45f;  // a low barrier's arc is lower by (0.9 - 0.45) / 9 * 5
    }});
    auto& g = *s.game;
    for (const Row& r : rows) {
        std::set<int> lanesSeen;
        // A round shows one lane only, so several are needed before the set of lanes seen can
        // equal the allowed set.
        for (int round = 0; round < 12; ++round) {
            TestCell t(r.heading, r.type);
            placeRow(s, t.cell);
            std::string what = "type " + std::to_string(static_cast<int>(r.type)) + " heading " +
                               std::to_string(static_cast<int>(r.heading));
            const CoinPlace first = placeOf(*t.cell, *t.cell->m_coins.front());
            for (size_t i = 0; i < 5; ++i) {
                // f runs from 0.5 to 0.9 in steps of 0.1.
                const float f = 0.5f + 0.1f * static_cast<float>(i);
                const CoinPlace p = placeOf(*t.cell, *t.cell->m_coins[i]);
                // Without a shift the first coin lies at the centre and the last 0.4 of the
                // spacing ahead. A shift of 1.2 moves the whole row back, so its first coin lies
                // 1.2 behind the centre.
                EXPECT_NEAR(p.along, f * g.m_cellSpacing - 0.5f * g.m_cellSpacing - r.arcShift, 1e-4) << what;
                EXPECT_NEAR(p.side, first.side, 1e-5) << what << ": one lane per row";
                float height = 0.5f + 0.1f;
                // The sine takes radians. The first coin has sin(5), about -0.96, and a height of
                // about 1.00; the fourth has sin(8), about 0.99, and is the highest at about 1.20;
                // the last comes down to about 1.14.
                if (r.type == Type::JumpGap || r.type == Type::JumpObstacle) height += 0.5f + std::sin(10 * f) * 0.1f;
                if (r.type == Type::JumpObstacle) height -= 0.25f;
                EXPECT_NEAR(p.height, height, 1e-4) << what;
            }
            lanesSeen.insert(static_cast<int>(std::lround(first.side / 0.3f)));
            // Checks that the offset is an exact multiple of 0.3, as the rounding above would
            // otherwise hide a coin lying between lanes.
            EXPECT_NEAR(first.side, 0.3f * std::round(first.side / 0.3f), 1e-5) << what;
        }
        EXPECT_EQ(lanesSeen, r.lanes) << static_cast<int>(r.type) << "/" << static_cast<int>(r.heading);
    }
}

TEST(csVantorixCoins, FiveYawsPerRowFromTheConfiguredAngles) {
    GameScene s({.configure = [](csVantorix& g) {
        g.goldCoinX = 90;
        g.goldCoinY = 40;
        g.goldCoinZ = 0;
    }});
    TestCell t(Dir::North, Type::Run);
    placeRow(s, t.cell);
    std::set<int> yaws;
    for (size_t i = 0; i < 5; ++i) {
        const float f = 0.5f + 0.1f * static_cast<float>(i);
        // The yaw shrinks along the row: 400, then about 364, 333, 308 and 286 degrees.
        Quat expected = Quat::euler(90, 400 / (f + 0.5f), 0);
        const SceneObject& coin = *t.cell->m_coins[i];
        // Two axes pin down the whole rotation. Comparing quaternions directly could fail on equal
        // rotations, since q and -q turn an object the same way.
        for (Vec3 axis : {Vec3::forward(), Vec3::up()}) {
            Vec3 a = coin.rotation() * axis, b = expected * axis;
            EXPECT_NEAR(distance(a, b), 0, 1e-4) << i;
        }
        // Taken from the formula and not from the coin, which the axis checks already tie to it.
        // Modulo 360 the values are 40, 4, 333, 308 and 286, so no two coins of a row share a yaw.
        yaws.insert(static_cast<int>(std::lround(400 / (f + 0.5f))) % 360);
    }
    EXPECT_EQ(yaws.size(), 5u);
}

Prefab coinWithMaterial(const std::string& name, const MaterialPtr& shared) {
    // The lambda holds the material by shared pointer, so it lives as long as the template, and
    // every coin built from it starts with the same material object.
    return makePrefab(name, [shared](SceneObject& root) { root.addComponent<MeshRenderer>(shared); });
}

std::string tintName(const Color& c) {
    const std::pair<const char*, Color> tints[] = {
        {"blue", {0, 0, 1, 1}}, {"green", {0, 1, 0, 1}}, {"red", {1, 0, 0, 1}},  {"yellow", {1, 1, 0, 1}},
        {"magenta", {1, 0, 1, 1}}, {"cyan", {0, 1, 1, 1}}, {"white", {1, 1, 1, 1}},
    };
    // Channels are compared exactly, so a blended or slightly changed colour comes back as
    // "other". Alpha plays no part.
    for (const auto& [name, t] : tints)
        if (c.r == t.r && c.g == t.g && c.b == t.b) return name;
    return "other";
}

// Colours of every coin of many rows.
std::map<std::string, int> tintsOverRows(GameScene& s, int rows, int& coins) {
    std::map<std::string, int> counts;
    // The count is reset here and handed back through the reference; with five coins a row it ends
    // at five times the number of rows.
    coins = 0;
    for (int i = 0; i < rows; ++i) {
        // A new cell for each row, since placeRow does nothing on a cell that already has coins.
        // The coins are read while their cell still exists.
        TestCell t(Dir::North, Type::Run);
        placeRow(s, t.cell);
        for (const auto& coin : t.cell->m_coins) {
            ++counts[tintName(coin->getComponent<MeshRenderer>()->material()->color)];
            ++coins;
        }
    }
    return counts;
}

TEST(csVantorixCoins, TintsFollowTheDrawWithOneCoinTemplate) {
    auto shared = std::make_shared<Material>();
    GameScene s({.seed = 4, .configure = [shared](csVantorix& g) {
        g.m_GoldCoin = coinWithMaterial("Coin", shared);
        g.changeColorCoins = true;
    }});
    int coins = 0;
    auto counts = tintsOverRows(s, 400, coins);
    // The shares add up to 1: five at 0.16 and cyan with the remaining 0.20. Of 2000 coins that is
    // about 320 for each of the five and 400 for cyan, with 60 either way allowed.
    const std::pair<const char*, float> expected[] = {{"blue", 0.16f}, {"green", 0.16f},   {"red", 0.16f},
                                                      {"yellow", 0.16f}, {"magenta", 0.16f}, {"cyan", 0.20f}};
    int total = 0;
    for (const auto& [name, share] : expected) {
        EXPECT_NEAR(static_cast<float>(counts[name]) / static_cast<float>(coins), share, 0.03f) << name;
        total += counts[name];
    }
    // The named tints must account for all coins, so a single white or "other" one fails here even
    // when the shares are within tolerance.
    EXPECT_EQ(total, coins) << "every coin is tinted";
    // Had a tint been written to the shared material, it would show here and on the other coins
    // built from it.
    EXPECT_EQ(tintName(shared->color), "white") << "each coin is tinted on its own copy of the material";
}

TEST(csVantorixCoins, NoTintWithoutTheSwitchesAndFourTemplatesWhenTheThirdIsSet) {
    {
        auto shared = std::make_shared<Material>();
        GameScene s({.configure = [shared](csVantorix& g) {
            g.m_GoldCoin = coinWithMaterial("Coin", shared);
            // Both switches are turned off, and all 100 coins must then keep the material's white.
            g.changeColorCoins = false;
            g.gingerbreadRun = false;
        }});
        int coins = 0;
        EXPECT_EQ(tintsOverRows(s, 20, coins)["white"], coins);
    }
    {
        GameScene s({.seed = 6, .configure = [](csVantorix& g) {
            g.changeColorCoins = true;
            g.m_GoldCoin1 = named("Coin1");
            g.m_GoldCoin2 = named("Coin2");
            // With the third extra template set, the kind of coin varies instead of its tint.
            // These templates carry no renderer, so the coins are counted by name.
            g.m_GoldCoin3 = named("Coin3");
        }});
        std::map<std::string, int> counts;
        int coins = 0;
        for (int i = 0; i < 400; ++i) {
            TestCell t(Dir::East, Type::Run);
            placeRow(s, t.cell);
            for (const auto& coin : t.cell->m_coins) ++counts[coin->name()], ++coins;
        }
        // The three extras take 0.16 each, and the scene's own Coin takes the remaining 0.52.
        const std::pair<const char*, float> expected[] = {{"Coin", 0.52f}, {"Coin1", 0.16f}, {"Coin2", 0.16f}, {"Coin3", 0.16f}};
        for (const auto& [name, share] : expected)
            EXPECT_NEAR(static_cast<float>(counts[name]) / static_cast<float>(coins), share, 0.03f) << name;
    }
}

TEST(csVantorixHud, StickmanCoinBarFillsByOneUnitPerCoin) {
    // Both runs get the same textures and coin count, so the switch alone decides whether the bar
    // is drawn.
    for (bool stickman : {false, true}) {
        auto tex = [](const char* name) {
            auto t = std::make_shared<Texture>(4, 4);
            t->name = name;
            return t;
        };
        TexturePtr empty = tex("empty"), full = tex("full"), progress = tex("progress");
        // Capturing by reference is fine here: the callback runs inside the scene's constructor,
        // while the loop's locals still exist.
        GameScene s({.configure = [&](csVantorix& g) {
            g.stickmanRun = stickman;
            g.emptyTex = empty, g.fullTex = full, g.progress_score = progress;
        }});
        s.startRun();
        auto& g = *s.game;
        // Set after the run has started and followed by one frame, so the drawn bar reflects this
        // count.
        g.m_coinsCollected = 40;
        s.w.runFrames(1);
        auto fulls = s.w.guiTextures(full.get());
        auto empties = s.w.guiTextures(empty.get());
        auto progresses = s.w.guiTextures(progress.get());
        if (!stickman) {
            EXPECT_TRUE(fulls.empty() && empties.empty() && progresses.empty());
            continue;
        }
        ASSERT_EQ(fulls.size(), 1u);
        ASSERT_EQ(empties.size(), 1u);
        ASSERT_EQ(progresses.size(), 1u);
        // x and widths scale with the screen height's factor, y and heights with the width's.
        const float sx = g.GUIsF.y, sy = g.GUIsF.x;
        EXPECT_FLOAT_EQ(fulls[0]->rect.x, 488 * sx);
        EXPECT_FLOAT_EQ(fulls[0]->rect.y, 85 * sy);
        // The bar has 25 units before the first coin, so 40 coins make it 65 wide.
        EXPECT_FLOAT_EQ(fulls[0]->rect.width, (40 + 25) * sx);
        EXPECT_FLOAT_EQ(fulls[0]->rect.height, 80 * sy);
        EXPECT_FLOAT_EQ(empties[0]->rect.width, 855 * sx);
        // The outer group cuts both bars to its height; the inner one cuts the full bar's width.
        for (const GuiCommand* c : {fulls[0], empties[0]}) {
            EXPECT_FLOAT_EQ(c->clip.x, 488 * sx);
            EXPECT_FLOAT_EQ(c->clip.y, 85 * sy);
            // The clip is 60 high and the bars 80, so their lowest 20 units are cut off.
            EXPECT_FLOAT_EQ(c->clip.height, 60 * sy);
        }
        // At 855 the inner clip matches the empty bar's width, so the full bar cannot show beyond
        // it however many coins are collected.
        EXPECT_FLOAT_EQ(fulls[0]->clip.width, 855 * sx);
        EXPECT_FLOAT_EQ(empties[0]->clip.width, 1400 * sx);
        // Scaled to fit: the square picture fills the height, centred across the width.
        EXPECT_FLOAT_EQ(progresses[0]->rect.x + progresses[0]->rect.width / 2, (260 + 700) * sx);
        EXPECT_FLOAT_EQ(progresses[0]->rect.y, 20 * sy);
        EXPECT_FLOAT_EQ(progresses[0]->rect.height, 200 * sy);

        g.m_coinsCollected = 41;
        s.w.runFrames(1);
        auto more = s.w.guiTextures(full.get());
        ASSERT_EQ(more.size(), 1u);
        // 65 units was the width at 40 coins, so exactly one unit must remain for the extra coin.
        EXPECT_FLOAT_EQ(more[0]->rect.width - 65 * sx, sx);
    }
}

}  // namespace
}  // namespace vx::test
