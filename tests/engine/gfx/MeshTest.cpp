/*
 * Exercises the mesh data operations without a renderer or a graphics context. Vertices and index
 * lists go in, and the tests read back what is derived from them: bounds, normals, triangle counts
 * and a version number that rises with changes. The quad built by upQuad() is the common starting
 * point.
 */
#include "engine/gfx/Mesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx {
namespace {

// A unit quad in the xz plane facing up (clockwise seen from above).
Mesh upQuad() {
    Mesh m;
    std::vector<Vec3> v{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    std::vector<uint32_t> t{0, 1, 2, 0, 2, 3};
    m.setVertices(v);
    m.setTriangles(t);
    return m;
}

TEST(MeshTest, BoundsSpanEveryVertex) {
    Mesh m;
    std::vector<Vec3> v{{-1, 2, 3}, {4, -5, 6}, {0, 0, -7}};
    m.setVertices(v);
    EXPECT_EQ(m.bounds.min(), (Vec3{-1, -5, -7}));
    EXPECT_EQ(m.bounds.max(), (Vec3{4, 2, 6}));
    // The centre is halfway between the extremes on each axis: (-1 + 4) / 2 = 1.5, (2 - 5) / 2 =
    // -1.5 and (6 - 7) / 2 = -0.5.
    EXPECT_EQ(m.bounds.center, (Vec3{1.5f, -1.5f, -0.5f}));

    // Wiped by hand, so the right bounds afterwards must come from recalculateBounds() and not
    // from setVertices().
    m.bounds = {};
    m.recalculateBounds();
    EXPECT_EQ(m.bounds.max(), (Vec3{4, 2, 6}));
    m.clear();
    EXPECT_EQ(m.bounds, Bounds{});
}

TEST(MeshTest, RecalculateNormalsFollowsTheWinding) {
    Mesh m = upQuad();
    m.recalculateNormals();
    ASSERT_EQ(m.normals().size(), 4u);
    for (Vec3 n : m.normals()) {
        EXPECT_NEAR(n.x, 0, 1e-6);
        EXPECT_NEAR(n.y, 1, 1e-6);
        EXPECT_NEAR(n.z, 0, 1e-6);
    }
    // Reversing the winding turns the face over.
    std::vector<uint32_t> reversed{0, 2, 1, 0, 3, 2};
    m.setTriangles(reversed);
    m.recalculateNormals();
    EXPECT_NEAR(m.normals()[0].y, -1, 1e-6);
}

TEST(MeshTest, RecalculateNormalsIgnoresIndicesOutOfRange) {
    Mesh m = upQuad();
    // Index 9 is past the four vertices. The triangle goes into sub-mesh 1, so the quad in
    // sub-mesh 0 still supplies the normals checked below.
    std::vector<uint32_t> t{0, 1, 9};
    m.setTriangles(t, 1);
    m.recalculateNormals();
    EXPECT_NEAR(m.normals()[1].y, 1, 1e-6);
}

TEST(MeshTest, SubMeshesAndTriangleCounts) {
    Mesh m = upQuad();
    std::vector<uint32_t> second{0, 1, 2};
    // Filling sub-mesh 2 also brings an empty sub-mesh 1 into being. The counts are 2 + 0 + 1 = 3
    // triangles, hence 9 indices in all.
    m.setTriangles(second, 2);
    EXPECT_EQ(m.subMeshCount(), 3);
    EXPECT_EQ(m.triangleCount(), 3);
    EXPECT_EQ(m.triangleCount(1), 0);
    EXPECT_EQ(m.triangleCount(2), 1);
    EXPECT_TRUE(m.triangles(7).empty());
    EXPECT_EQ(m.allTriangles().size(), 9u);
    m.setSubMeshCount(1);
    EXPECT_EQ(m.triangleCount(), 2);
}

TEST(MeshTest, EveryChangeBumpsTheVersionAndCopiesKeepData) {
    Mesh m = upQuad();
    uint64_t v = m.version();
    std::vector<Vec2> uv(4);
    m.setUv(uv);
    EXPECT_GT(m.version(), v);
    v = m.version();
    m.recalculateNormals();
    EXPECT_GT(m.version(), v);

    Mesh copy = m;
    std::vector<Vec3> moved{{9, 9, 9}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    copy.setVertices(moved);
    // New vertices in the copy must not reach the original, whose first vertex is still the
    // origin.
    EXPECT_EQ(m.vertices()[0], Vec3{});
    EXPECT_EQ(copy.uv().size(), 4u);
}

}  // namespace
}  // namespace vx
