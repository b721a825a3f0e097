/*
 * Checks how rasteriser threads are matched to CPU cores, with plain numbers in place of a live
 * process. The result pairs with the thread list by position, and an empty result means no core is
 * assigned.
 */
#include "engine/gfx/gl/RasteriserThreads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx {
namespace {

TEST(RasteriserThreadsTest, OneCoreEachOnlyForAConfinedProcessWithOneThreadPerCore) {
    struct Case {
        std::string what;
        std::vector<int> threads, allowed;
        int online;
        std::vector<int> cores;
    };
    const std::vector<Case> cases = {
        {"pinned to two cores", {0, 1}, {9, 10}, 15, {9, 10}},
        {"threads listed out of order", {2, 0, 1}, {3, 5, 7}, 8, {7, 3, 5}},
        {"one core", {0}, {4}, 15, {4}},
        {"every online CPU", {0, 1, 2, 3}, {0, 1, 2, 3}, 4, {}},
        {"more threads than cores", {0, 1, 2, 3}, {9, 10}, 15, {}},
        {"fewer threads than cores", {0, 1}, {2, 3, 4}, 15, {}},
        {"numbers not 0 to n - 1", {0, 2}, {9, 10}, 15, {}},
        {"a number twice", {1, 1}, {9, 10}, 15, {}},
        {"no allowed cores known", {0}, {}, 15, {}},
    };
    // Each thread number indexes the allowed list: threads {2, 0, 1} over cores {3, 5, 7} give {7,
    // 3, 5}.
    for (const Case& c : cases) EXPECT_EQ(rasteriserCores(c.threads, c.allowed, c.online), c.cores) << c.what;
}

}  // namespace
}  // namespace vx
