/*
 * Draws small worlds with the OpenGL scene renderer and compares pixels with colours worked out
 * from the materials, light and fog. Tests add mesh objects and settings to the test world;
 * render() then builds the draw list from that world, binds the offscreen target, draws into it
 * and reads it back into frame. pixelAt() projects a world point with the same camera and aspect
 * to find the pixel to compare. Because render() builds the draw list anew, a test can change a
 * material or mesh between two calls and see the effect.
 */
#include "engine/gfx/gl/GlSceneRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/gfx/gl/GlContext.h"
#include "engine/gfx/gl/GlFrameTarget.h"
#include "tests/engine/render/SceneHelpers.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr float kAspect = static_cast<float>(kWidth) / kHeight;
constexpr float kTolerance = 3.0f / 255.0f;

TexturePtr solidTexture(Color c) {
    auto t = std::make_shared<Texture>(4, 4);
    t->fill(c);
    t->apply();
    return t;
}

void expectColour(Color actual, Color expected, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, kTolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, kTolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, kTolerance) << where;
}

// Renders the test world's scene offscreen. A headless context is required: these tests run
// on the machine that runs the game, so a missing one is a failure, not a skip.
class GlSceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = GlContext::createOffscreen(kWidth, kHeight, error);
        ASSERT_NE(context, nullptr) << error;
        scene = std::make_unique<GlSceneRenderer>(textures);
        camera = &test::addMainCamera(w.world());
        camera->backgroundColor = Color::black();
    }

    // The target has to be bound before drawing and still be bound for glReadPixels, which reads
    // the current framebuffer. frame is resized first so that its buffer can take all 160 * 120 *
    // 4 bytes.
    RenderStats render() {
        RenderSystem& system = RenderSystem::of(w.world());
        system.buildDrawList(w.world(), kAspect);
        target.bind(kWidth, kHeight);
        RenderStats stats = scene->draw(system.drawList(), kWidth, kHeight);
        frame.resize(kWidth, kHeight);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba().data());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return stats;
    }
    // The pixel where a world point lands.
    Color pixelAt(Vec3 world) const {
        // Viewport coordinates run from 0 to 1 with y upwards, and glReadPixels also starts at the
        // bottom row, so no flip is needed: (0.5, 0.5) is pixel (80, 60). The point must be on
        // screen.
        Vec3 v = camera->worldToViewportPoint(world, kAspect);
        return frame.getPixel(static_cast<int>(v.x * kWidth), static_cast<int>(v.y * kHeight));
    }
    Color centre() const { return frame.getPixel(kWidth / 2, kHeight / 2); }

    test::TestWorld w;
    // Members are destroyed in reverse order: the scene renderer goes before the texture cache
    // that SetUp passes to it, and the cache and target go before the context. Keep the context
    // above them.
    std::unique_ptr<GlContext> context;
    GlTextureCache textures;
    GlFrameTarget target;
    std::unique_ptr<GlSceneRenderer> scene;
    Camera* camera = nullptr;
    Texture frame;
};

TEST_F(GlSceneRendererTest, LitFoggedSceneShadesByLightAndDistance) {
    const Color albedo{0.8f, 0.6f, 0.4f, 1};
    const Color ambient{0.2f, 0.2f, 0.2f, 1};
    const Color fog{0.2f, 0.4f, 0.9f, 1};
    auto material = std::make_shared<Material>(ShaderKind::Lit, "stone");
    material->setMainTexture(solidTexture(albedo));
    MeshPtr cube = test::cubeMesh();
    // Turned 45 degrees: the camera sees one face towards the south-east and one towards the
    // south-west. The light travels west, so only the south-east face is lit.
    const Quat turn = Quat::euler(0, 45, 0);
    // Sits about 6 away, nearer than the fog's start at 10, so its colours come from lighting
    // alone.
    MeshRenderer& near = test::addMeshObject(w.world(), "near", cube, material, {-1.5f, 0, 6}, turn);
    MeshRenderer& far = test::addMeshObject(w.world(), "far", cube, material, {14, 0, 60}, turn, Vec3::one() * 6);
    SceneObject& sun = w->createObject("sun");
    // Turns the light's direction from +z to -x. Against the south-east normal (0.71, 0, -0.71)
    // that leaves cos 45 = 0.71 of the light; the south-west face points away from it and gets
    // ambient only.
    sun.setRotation(Quat::euler(0, -90, 0));
    sun.addComponent<Light>();
    RenderSettings& settings = RenderSettings::current(w.world());
    settings.ambientLight = ambient;
    settings.fog = true;
    settings.fogMode = FogMode::Linear;
    settings.fogStartDistance = 10;
    settings.fogEndDistance = 100;
    settings.fogColor = fog;

    RenderStats stats = render();
    EXPECT_EQ(stats.drawCalls, 1);  // both cubes share mesh and material: one instanced draw
    EXPECT_EQ(stats.instances, 2);
    EXPECT_EQ(stats.triangles, 24);

    // For red this gives 0.8 * (0.2 + 0.707) = 0.726 on the lit face against 0.8 * 0.2 = 0.16 on
    // the shaded one.
    const float litShare = std::cos(45 * kDeg2Rad);
    const Vec3 eastFace = near.object().transformPoint({1, 0, 0});
    const Vec3 southFace = near.object().transformPoint({0, 0, -1});
    const Color lit = pixelAt(eastFace);
    const Color shaded = pixelAt(southFace);
    EXPECT_GT(lit.r, shaded.r + 0.2f);
    expectColour(lit, albedo * Color{ambient.r + litShare, ambient.g + litShare, ambient.b + litShare, 1}, "lit face");
    expectColour(shaded, albedo * ambient, "shaded face");

    // The far cube's lit face, about 57 away: linear fog leaves (100 - d) / 90 of its colour.
    const Vec3 farFace = far.object().transformPoint({1, 0, 0});
    // Uses the straight-line distance from the camera to the sampled point. keep is the weight of
    // the lit colour: 1 at distance 10, 0.5 at 55 and 0 at 100.
    const float keep = (100 - distance(farFace, camera->object().position())) / 90;
    const Color litColour = albedo * Color{ambient.r + litShare, ambient.g + litShare, ambient.b + litShare, 1};
    expectColour(pixelAt(farFace), lerp(fog, litColour, keep), "fogged far face");
    EXPECT_GT(pixelAt(farFace).b, lit.b);

    // Around the cubes the camera's background shows.
    expectColour(frame.getPixel(2, kHeight - 3), Color::black(), "background");
}

TEST_F(GlSceneRendererTest, SkyBlendMixesItsTwoTextures) {
    const Color a{0.9f, 0.2f, 0.1f, 1};
    const Color b{0.1f, 0.3f, 0.8f, 1};
    auto sky = std::make_shared<Material>(ShaderKind::SkyBlend, "sky");
    sky->setTexture("_MainTex", solidTexture(a));
    sky->setTexture("_Texture2", solidTexture(b));
    // Far beyond the far plane: the sky is never clipped and never fogged.
    test::addMeshObject(w.world(), "sky", test::quadMesh(), sky, {0, 0, 1500}, {}, Vec3::one() * 5000);
    RenderSettings::current(w.world()).fog = true;

    // Blend 1 first: both textures are uploaded in that frame and must land on their own units.
    for (float blend : {1.0f, 0.5f, 0.0f}) {
        // Only this value changes between frames. At 0.5 the expected colour is (0.5, 0.25, 0.45);
        // at 1 and 0 it is one texture alone, so swapped textures would show.
        sky->setFloat("_Blend", blend);
        EXPECT_EQ(render().drawCalls, 1);
        expectColour(centre(), lerp(a, b, blend), "blend " + std::to_string(blend));
    }
}

TEST_F(GlSceneRendererTest, SkyStaysBehindGeometryAndTransparencyBlendsOverIt) {
    auto sky = std::make_shared<Material>(ShaderKind::SkyBlend, "sky");
    sky->setMainTexture(solidTexture({0, 0, 1, 1}));
    test::addMeshObject(w.world(), "sky", test::quadMesh(), sky, {0, 0, 1500}, {}, Vec3::one() * 5000);
    auto red = std::make_shared<Material>(ShaderKind::Unlit, "red");
    red->color = {1, 0, 0, 1};
    test::addMeshObject(w.world(), "wall", test::quadMesh(), red, {-2, 0, 10});
    auto glass = std::make_shared<Material>(ShaderKind::TransparentUnlit, "glass");
    // Half white over the blue sky is (0.5, 0.5, 1). Blended over the black background, before the
    // sky was there, blue would come out as 0.5 too.
    glass->color = {1, 1, 1, 0.5f};
    test::addMeshObject(w.world(), "glass", test::quadMesh(), glass, {2, 0, 10});

    render();
    expectColour(pixelAt({-2, 0, 10}), {1, 0, 0, 1}, "opaque in front of the sky");
    expectColour(pixelAt({2, 0, 10}), {0.5f, 0.5f, 1, 1}, "half-transparent white over blue");
}

TEST_F(GlSceneRendererTest, MainTextureOffsetAndScaleMoveThePicture) {
    // Left half red, right half green.
    auto picture = std::make_shared<Texture>(2, 1);
    picture->setPixel(0, 0, {1, 0, 0, 1});
    picture->setPixel(1, 0, {0, 1, 0, 1});
    picture->apply();
    auto water = std::make_shared<Material>(ShaderKind::Unlit, "water");
    water->setMainTexture(picture);
    test::addMeshObject(w.world(), "water", test::quadMesh(), water, {0, 0, 3});

    // u = 0.375 here: mostly red; shifted by 0.5 mostly green; at twice the scale u = 0.75, green.
    const Vec3 leftQuarter{-0.25f, 0, 3};
    render();
    // With linear filtering between the texel centres at u = 0.25 and 0.75, u = 0.375 is three
    // quarters red, hence a threshold of 0.6 instead of an exact colour.
    EXPECT_GT(pixelAt(leftQuarter).r, 0.6f);
    water->mainTextureOffset = {0.5f, 0};
    render();
    EXPECT_GT(pixelAt(leftQuarter).g, 0.6f);
    // Reset so that the scale is tested alone: 0.375 * 2 = 0.75. With the offset left at 0.5 the
    // sum would be 1.25, which a repeating texture shows as 0.25, red.
    water->mainTextureOffset = {0, 0};
    water->mainTextureScale = {2, 1};
    render();
    EXPECT_GT(pixelAt(leftQuarter).g, 0.6f);
}

TEST_F(GlSceneRendererTest, ChangedMeshesAreUploadedAgainAndDeadOnesReleased) {
    auto red = std::make_shared<Material>(ShaderKind::Unlit, "red");
    red->color = {1, 0, 0, 1};
    MeshPtr mesh = test::quadMesh();
    MeshRenderer& r = test::addMeshObject(w.world(), "moving", mesh, red, {0, 0, 5});
    render();
    expectColour(centre(), {1, 0, 0, 1}, "before");
    // Move every vertex 2.5 to the right: the centre is left empty.
    std::vector<Vec3> moved = mesh->vertices();
    // The quad reaches from -1 to 1, so its left edge moves to 1.5 and clears the middle of the
    // picture.
    for (Vec3& v : moved) v.x += 2.5f;
    mesh->setVertices(moved);
    mesh->recalculateBounds();
    render();
    expectColour(centre(), Color::black(), "after");
    EXPECT_EQ(scene->cachedMeshCount(), 1u);

    // The filter and the local pointer both own the old mesh, so both have to let go. The count
    // then stays at 1 because the new mesh comes in as the old one leaves.
    r.object().getComponent<MeshFilter>()->mesh = test::quadMesh();
    mesh.reset();
    render();
    EXPECT_EQ(scene->cachedMeshCount(), 1u);
    expectColour(centre(), {1, 0, 0, 1}, "new mesh");
}

// Preparing draws nothing anyone sees: the frame after it is the frame without it.
TEST_F(GlSceneRendererTest, PreparedMaterialsUploadTheirTexturesAndDrawTheSameFrame) {
    auto sky = std::make_shared<Material>(ShaderKind::SkyBlend, "sky");
    sky->setMainTexture(solidTexture({0, 0, 1, 1}));
    sky->setTexture("_Texture2", solidTexture({0, 1, 0, 1}));
    sky->setFloat("_Blend", 0.25f);
    test::addMeshObject(w.world(), "sky", test::quadMesh(), sky, {0, 0, 1500}, {}, Vec3::one() * 5000);
    auto wall = std::make_shared<Material>(ShaderKind::Lit, "wall");
    wall->setMainTexture(solidTexture({0.8f, 0.6f, 0.4f, 1}));
    test::addMeshObject(w.world(), "wall", test::quadMesh(), wall, {-2, 0, 10});
    auto glass = std::make_shared<Material>(ShaderKind::TransparentUnlit, "glass");
    glass->color = {1, 1, 1, 0.5f};
    glass->cull = CullMode::Off;
    test::addMeshObject(w.world(), "glass", test::quadMesh(), glass, {2, 0, 10});
    render();
    const std::vector<uint8_t> unprepared = frame.rgba();

    GlTextureCache preparedTextures;
    scene = std::make_unique<GlSceneRenderer>(preparedTextures);
    for (const MaterialPtr& m : {sky, wall, glass}) scene->prepare(*m);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Two textures from the sky and one from the wall; the glass sets none.
    EXPECT_EQ(preparedTextures.size(), 3u);
    render();
    // Compared byte for byte, without the tolerance used elsewhere: preparing may not shift a
    // channel by even one step.
    EXPECT_EQ(frame.rgba(), unprepared);
}

TEST_F(GlSceneRendererTest, NothingIsDrawnWithoutACamera) {
    // The component stays on its object; losing the name alone is enough for no camera to be
    // found, even with a wall placed in front of it.
    camera->object().setName("Not The Main Camera");
    test::addMeshObject(w.world(), "wall", test::quadMesh(), std::make_shared<Material>(ShaderKind::Unlit), {0, 0, 5});
    EXPECT_EQ(render().drawCalls, 0);
}

}  // namespace
}  // namespace vx
