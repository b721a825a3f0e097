/*
 * Places objects in a test world, lets the render system build its draw list and inspects the
 * list, without looking at pixels. The list holds items, each a mesh and a material with a range
 * of instance matrices, next to the lights, ambient colour and fog. Most tests go through build(),
 * which works on the scene as it stands. The later ones load scenes and run frames, to check that
 * render settings belong to a scene and that materials are prepared before the scene is shown.
 * Those depend on frame order, as a requested load takes effect while frames run.
 */
#include "engine/gfx/Renderer.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Light.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Terrain.h"
#include "tests/engine/render/SceneHelpers.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

using test::addMainCamera;
using test::addMeshObject;

// Each test starts with a main camera at its default placement and one shared cube and material.
// Objects using both shared values merge into one draw, so a test that wants separate items
// creates more materials.
class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override { addMainCamera(w.world()); }

    // The result refers to the render system's own list and is no snapshot, so a second build()
    // can change what an earlier call returned.
    const SceneDrawList& build() {
        RenderSystem& system = RenderSystem::of(w.world());
        system.buildDrawList(w.world(), 1.0f);
        return system.drawList();
    }

    test::TestWorld w;
    MeshPtr cube = test::cubeMesh();
    MaterialPtr lit = std::make_shared<Material>(ShaderKind::Lit, "lit");
};

// The objects that must not appear have materials of their own, so one drawn by mistake would add
// an item instead of hiding in the instance count of "shown".
TEST_F(RenderSystemTest, DrawsOnlyEnabledRenderersOnActiveObjects) {
    addMeshObject(w.world(), "shown", cube, lit, {0, 0, 10});
    addMeshObject(w.world(), "inactive", cube, std::make_shared<Material>(), {1, 0, 10}).object().setActive(false);
    SceneObject& parent = w->createObject("parent");
    // The child itself stays active and its renderer enabled; the inactive parent alone keeps it
    // out.
    addMeshObject(w.world(), "child of inactive", cube, std::make_shared<Material>(), {2, 0, 10}).object().setParent(&parent);
    parent.setActive(false);
    addMeshObject(w.world(), "disabled", cube, std::make_shared<Material>(), {-1, 0, 10}).setEnabled(false);
    addMeshObject(w.world(), "no mesh", nullptr, std::make_shared<Material>(), {0, 1, 10});

    const SceneDrawList& list = build();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].material.get(), lit.get());
    // Transforming the origin by an instance matrix gives the place where that instance is drawn.
    // Other tests here use this to tell instances apart.
    EXPECT_EQ(list.instanceMatrices[0].transformPoint({}), (Vec3{0, 0, 10}));
}

TEST_F(RenderSystemTest, NothingIsDrawnWithoutAMainCamera) {
    addMeshObject(w.world(), "shown", cube, lit, {0, 0, 10});
    // The main camera is found by its object's name, so renaming the object leaves the scene
    // without one although the component still exists.
    w->find("Main Camera")->setName("Other Camera");
    const SceneDrawList& list = build();
    EXPECT_FALSE(list.hasCamera);
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(list.stats().drawCalls, 0);
}

TEST_F(RenderSystemTest, SameMeshAndMaterialBecomeOneInstancedDraw) {
    auto other = std::make_shared<Material>(ShaderKind::Lit, "other");
    for (int i = 0; i < 5; ++i) addMeshObject(w.world(), "a", cube, lit, {static_cast<float>(i) - 2, 0, 10});
    addMeshObject(w.world(), "b", cube, other, {0, 2, 10});
    addMeshObject(w.world(), "c", test::quadMesh(), lit, {0, -2, 10});

    const SceneDrawList& list = build();
    ASSERT_EQ(list.items.size(), 3u);
    int instances = 0;
    for (const DrawItem& item : list.items) {
        // The items' instance ranges lie end to end in instanceMatrices, so each one starts where
        // the sum of the earlier counts ends.
        EXPECT_EQ(item.firstInstance, static_cast<uint32_t>(instances));
        instances += static_cast<int>(item.instanceCount);
        if (item.mesh.get() == cube.get() && item.material.get() == lit.get()) {
            EXPECT_EQ(item.instanceCount, 5u);
        }
    }
    EXPECT_EQ(instances, 7);
    EXPECT_EQ(list.instanceMatrices.size(), 7u);
    RenderStats stats = list.stats();
    EXPECT_EQ(stats.drawCalls, 3);
    // Six cubes of 12 triangles and one quad of 2 make 74: triangles are counted per instance,
    // draw calls per item.
    EXPECT_EQ(stats.triangles, 6 * 12 + 2);
}

// The objects are added in a different order from the one expected, so insertion order cannot
// pass. The two transparent shader kinds share one sorting by distance: 40, 20, 5.
TEST_F(RenderSystemTest, QueuesDrawSkyFirstAndTransparentBackToFront) {
    auto sky = std::make_shared<Material>(ShaderKind::SkyBlend, "sky");
    auto glassNear = std::make_shared<Material>(ShaderKind::Transparent, "near");
    auto glassMid = std::make_shared<Material>(ShaderKind::TransparentUnlit, "mid");
    auto glassFar = std::make_shared<Material>(ShaderKind::Transparent, "far");
    addMeshObject(w.world(), "near", cube, glassNear, {0, 0, 5});
    addMeshObject(w.world(), "far", cube, glassFar, {0, 0, 40});
    addMeshObject(w.world(), "opaque", cube, lit, {3, 0, 10});
    addMeshObject(w.world(), "mid", cube, glassMid, {0, 0, 20});
    addMeshObject(w.world(), "sky", cube, sky, {}, {}, Vec3::one() * 500);

    const SceneDrawList& list = build();
    ASSERT_EQ(list.items.size(), 5u);
    EXPECT_EQ(list.items[0].material->name, "sky");
    EXPECT_EQ(list.items[1].material->name, "lit");
    EXPECT_EQ(list.items[2].material->name, "far");
    EXPECT_EQ(list.items[3].material->name, "mid");
    EXPECT_EQ(list.items[4].material->name, "near");
}

// Instances of one draw are blended in the order of their matrices, so merging must keep the sort:
// depths added as 5, 30, 12 come out as 30, 12, 5.
TEST_F(RenderSystemTest, SharedTransparentMaterialKeepsBackToFrontInstanceOrder) {
    auto glass = std::make_shared<Material>(ShaderKind::Transparent, "glass");
    for (float z : {5.0f, 30.0f, 12.0f}) addMeshObject(w.world(), "glass", cube, glass, {0, 0, z});
    const SceneDrawList& list = build();
    ASSERT_EQ(list.items.size(), 1u);
    ASSERT_EQ(list.items[0].instanceCount, 3u);
    EXPECT_EQ(list.instanceMatrices[0].transformPoint({}).z, 30);
    EXPECT_EQ(list.instanceMatrices[1].transformPoint({}).z, 12);
    EXPECT_EQ(list.instanceMatrices[2].transformPoint({}).z, 5);
}

TEST_F(RenderSystemTest, SubMeshesTakeTheirOwnMaterialAndTheLastOneRepeats) {
    MeshPtr mesh = test::cubeMesh();
    // A copy of the indices, needed because the first round of the loop replaces the triangles of
    // sub-mesh 0. The cube's 36 indices are cut into three runs of 12, or four triangles each.
    std::vector<uint32_t> all = mesh->triangles(0);
    for (int s = 0; s < 3; ++s)
        mesh->setTriangles(std::span<const uint32_t>(all).subspan(static_cast<size_t>(s) * 12, 12), s);
    auto second = std::make_shared<Material>(ShaderKind::Lit, "second");
    MeshRenderer& r = addMeshObject(w.world(), "multi", mesh, lit, {0, 0, 10});
    r.materials.push_back(second);

    const SceneDrawList& list = build();
    ASSERT_EQ(list.items.size(), 3u);
    int withSecond = 0;
    // Sub-meshes 0, 1 and 2 take lit, second and second. The last two stay separate items despite
    // sharing mesh and material, as each item draws one sub-mesh.
    for (const DrawItem& item : list.items) withSecond += item.material.get() == second.get() ? 1 : 0;
    EXPECT_EQ(withSecond, 2);

    r.materials[1] = nullptr;  // a null slot skips its sub-meshes
    // Sub-meshes 1 and 2 both resolve to slot 1, so both disappear and sub-mesh 0 remains.
    EXPECT_EQ(build().items.size(), 1u);
}

TEST_F(RenderSystemTest, LeavesOutWhatTheCameraCannotSee) {
    addMeshObject(w.world(), "behind", cube, lit, {0, 0, -10});
    addMeshObject(w.world(), "beyond far plane", cube, lit, {0, 0, 2000});
    addMeshObject(w.world(), "far to the side", cube, lit, {100, 0, 10});
    addMeshObject(w.world(), "straddling the edge", cube, lit, {7, 0, 10});
    const SceneDrawList& list = build();
    // Counts matrices and not items: the four cubes share mesh and material, so they would form a
    // single item however many were kept.
    ASSERT_EQ(list.instanceMatrices.size(), 1u);
    EXPECT_EQ(list.instanceMatrices[0].transformPoint({}).x, 7);
}

TEST_F(RenderSystemTest, SkinnedRenderersAreDrawnAttachedToTheirObject) {
    SceneObject& body = w->createObject("character");
    body.localPosition = {1, 2, 10};
    body.addComponent<SkinnedMeshRenderer>(cube, lit);
    const SceneDrawList& list = build();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.instanceMatrices[0].transformPoint({}), (Vec3{1, 2, 10}));
    // The lookup by the base type finds the skinned renderer, which shows that it takes part as an
    // ordinary RenderComponent.
    EXPECT_EQ(w->findObjectOfType<RenderComponent>(), body.getComponent<SkinnedMeshRenderer>());
}

TEST_F(RenderSystemTest, LightsAmbientAndFogComeFromTheScene) {
    SceneObject& sun = w->createObject("sun");
    sun.setEulerAngles({90, 0, 0});  // shining straight down
    Light& light = sun.addComponent<Light>();
    light.color = {1, 0.5f, 0, 1};
    light.intensity = 2;
    // A disabled light must not reach the list, which is expected to hold the sun alone.
    w->createObject("off").addComponent<Light>().setEnabled(false);
    RenderSettings& settings = RenderSettings::current(w.world());
    settings.ambientLight = {0.1f, 0.2f, 0.3f, 1};
    settings.fog = true;
    settings.fogColor = {0, 1, 0, 1};

    const SceneDrawList& list = build();
    ASSERT_EQ(list.lights.size(), 1u);
    EXPECT_NEAR(list.lights[0].direction.y, -1, 1e-5);
    // The intensity is already multiplied into the colour: 1, 0.5 and 0 times 2 give 2, 1 and 0,
    // with alpha left at 1.
    EXPECT_EQ(list.lights[0].color, (Color{2, 1, 0, 1}));
    EXPECT_EQ(list.ambientLight, settings.ambientLight);
    EXPECT_TRUE(list.fog.fog);
    EXPECT_EQ(list.fog.fogColor, settings.fogColor);
}

// The first scene switches fog on and the second does nothing, so fog still being on after the
// second load would mean that settings leaked from one scene to the next.
TEST_F(RenderSystemTest, EachSceneStartsWithDefaultSettings) {
    w->setBuildList({{"one", [](World& world) { RenderSettings::current(world).fog = true; }},
                     {"two", [](World&) {}}});
    w->loadScene(0);
    w.runFrames(1);
    EXPECT_TRUE(RenderSettings::current(w.world()).fog);
    w->loadScene(1);
    w.runFrames(1);
    EXPECT_FALSE(RenderSettings::current(w.world()).fog);
}

// The builder changes the settings while another scene is still running. RenderSettings::current
// must therefore resolve to the scene under construction inside the builder, and to the running
// scene outside it.
TEST_F(RenderSystemTest, ABackgroundLoadSetsTheSettingsOfItsOwnScene) {
    w->setBuildList({{"plain", [](World&) {}},
                     {"foggy", [](World& world) -> SceneBuild {
                          co_yield 0.5f;
                          RenderSettings::current(world).fog = true;
                      }}});
    w->loadScene(0);
    w.runFrames(1);
    auto op = w->loadSceneAsync(1);
    // Holds the finished scene back, so the four frames below can carry the builder past its
    // co_yield to the fog line without the scene becoming active.
    op->allowSceneActivation = false;
    w.runFrames(4);
    EXPECT_FALSE(RenderSettings::current(w.world()).fog);  // the running scene keeps its own
    op->allowSceneActivation = true;
    w.runFrames(1);
    EXPECT_EQ(w->activeScene().name, "foggy");
    EXPECT_TRUE(RenderSettings::current(w.world()).fog);
}

TEST_F(RenderSystemTest, TheFrameSubmitsToTheRendererWhichCountsIt) {
    // Called for its effect, with the result unused: the render system has to exist in the world
    // before the frames run for it to submit anything.
    RenderSystem::of(w.world());
    for (int i = 0; i < 3; ++i) addMeshObject(w.world(), "a", cube, lit, {static_cast<float>(i), 0, 10});
    w.runFrames(2);
    // Three cubes with one mesh and material are one draw of three instances, and 3 * 12 gives the
    // 36 triangles.
    EXPECT_EQ(w->renderer().frameStats().drawCalls, 1);
    EXPECT_EQ(w->renderer().frameStats().instances, 3);
    EXPECT_EQ(w->renderer().frameStats().triangles, 36);
}

// Records which materials the renderer was asked to prepare, in order.
class PreparingRenderer final : public Renderer {
public:
    const char* name() const override { return "preparing"; }
    void beginFrame(int, int, Color) override {}
    void drawGui(const GuiDisplayList&) override {}
    void endFrame() override {}
    bool readPixels(Texture&) override { return false; }
    // Repeated calls are recorded too, so a material prepared twice would appear twice in the
    // list.
    void prepare(const Material& material) override { prepared.push_back(material.name); }
    std::vector<std::string> prepared;
};

// The co_yield splits the build, so there is a moment when "first" exists and "second" does not.
// The test uses it to check that preparing waits for the end of the build.
SceneBuild buildInTwoSteps(World& world) {
    addMeshObject(world, "first", test::cubeMesh(), std::make_shared<Material>(ShaderKind::Lit, "first"), {0, 0, 10});
    co_yield 0.5f;
    addMeshObject(world, "second", test::cubeMesh(), std::make_shared<Material>(ShaderKind::Unlit, "second"), {0, 0, 10});
}

TEST_F(RenderSystemTest, ABuiltSceneHasEveryMaterialPreparedOnceBeforeItIsShown) {
    auto renderer = std::make_unique<PreparingRenderer>();
    // Ownership moves to the world on the next line. This reference keeps the recorder reachable,
    // and stays valid as long as the world holds on to that renderer.
    PreparingRenderer& r = *renderer;
    w->setRenderer(std::move(renderer));
    RenderSystem::of(w.world());
    w->setBuildList({{"now",
                      [this](World& world) {
                          addMeshObject(world, "a", cube, lit, {0, 0, 10});
                          addMeshObject(world, "b", cube, lit, {1, 0, 10});
                          auto hidden = std::make_shared<Material>(ShaderKind::Unlit, "hidden");
                          addMeshObject(world, "pooled", cube, hidden, {2, 0, 10}).object().setActive(false);
                      }},
                     {"later", buildInTwoSteps}});
    w->loadScene(0);
    w.runFrames(1);
    // "lit" is used by two objects but listed once, and "hidden" is listed although its object is
    // inactive, so an object activated later finds its material ready.
    EXPECT_EQ(r.prepared, (std::vector<std::string>{"lit", "hidden"}));

    r.prepared.clear();
    auto op = w->loadSceneAsync(1);
    // Keeps the scene from activating, which separates preparation at the end of the build from
    // the moment the scene is shown.
    op->allowSceneActivation = false;
    w.runFrames(1);
    EXPECT_TRUE(r.prepared.empty()) << "the build is half done";
    w.runFrames(3);
    EXPECT_EQ(r.prepared, (std::vector<std::string>{"first", "second"})) << "prepared as the build ends, once";
    op->allowSceneActivation = true;
    w.runFrames(2);
    EXPECT_EQ(w->activeScene().name, "later");
    // Still the two names from before: activating the scene prepares nothing a second time.
    EXPECT_EQ(r.prepared.size(), 2u);
}

// With no terrain in the world the lookup gives null, so callers have to check the result before
// using it.
TEST_F(RenderSystemTest, OurScenesHaveNoTerrain) { EXPECT_EQ(Terrain::activeTerrain(w.world()), nullptr); }

}  // namespace
}  // namespace vx
