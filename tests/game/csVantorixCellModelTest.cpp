// The ground model of a cell: the template and the yaw it is spawned with, by type, heading,
// theme and neighbours. Yaws are checked through the model's facing in world axes (z north,
// x east): a yaw of 90° faces east.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/csVantorixScene.h"

namespace vx::test {
namespace {

constexpr float kBridgeY = -0.3f;  // differs from the stone height, so a height change shows

// Used only to label failures. South shares the default branch, so every value yields a text.
const char* dirName(Dir d) {
    switch (d) {
        case Dir::North: return "North";
        case Dir::East: return "East";
        case Dir::West: return "West";
        default: return "South";
    }
}

// A cell under test with its neighbours; the neighbours are kept alive here because the
// cell's links are weak.
struct TestCell {
    CellPtr cell;
    std::vector<CellPtr> neighbours;

    TestCell(Dir heading, Type type, Theme theme) {
        // x and z are the 12 and 30 that modelOf expects. The height depends on the theme, so a
        // model placed at the other theme's height is noticed.
        cell = std::make_shared<Cell>(Vec3{12, theme == Theme::Bridge ? kBridgeY : -0.1f, 30}, heading, type);
        cell->CellTheme = theme;
    }
    void link(Dir side, Theme theme = Theme::Stone) {
        // Position, heading and type are the same for every neighbour. What varies is the side it
        // is linked on and its theme.
        auto n = std::make_shared<Cell>(Vec3{}, Dir::North, Type::Run);
        n->CellTheme = theme;
        // The vector has to own the neighbour, or the weak link would expire when this method
        // returns.
        neighbours.push_back(n);
        *cell->link(side) = n;
    }
};

// The spawned model's template name ("" when none) and a check of its pose.
std::string modelOf(GameScene& s, TestCell& t, float yaw, float y, const std::string& what) {
    s.game->CreateCellModel(t.cell);
    SceneObject* model = t.cell->CellModel.get();
    // Returns before the pose checks, so the yaw and height passed for a cell without a model are
    // ignored.
    if (!model) return "";
    const float rad = yaw * 3.14159265f / 180;
    // Comparing directions avoids the wrap of angles: 270° and -90° both come out as (-1, 0, 0).
    const Vec3 facing = model->forward();
    EXPECT_NEAR(facing.x, std::sin(rad), 1e-4) << what;
    EXPECT_NEAR(facing.y, 0, 1e-4) << what;
    EXPECT_NEAR(facing.z, std::cos(rad), 1e-4) << what;
    EXPECT_NEAR(model->position().x, 12, 1e-4) << what;
    EXPECT_NEAR(model->position().y, y, 1e-4) << what;
    EXPECT_NEAR(model->position().z, 30, 1e-4) << what;
    // The model has to hang under the game's own object and not lie loose in the scene.
    EXPECT_EQ(model->parent(), &s.game->object()) << what;
    return model->name();
}

// Lists the neighbours of a run cell and the tile they lead to. A neighbour straight behind the
// heading gives the straight tile, and a corner neighbour takes precedence over it: North with
// South and East linked gives LTile at 90°, not ITile at 0°.
TEST(csVantorixCellModel, RunCellsByNeighbours) {
    struct Row {
        Dir heading;
        Theme theme;
        std::vector<Dir> sides;
        // The yaw beside an empty name is only a filler.
        const char* model;  // "" = no model
        float yaw;
    };
    const Row rows[] = {
        {Dir::North, Theme::Stone, {Dir::South}, "ITile", 0},
        {Dir::North, Theme::Stone, {Dir::West}, "LTile", 0},
        {Dir::North, Theme::Stone, {Dir::East}, "LTile", 90},
        {Dir::North, Theme::Stone, {Dir::South, Dir::East}, "LTile", 90},
        {Dir::North, Theme::Stone, {Dir::South, Dir::West}, "LTile", 0},
        {Dir::North, Theme::Stone, {Dir::North}, "", 0},
        {Dir::North, Theme::Bridge, {Dir::South}, "BridgeITile", 0},
        {Dir::North, Theme::Bridge, {Dir::East}, "BridgeLTile", 90},
        {Dir::East, Theme::Stone, {Dir::West}, "ITile", 90},
        {Dir::East, Theme::Stone, {Dir::South}, "LTile", 180},
        {Dir::East, Theme::Stone, {Dir::West, Dir::South}, "LTile", 180},
        {Dir::East, Theme::Stone, {Dir::South, Dir::East}, "LTile", 180},
        {Dir::East, Theme::Stone, {Dir::North}, "", 0},
        {Dir::East, Theme::Bridge, {Dir::West}, "BridgeITile", 90},
        {Dir::West, Theme::Stone, {Dir::East}, "ITile", 270},
        {Dir::West, Theme::Stone, {Dir::South}, "LTile", 270},
        {Dir::West, Theme::Stone, {Dir::East, Dir::South}, "LTile", 270},
        {Dir::West, Theme::Bridge, {Dir::South}, "BridgeLTile", 270},
        {Dir::South, Theme::Stone, {Dir::North}, "", 0},
        {Dir::South, Theme::Stone, {Dir::North, Dir::East, Dir::West, Dir::South}, "", 0},
    };
    // One scene serves all rows, while each row makes a new cell, so no links or models pass from
    // one row to the next.
    GameScene s;
    for (const Row& r : rows) {
        TestCell t(r.heading, Type::Run, r.theme);
        // Without this text a failure inside modelOf would not tell which row it came from.
        std::string what = std::string(dirName(r.heading)) + " with " + std::to_string(r.sides.size()) + " sides, " + r.model;
        for (Dir side : r.sides) t.link(side);
        // The height is read as an argument, before CreateCellModel runs, so it is the one the
        // cell was built with.
        EXPECT_EQ(modelOf(s, t, r.yaw, t.cell->CellPosition.y, what), r.model) << what;
    }
}

// Crosses the four headings with the four pairs of own and next theme. Equal themes give a broken
// tile of that theme, and different themes give the tile that joins bridge and stone.
TEST(csVantorixCellModel, GapCellsByTheirThemeAndTheNextCells) {
    struct Column {
        Theme cell, next;
        const char* model;
    };
    const Column columns[4] = {
        {Theme::Bridge, Theme::Bridge, "BridgeITileBroken"},
        {Theme::Bridge, Theme::Stone, "Bridge2StoneITile"},
        {Theme::Stone, Theme::Stone, "ITileBroken"},
        {Theme::Stone, Theme::Bridge, "Bridge2StoneITile"},
    };
    struct Row {
        Dir heading;
        // One yaw per entry of columns. The joining tile is the same template both ways round, so
        // bridge to stone is turned by 180° against stone to bridge: heading North it is 180 in
        // the second column and 0 in the fourth.
        float yaw[4];
    };
    const Row rows[] = {
        {Dir::North, {0, 180, 0, 0}},
        {Dir::East, {90, 270, 90, 90}},
        {Dir::West, {270, 90, 270, 270}},
        {Dir::South, {180, 0, 180, 180}},
    };
    GameScene s;
    for (const Row& r : rows) {
        for (int c = 0; c < 4; ++c) {
            const Column& col = columns[c];
            TestCell t(r.heading, Type::JumpGap, col.cell);
            // Both headings along one axis look at the same side: East and West at the East
            // neighbour, North and South at the North one.
            bool crossways = r.heading == Dir::East || r.heading == Dir::West;
            // With the other theme on the opposite side, looking the wrong way picks another
            // model. A bridge cell with a bridge next would then get Bridge2StoneITile instead of
            // BridgeITileBroken.
            Theme other = col.next == Theme::Stone ? Theme::Bridge : Theme::Stone;
            // The looked-at neighbour, and one of the other theme on the opposite side.
            t.link(crossways ? Dir::East : Dir::North, col.next);
            t.link(crossways ? Dir::West : Dir::South, other);
            // A bridge gap next to stone is lowered to the stone height before it is placed.
            float y = col.cell == Theme::Bridge && col.next == Theme::Stone ? -0.1f : t.cell->CellPosition.y;
            std::string what = std::string(dirName(r.heading)) + " column " + std::to_string(c);
            EXPECT_EQ(modelOf(s, t, r.yaw[c], y, what), col.model) << what;
            // The cell's own position has to change too, not just the model's, from -0.3 to -0.1
            // in the bridge to stone column. In the other columns it stays as built.
            EXPECT_FLOAT_EQ(t.cell->CellPosition.y, y) << what;
        }
    }
}

// Obstacles look the same from both ends, so opposite headings share a yaw. Ledges do not: the
// right ledge is the left one's template turned by 180°, for example 90 and 270 heading East.
TEST(csVantorixCellModel, ObstacleAndLedgeCells) {
    struct Row {
        Type type;
        Dir heading;
        float yaw;
        const char* stone;
        const char* bridge;
    };
    const Row rows[] = {
        {Type::JumpObstacle, Dir::North, 0, "ITileObstacleJump", "BridgeITileObstacleJump"},
        {Type::JumpObstacle, Dir::South, 0, "ITileObstacleJump", "BridgeITileObstacleJump"},
        {Type::JumpObstacle, Dir::East, 90, "ITileObstacleJump", "BridgeITileObstacleJump"},
        {Type::JumpObstacle, Dir::West, 90, "ITileObstacleJump", "BridgeITileObstacleJump"},
        {Type::DuckObstacle, Dir::North, 0, "ITileObstacleDuck", "BridgeITileObstacleDuck"},
        {Type::DuckObstacle, Dir::South, 0, "ITileObstacleDuck", "BridgeITileObstacleDuck"},
        {Type::DuckObstacle, Dir::East, 90, "ITileObstacleDuck", "BridgeITileObstacleDuck"},
        {Type::DuckObstacle, Dir::West, 90, "ITileObstacleDuck", "BridgeITileObstacleDuck"},
        {Type::LedgeLeft, Dir::North, 0, "ITileBrokenHalf", "BridgeITileBrokenHalf"},
        {Type::LedgeLeft, Dir::East, 90, "ITileBrokenHalf", "BridgeITileBrokenHalf"},
        {Type::LedgeLeft, Dir::West, 270, "ITileBrokenHalf", "BridgeITileBrokenHalf"},
        {Type::LedgeLeft, Dir::South, 180, "ITileBrokenHalf", "BridgeITileBrokenHalf"},
        {Type::LedgeRight, Dir::North, 180, "ITileBrokenHalf", "BridgeITileBrokenHalf"},
        {Type::LedgeRight, Dir::East, 270, "ITileBrokenHalf", "BridgeITileBrokenHalf"},
        {Type::LedgeRight, Dir::West, 90, "ITileBrokenHalf", "BridgeITileBrokenHalf"},
        {Type::LedgeRight, Dir::South, 0, "ITileBrokenHalf", "BridgeITileBrokenHalf"},
    };
    GameScene s;
    for (const Row& r : rows) {
        // The theme chooses the template and the height, while the yaw is the same for both.
        for (Theme theme : {Theme::Stone, Theme::Bridge}) {
            TestCell t(r.heading, r.type, theme);
            // Both neighbours are stone, even for a bridge cell. It must keep its bridge model and
            // its height of -0.3, since the lowering applies to gaps and not to these types.
            t.link(Dir::North);
            t.link(Dir::South);
            // The type goes in as a number, as there is no helper here that names it.
            std::string what = std::string(dirName(r.heading)) + " type " + std::to_string(static_cast<int>(r.type)) +
                               (theme == Theme::Bridge ? " bridge" : " stone");
            EXPECT_EQ(modelOf(s, t, r.yaw, t.cell->CellPosition.y, what), theme == Theme::Bridge ? r.bridge : r.stone)
                << what;
        }
    }
}

TEST(csVantorixCellModel, AnUnsetTemplateSpawnsNothing) {
    // Clears just the joining template, before any model is created.
    GameScene s({.configure = [](csVantorix& g) { g.m_Bridge2Stone_ITile = nullptr; }});
    TestCell t(Dir::North, Type::JumpGap, Theme::Stone);
    // A stone gap with a bridge next is the case that needs the cleared template, as in the last
    // column of the gap test.
    t.link(Dir::North, Theme::Bridge);
    s.game->CreateCellModel(t.cell);
    // The call must return normally and leave the cell without a model, rather than fall back to
    // another tile.
    EXPECT_FALSE(t.cell->CellModel);
}

}  // namespace
}  // namespace vx::test
