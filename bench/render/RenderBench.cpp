// One frame of 3D submission for a track-like scene: 7 cells, each a tile, 6 pieces of
// scenery (3 meshes, 2 materials) and 10 coins, plus sky dome, water, runner and two lights.
// Counters per frame: draw_calls, triangles, instances and allocations (heap allocations
// during the measured frame; a steady frame should make none).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/frame/AllocationCounter.h"

#include "engine/core/World.h"
#include "engine/gfx/Renderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/gfx/gl/GlContext.h"
#include "engine/gfx/gl/GlFrameTarget.h"
#include "engine/gfx/gl/GlSceneRenderer.h"

namespace vx {
namespace {

// A box of the given half size with one sub-mesh; a stand-in for generated art.
MeshPtr boxMesh(const std::string& name, Vec3 half, int subdivisions) {
    auto mesh = std::make_shared<Mesh>(name);
    std::vector<Vec3> v;
    std::vector<uint32_t> t;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        // A face needs an edge direction perpendicular to its normal. The y axis serves for the x
        // and z faces; on the two y faces it would be parallel to n and the cross product zero, so
        // x is used there.
        Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        // With this order u x w equals n again, so the corners listed below wind the same way
        // round the outward normal on all six faces.
        Vec3 w = cross(n, u);
        for (int i = 0; i < subdivisions; ++i)
            for (int j = 0; j < subdivisions; ++j) {
                auto at = [&](int a, int b) {
                    // Maps grid index 0..subdivisions to -1..1: with 4 subdivisions, indices 0, 1,
                    // 2, 3, 4 give -1, -0.5, 0, 0.5, 1.
                    float s = -1 + 2.0f * static_cast<float>(a) / static_cast<float>(subdivisions);
                    float r = -1 + 2.0f * static_cast<float>(b) / static_cast<float>(subdivisions);
                    return scale(n + u * s + w * r, half);
                };
                // Must be read before the insert, as it is the index of the quad's first corner.
                // Quads share no vertices, so the tile with 4 subdivisions has 6 * 16 * 4 = 384
                // vertices and 192 triangles.
                auto base = static_cast<uint32_t>(v.size());
                v.insert(v.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
                t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
    }
    mesh->setVertices(v);
    mesh->setTriangles(t);
    // Normals and bounds are derived from the geometry, so both calls come after the vertices and
    // triangles are set.
    mesh->recalculateNormals();
    mesh->recalculateBounds();
    return mesh;
}

// Mesh and material are passed as shared pointers, so objects added with the same pair refer to
// the same two resources rather than to copies.
void addRenderer(World& world, const std::string& name, const MeshPtr& mesh, const MaterialPtr& material, Vec3 at,
                 Vec3 size = Vec3::one()) {
    SceneObject& o = world.createObject(name);
    o.localPosition = at;
    o.localScale = size;
    o.addComponent<MeshFilter>(mesh);
    o.addComponent<MeshRenderer>(material);
}

// ownCoinMaterials: every coin tinted through its own material copy, which defeats batching.
std::unique_ptr<World> trackWorld(bool ownCoinMaterials = false) {
    WorldConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "vx-render-bench";
    config.echoLog = false;
    auto world = std::make_unique<World>(std::move(config));
    World& w = *world;
    MeshPtr tile = boxMesh("tile", {2, 0.25f, 5}, 4);
    MeshPtr scenery[3] = {boxMesh("tree", {0.5f, 2, 0.5f}, 6), boxMesh("rock", {1, 0.5f, 1}, 5),
                          boxMesh("lamp", {0.1f, 1.5f, 0.1f}, 3)};
    MeshPtr coin = boxMesh("coin", {0.3f, 0.3f, 0.05f}, 3);
    auto road = std::make_shared<Material>(ShaderKind::Lit, "road");
    MaterialPtr sceneryMaterials[2] = {std::make_shared<Material>(ShaderKind::Lit, "foliage"),
                                       std::make_shared<Material>(ShaderKind::Lit, "stone")};
    auto gold = std::make_shared<Material>(ShaderKind::Lit, "gold");
    for (int cell = 0; cell < 7; ++cell) {
        // The tile's half length is 5, so a step of 10 lays the tiles end to end.
        const float z = 10.0f * static_cast<float>(cell);
        addRenderer(w, "tile", tile, road, {0, 0, z});
        // The two remainders run through all six pairs of mesh and material: tree/foliage,
        // rock/stone, lamp/foliage, tree/stone, rock/foliage, lamp/stone. Over seven cells each
        // pair therefore occurs seven times.
        for (int s = 0; s < 6; ++s)
            addRenderer(w, "scenery", scenery[s % 3], sceneryMaterials[s % 2],
                        {s % 2 == 0 ? -4.0f : 4.0f, 1, z + static_cast<float>(s)});
        // Ten coins one unit apart fill the cell's length. Across the track that is 70 coins on
        // one gold material, or on 70 separate copies when ownCoinMaterials is set.
        for (int c = 0; c < 10; ++c)
            addRenderer(w, "coin", coin, ownCoinMaterials ? std::make_shared<Material>(*gold) : gold,
                        {0, 1, z + static_cast<float>(c)});
    }
    auto sky = std::make_shared<Material>(ShaderKind::SkyBlend, "sky");
    // The camera stands inside the dome, whose faces point outwards, so back-face culling would
    // remove the sky.
    sky->cull = CullMode::Off;
    addRenderer(w, "sky", boxMesh("dome", {1, 1, 1}, 8), sky, {}, Vec3::one() * 500);
    auto water = std::make_shared<Material>(ShaderKind::Transparent, "water");
    addRenderer(w, "water", boxMesh("plane", {50, 0.01f, 50}, 1), water, {0, -1, 20});
    addRenderer(w, "runner", boxMesh("runner", {0.3f, 0.9f, 0.3f}, 6), std::make_shared<Material>(), {0, 1, 2});
    SceneObject& camera = w.createObject("Main Camera");
    camera.localPosition = {0, 5, -10};
    camera.lookAt({0, 1, 2});
    camera.addComponent<Camera>();
    w.createObject("sun").addComponent<Light>();
    w.createObject("moon").addComponent<Light>().intensity = 0.2f;
    return world;
}

// The values are those of a single frame, the last one measured, not means over the run: both
// callers overwrite their figures in each iteration.
void reportFrame(benchmark::State& state, const RenderStats& stats, long allocationsPerFrame) {
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["instances"] = stats.instances;
    state.counters["allocations"] = static_cast<double>(allocationsPerFrame);
}

// The CPU side alone: gathering, sorting and batching into the draw list. Argument 1: every
// coin has its own material.
void BM_SubmitTrackFrame(benchmark::State& state) {
    auto world = trackWorld(state.range(0) == 1);
    RenderSystem& system = RenderSystem::of(*world);
    NullRenderer renderer;
    // Without this call, a run of a single iteration would report the allocations of the lists'
    // first growth.
    system.renderScene(*world, renderer);  // warm-up: the lists reach their steady size
    long allocs = 0;
    for (auto _ : state) {
        renderer.beginFrame(540, 960, Color::black());
        // Read after beginFrame, so the allocation count covers renderScene alone, while the
        // measured time includes both calls.
        const long before = static_cast<long>(allocationCount());
        system.renderScene(*world, renderer);
        allocs = static_cast<long>(allocationCount()) - before;
    }
    reportFrame(state, renderer.frameStats(), allocs);
}
// Argument 0 shares one gold material among the coins, argument 1 gives each coin its own;
// comparing the two shows what batching the coins saves.
BENCHMARK(BM_SubmitTrackFrame)->Arg(0)->Arg(1);

// Through the OpenGL backend offscreen (llvmpipe here, so most of the time is rasterising).
void BM_DrawTrackFrameGl(benchmark::State& state) {
    std::string error;
    // The context comes before every GL object here, and as the first of them declared it is
    // destroyed last, after the target, the scene renderer and the texture cache. If it can't be
    // created, the benchmark is reported as skipped with the error text.
    auto context = GlContext::createOffscreen(540, 960, error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto world = trackWorld();
    RenderSystem& system = RenderSystem::of(*world);
    GlTextureCache textures;
    GlSceneRenderer scene(textures);
    GlFrameTarget target;
    RenderStats stats;
    long allocs = 0;
    for (auto _ : state) {
        const long before = static_cast<long>(allocationCount());
        // The aspect ratio, 0.5625, has to match the 540 by 960 size given to the target and to
        // draw, or the picture would be distorted.
        system.buildDrawList(*world, 540.0f / 960.0f);
        target.bind(540, 960);
        stats = scene.draw(system.drawList(), 540, 960);
        allocs = static_cast<long>(allocationCount()) - before;
        // GL may return before the drawing is done. Waiting here puts the rasterising inside the
        // iteration that caused it; the allocations are read first, so this wait adds none to the
        // count.
        glFinish();
    }
    reportFrame(state, stats, allocs);
}
BENCHMARK(BM_DrawTrackFrameGl)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx

BENCHMARK_MAIN();
