// Track generation with a seeded generator: the first build, the turn rule, removal behind
// the runner, obstacles away from corners, the bridge theme and models by heading.
#include <gtest/gtest.h>

#include <set>

#include "tests/game/csVantorixScene.h"

namespace vx::test {
namespace {

// The turn is random, so twelve seeds are tried. The first six cells must head north in a row,
// each linked both ways with the next; the seventh may go on north or turn west.
TEST(csVantorixTrack, FirstBuildIsSevenCellsAndOnlyTheSeventhMayTurnWest) {
    int turned = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        GameScene s({.seed = seed, .configure = {}});
        const auto& cells = s.game->m_cells;
        ASSERT_EQ(cells.size(), 7u) << seed;
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(cells[i]->CellDirection, Dir::North) << seed;
            EXPECT_FLOAT_EQ(cells[i]->CellPosition.z, 6.0f * static_cast<float>(i)) << seed;
            EXPECT_EQ(cells[i]->NeighbourN.lock(), cells[i + 1]) << seed;
            EXPECT_EQ(cells[i + 1]->NeighbourS.lock(), cells[i]) << seed;
        }
        Dir last = cells[6]->CellDirection;
        EXPECT_TRUE(last == Dir::North || last == Dir::West) << seed;
        if (last == Dir::West) ++turned;
        EXPECT_TRUE(s.game->m_cells.front()->m_coins.empty() && s.game->m_cells.front()->m_mines.empty());
    }
    // The checks above would also pass for a generator that never turns, so at least one seed has
    // to turn.
    EXPECT_GT(turned, 0);
}

// A long autopilot run without mines, checking the track's invariants after every frame.
TEST(csVantorixTrack, InvariantsOverALongRun) {
    GameScene s({.seed = 7, .mines = false, .configure = [](csVantorix& g) {
        g.test = true;
        // Differs from the -0.1 at which the first cell lies in the retry test, so the height
        // check below shows that this setting reached the bridge cells.
        g.m_tileBaseHeightBridge = -0.3f;
    }});
    auto& g = *s.game;
    // Holding every cell keeps its address from being reused by a later one.
    std::set<csVantorix::CellPtr> seen(g.m_cells.begin(), g.m_cells.end());
    int batches = 0, bridges = 0;
    for (int frame = 0; frame < 60 * 120 && s.game->finishedRuns().empty(); ++frame) {
        s.w.runFrames(1);
        if (!s.alive()) continue;  // title and countdown
        const auto& cells = g.m_cells;
        ASSERT_GE(cells.size(), 5u);
        ASSERT_LE(cells.size(), 7u);
        for (size_t i = 0; i + 1 < cells.size(); ++i) {
            const Cell& a = *cells[i];
            const Cell& b = *cells[i + 1];
            // A cell's heading tells where the next cell lies: north with a spacing of 6 leads
            // from z 12 to z 18 and leaves x alone.
            Vec3 step = headingOf(a.CellDirection).step * g.m_cellSpacing;
            ASSERT_NEAR(b.CellPosition.x - a.CellPosition.x, step.x, 1e-3);
            ASSERT_NEAR(b.CellPosition.z - a.CellPosition.z, step.z, 1e-3);
            ASSERT_EQ(a.neighbour(a.CellDirection), cells[i + 1]);
            // Neither a corner nor the cell leading into it may be a gap or another obstacle.
            if (g.isCornerCell(cells[i + 1])) {
                EXPECT_EQ(a.CellType, Type::Run);
                EXPECT_EQ(b.CellType, Type::Run);
            }
        }
        int runner = -1;
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i] == g.m_playerCell) runner = static_cast<int>(i);
        ASSERT_GE(runner, 0);
        ASSERT_LE(runner, 3) << "cells two behind the runner are removed";

        // New cells arrive in batches; each starts stone, and only a gap turns the rest bridge.
        std::vector<const Cell*> batch;
        // insert reports true for a cell met for the first time. The first build is in the set
        // already, so it is not counted as a batch.
        for (const auto& c : cells)
            if (seen.insert(c).second) batch.push_back(c.get());
        if (batch.empty()) continue;
        ++batches;
        EXPECT_EQ(batch.front()->CellTheme, Theme::Stone);
        bool gapSeen = false;
        for (const Cell* c : batch) {
            if (c->CellTheme == Theme::Bridge) {
                ++bridges;
                EXPECT_TRUE(gapSeen);
                if (c->CellType == Type::Run) {
                    EXPECT_FLOAT_EQ(c->CellPosition.y, -0.3f);
                }
            }
            // Updated after the check, so a gap does not vouch for itself: in a batch Run,
            // JumpGap, Run just the third cell may be bridge.
            gapSeen = gapSeen || c->CellType == Type::JumpGap;
            if (c->CellType == Type::Run) {
                EXPECT_EQ(static_cast<bool>(c->CellModel), c->CellDirection != Dir::South);
            }
        }
    }
    EXPECT_TRUE(s.game->finishedRuns().empty());
    EXPECT_GT(batches, 40);
    EXPECT_GT(bridges, 0);
}

// In these rows a link to the side makes a corner of a cell heading north, east or west. A link
// straight behind does not, and a cell heading south is no corner even with an east neighbour.
TEST(csVantorixTrack, CornerCellsByHeading) {
    struct Row {
        Dir heading;
        Dir neighbourSide;
        bool corner;
    };
    const Row rows[] = {
        {Dir::North, Dir::East, true}, {Dir::North, Dir::West, true},  {Dir::North, Dir::South, false},
        {Dir::East, Dir::North, true}, {Dir::West, Dir::South, true},  {Dir::East, Dir::West, false},
        {Dir::South, Dir::East, false}, {Dir::South, Dir::North, false},
    };
    GameScene s;
    // Held for the whole loop because the links between cells are weak and would not keep it
    // alive.
    auto other = std::make_shared<Cell>(Vec3{}, Dir::North, Type::Run);
    for (const Row& r : rows) {
        auto cell = std::make_shared<Cell>(Vec3{}, r.heading, Type::Run);
        *cell->link(r.neighbourSide) = other;
        EXPECT_EQ(s.game->isCornerCell(cell), r.corner) << static_cast<int>(r.heading) << "/" << static_cast<int>(r.neighbourSide);
    }
}

TEST(csVantorixTrack, RetryRebuildsTheTrackFromTheFirstCell) {
    GameScene s;
    s.startRun();
    // Turns the cell under the runner into a gap, so the run ends soon after the start. The retry
    // has to undo this, or the type checked at the end would still be JumpGap.
    s.game->m_cells.front()->CellType = Type::JumpGap;
    ASSERT_TRUE(s.w.runUntil([&] { return !s.alive(); }, 3));
    s.game->OnTryAgainButtonPressed();
    ASSERT_EQ(s.game->m_cells.size(), 7u);
    EXPECT_EQ(s.game->m_cells.front()->CellPosition, (Vec3{0, -0.1f, 0}));
    EXPECT_EQ(s.game->m_cells.front()->CellType, Type::Run);
}

}  // namespace
}  // namespace vx::test
