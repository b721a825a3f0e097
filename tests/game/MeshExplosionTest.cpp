// The mesh explosion: preparation cached per mesh, the double-sided pieces, the visual piece's
// flight and fade, one body per triangle for the physics type, and no explosion on a slow device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/MaterialFade.h"
#include "game/VLBasicMeshExploder.h"
#include "game/VLBasicMeshExplosion.h"
#include "game/VLExplode.h"
#include "shell/GlobalVariables.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

// A flat strip of `triangles` triangles in the xy plane facing -z, with normals, uv and colours,
// split over two sub-meshes (the first `first` triangles, then the rest).
MeshPtr strip(int triangles, int first = -1) {
    // Triangles share no vertices: triangle i owns 3i to 3i + 2. For strip(3, 1) the first
    // sub-mesh gets indices 0 to 2 and the second 3 to 8. With the default `first` every triangle
    // goes into one sub-mesh and no second one is made.
    auto mesh = std::make_shared<Mesh>("strip");
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<Color> c;
    std::vector<uint32_t> a, b;
    for (int i = 0; i < triangles; ++i) {
        const auto x = static_cast<float>(i);
        const auto base = static_cast<uint32_t>(v.size());
        v.insert(v.end(), {{x, 1, 0}, {x + 1, 1, 0}, {x, 0, 0}});
        n.insert(n.end(), 3, Vec3{0, 0, -1});
        uv.insert(uv.end(), {{0, 1}, {1, 1}, {0, 0}});
        c.insert(c.end(), {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}});
        auto& list = (first < 0 || i < first) ? a : b;
        list.insert(list.end(), {base, base + 1, base + 2});
    }
    mesh->setVertices(v);
    mesh->setNormals(n);
    mesh->setUv(uv);
    mesh->setColors(c);
    mesh->setTriangles(a, 0);
    if (first >= 0) mesh->setTriangles(b, 1);
    return mesh;
}

// Puts small strips on objects, explodes them and follows the result from the prepared mesh to the
// flying, fading or falling pieces. An exploder made by addExploder() has its preparation once a
// frame has run, so tests run one before they read it or call Explode(). Speeds and fade times are
// set on the exploder before that call.
class MeshExplosionTest : public ::testing::Test {
protected:
    VLBasicMeshExploder& addExploder(const std::string& name, const MeshPtr& mesh, ExplosionType type = ExplosionType::Visual,
                                     Vec3 position = {}) {
        VLBasicMeshExploder* made = nullptr;
        // Filter, renderer, exploder and type are put together in one build() call, so no frame
        // sees a half-made object.
        w->build([&] {
            SceneObject& o = w->createObject(name);
            o.setPosition(position);
            o.addComponent<MeshFilter>(mesh);
            auto material = std::make_shared<Material>(ShaderKind::Lit, "stone");
            o.addComponent<MeshRenderer>(material).materials.push_back(material);
            made = &o.addComponent<VLBasicMeshExploder>();
            made->type = type;
        });
        return *made;
    }
    GlobalVariables& addGlobal() {
        return w->createObject(std::string(GlobalVariables::kObjectName)).addComponent<GlobalVariables>();
    }

    test::TestWorld w{{.standardSystems = true}};
};

TEST_F(MeshExplosionTest, APreparationIsMadeOncePerMesh) {
    MeshPtr mesh = strip(4);
    VLBasicMeshExploder& first = addExploder("first", mesh);
    VLBasicMeshExploder& second = addExploder("second", mesh);
    w.runFrames(1);
    ASSERT_TRUE(first.preparation.startMesh);
    // Compares pointers, so equal contents are not enough: both exploders must hold the very same
    // prepared mesh.
    EXPECT_EQ(second.preparation.startMesh, first.preparation.startMesh) << "the second object takes the cached one";
    EXPECT_EQ(VLBasicMeshExploder::cache(w.world()).size(), 1u);

    // No frame runs after this object is added, so its own strip of two triangles never reaches
    // the cache and the size checked below stays 1.
    VLBasicMeshExploder& third = addExploder("third", strip(2));
    third.PrepareWithoutCaching(mesh);
    EXPECT_EQ(third.preparation.startMesh, first.preparation.startMesh) << "a cached mesh comes from the cache all the same";
    third.PrepareWithoutCaching(strip(3));
    EXPECT_EQ(VLBasicMeshExploder::cache(w.world()).size(), 1u) << "the cache is left alone";
    // Three triangles tell the new preparation from the cached one, which has four.
    EXPECT_EQ(third.preparation.totalFrontTriangles, 3);
}

TEST_F(MeshExplosionTest, EachTriangleBecomesADoubleSidedPiece) {
    // Each triangle becomes six vertices, three for the front and three for the back, so three
    // triangles give 18. The split puts one triangle in sub-mesh 0, with 6 indices, and two in
    // sub-mesh 1, with 12 indices starting at vertex 6.
    VLBasicMeshExploder& exploder = addExploder("strip", strip(3, 1));
    w.runFrames(1);
    const MeshExplosionPreparation& p = exploder.preparation;
    ASSERT_TRUE(p.startMesh);
    const Mesh& m = *p.startMesh;
    ASSERT_EQ(m.vertexCount(), 18);
    ASSERT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.triangles(0), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(m.triangles(1).front(), 6u);
    EXPECT_EQ(m.triangles(1).size(), 12u);
    // Triangle 1: front a b c, back c b a with the normal turned round; colours follow the corners.
    EXPECT_EQ(m.vertices()[6], (Vec3{1, 1, 0}));
    // Vertices 6 to 8 are the front and 9 to 11 the back. Running through the corners in reverse
    // turns the winding round, so the back face shows from the other side.
    EXPECT_EQ(m.vertices()[9], m.vertices()[8]);
    EXPECT_EQ(m.vertices()[11], m.vertices()[6]);
    EXPECT_EQ(m.normals()[9], (Vec3{0, 0, 1}));
    EXPECT_EQ(m.colors()[9], (Color{0, 0, 1, 1}));
    EXPECT_EQ(m.colors()[11], (Color{1, 0, 0, 1}));
    EXPECT_TRUE(m.tangents().empty()) << "only the attributes the source has";
    // Away from the object's origin, through the triangle's centroid.
    EXPECT_NEAR(p.triangleNormals[1].length(), 1.0f, 1e-5f);
    // The corners (1, 1), (2, 1) and (1, 0) average to (4/3, 2/3). Despite its name,
    // triangleNormals holds the direction of flight here, not the face normal, which would point
    // along -z.
    const Vec3 centroid{4.0f / 3, 2.0f / 3, 0};
    EXPECT_NEAR(dot(p.triangleNormals[1], centroid.normalized()), 1.0f, 1e-5f);
}

TEST_F(MeshExplosionTest, TooManyTrianglesAreRefused) {
    // The last count accepted and the first one refused. At six vertices a triangle they need
    // 65532 and 65538, on either side of the 65536 that a 16-bit index can tell apart.
    for (int triangles : {10922, 10923}) {
        // A new world for each round keeps the message logged by one from counting in the other.
        test::TestWorld fresh;
        auto& o = fresh->createObject("big");
        auto& exploder = o.addComponent<VLBasicMeshExploder>();
        exploder.Prepare(strip(triangles), true);
        const bool refused = triangles > VLBasicMeshExploder::kMaxTriangles;
        EXPECT_EQ(static_cast<bool>(exploder.preparation.startMesh), !refused) << triangles;
        EXPECT_EQ(fresh.log().contains("The mesh has too many triangles to explode. It must have 10922 or fewer triangles."),
                  refused)
            << triangles;
    }
}

TEST_F(MeshExplosionTest, AVisualPieceFliesAlongItsDirectionAtItsSpeedAndFades) {
    VLBasicMeshExploder& exploder = addExploder("Exploding Object", strip(2), ExplosionType::Visual, {5, 0, 0});
    exploder.minSpeed = exploder.maxSpeed = 3;  // no draw: every piece at the same speed
    exploder.fadeWaitTime = 0.5f;
    exploder.fadeTime = 1;
    w.runFrames(1);
    SceneObject* piece = exploder.Explode();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->name(), "Exploding Object (Mesh Explosion)");
    EXPECT_EQ(piece->position(), (Vec3{5, 0, 0}));
    auto* explosion = piece->getComponent<VLBasicMeshExplosion>();
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->triangleSpeeds, (std::vector<float>{3, 3}));
    // Centroids and directions are in the object's own frame, as are the vertices read below, so
    // the position (5, 0, 0) does not enter the sums.
    const Vec3 start = exploder.preparation.triangleCentroids[0];
    const Vec3 direction = exploder.preparation.triangleNormals[0];

    w.runFor(0.4);
    const std::vector<Vec3>& v = piece->getComponent<MeshFilter>()->mesh->vertices();
    // The first three vertices are the front of triangle 0. Their average gives its place whether
    // or not the piece turns in flight.
    const Vec3 centroid = (v[0] + v[1] + v[2]) / 3.0f;
    // Uses the explosion's own clock, since whole frames need not add up to exactly 0.4 seconds.
    // About 0.4 * 3 = 1.2 units are expected, and the lower bound of 1.1 catches a piece that
    // never moved.
    const float travelled = explosion->explosionTime * 3;
    EXPECT_NEAR(distance(centroid, start + direction * travelled), 0, 1e-3f);
    EXPECT_GT(travelled, 1.1f);
    EXPECT_EQ(v[3], v[2]) << "the back follows the front";
    EXPECT_NE(exploder.preparation.startMesh->vertices()[0], v[0]) << "the prepared mesh stays as it was";

    auto* renderer = piece->getComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // At 0.4 seconds the wait of 0.5 is not over, so the piece is still opaque.
    EXPECT_EQ(renderer->materials[0]->color.a, 1.0f);
    w.runFor(0.6);  // half way through the fade
    // About 1.0 second has passed: less the wait of 0.5, that is half of the one-second fade.
    EXPECT_NEAR(renderer->materials[0]->color.a, 0.5f, 0.05f);
    EXPECT_EQ(renderer->materials[0]->shader, ShaderKind::Transparent);
    // The fade must work on a material of the piece's own, or the exploded object would turn
    // transparent with it.
    EXPECT_EQ(exploder.object().getComponent<MeshRenderer>()->materials[0]->color.a, 1.0f) << "others keep theirs";
    // Brings the time to about 1.6 seconds, past the end of wait and fade at 1.5, when the whole
    // piece is removed.
    w.runFor(0.6);
    EXPECT_EQ(w->find("Exploding Object (Mesh Explosion)"), nullptr) << "gone once faded";
}

TEST_F(MeshExplosionTest, WithoutFadeTimeThePiecesStay) {
    VLBasicMeshExploder& exploder = addExploder("stays", strip(2));
    // Zero means no fade at all, not an instant one: no MaterialFade is added, and the piece is
    // still there after five seconds.
    exploder.fadeTime = 0;
    w.runFrames(1);
    SceneObject* piece = exploder.Explode();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getComponent<MaterialFade>(), nullptr);
    w.runFor(5);
    EXPECT_FALSE(piece->isDestroyed());
}

TEST_F(MeshExplosionTest, APhysicsExplosionMakesOneBodyPerTriangle) {
    VLBasicMeshExploder& exploder = addExploder("crate", strip(5, 2), ExplosionType::Physics, {0, 10, 0});
    exploder.useGravity = true;
    w.runFrames(1);
    // A physics explosion has no single object to hand back, so it returns null and the pieces are
    // found through their bodies.
    EXPECT_EQ(exploder.Explode(), nullptr);
    std::vector<Rigidbody*> bodies;
    w->findObjectsOfType(bodies);
    ASSERT_EQ(bodies.size(), 5u);
    int fades = 0;
    for (Rigidbody* body : bodies) {
        SceneObject& piece = body->object();
        EXPECT_EQ(piece.name(), "crate (Mesh Explosion)");
        // One triangle, front and back, in a mesh of its own.
        EXPECT_EQ(piece.getComponent<MeshFilter>()->mesh->vertexCount(), 6);
        const BoxCollider* box = piece.getComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The thickness is along y because the piece is laid flat, with y as its normal. The
        // rotation check below relies on the same frame.
        EXPECT_FLOAT_EQ(box->size.y, 0.125f);
        EXPECT_TRUE(body->useGravity());
        // The piece lies flat in its own frame: its rotation turns up into the face normal.
        EXPECT_NEAR(dot(piece.rotation() * Vec3::up(), Vec3{0, 0, -1}), 1.0f, 1e-4f);
        fades += piece.getComponent<MaterialFade>() ? 1 : 0;
    }
    // The strip splits into two and three triangles, so five pieces carry two fades, one for each
    // sub-mesh.
    EXPECT_EQ(fades, 2) << "the first piece of each sub-mesh fades the sub-mesh's material";
    const float heightBefore = bodies[0]->object().position().y;
    w.runFor(0.5);
    EXPECT_LT(bodies[0]->object().position().y, heightBefore) << "the pieces fall";
}

TEST_F(MeshExplosionTest, VLExplodeBurstsOnlyWhenTheDeviceIsNotSlow) {
    for (bool slow : {false, true}) {
        test::TestWorld fresh;
        // The flag is set before the exploding object is built, so VLExplode finds it from its
        // first frame.
        fresh->createObject(std::string(GlobalVariables::kObjectName)).addComponent<GlobalVariables>().optimizeAppSlow = slow;
        fresh->build([&] {
            SceneObject& o = fresh->createObject("Exploding Object");
            o.addComponent<MeshFilter>(strip(3));
            o.addComponent<MeshRenderer>(std::make_shared<Material>());
            o.addComponent<VLBasicMeshExploder>();
            o.addComponent<VLExplode>();
        });
        fresh.runFrames(3);
        EXPECT_EQ(fresh->find("Exploding Object (Mesh Explosion)") != nullptr, !slow) << "slow " << slow;
        // A burst replaces the object with its pieces. On a slow device the object stays and no
        // pieces appear.
        EXPECT_EQ(fresh->find("Exploding Object") != nullptr, slow) << "slow " << slow;
    }
}

TEST_F(MeshExplosionTest, MisplacedComponentsSaySo) {
    // Each component stands alone here: the exploder lacks a mesh filter, and the explosion was
    // not made by Explode(). Both report it in the log, and the explosion also switches itself
    // off.
    w->createObject("no filter").addComponent<VLBasicMeshExploder>();
    w->createObject("by hand").addComponent<VLBasicMeshExplosion>();
    w.runFrames(2);
    EXPECT_TRUE(w.log().contains("VLBasicMeshExploder must be placed on an object that has a MeshFilter component."));
    EXPECT_TRUE(w.log().contains(
        "The VLBasicMeshExplosion component should not be used directly. Add the VLBasicMeshExploder component to your object"));
    EXPECT_FALSE(w->find("by hand")->getComponent<VLBasicMeshExplosion>()->enabled());
}

}  // namespace
}  // namespace vx
