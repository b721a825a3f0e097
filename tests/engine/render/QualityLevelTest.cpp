// The platform's quality level changes what the render system hands to the renderer.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Platform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/SceneHelpers.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

// One row for each quality level tested, with the number of lights and draw items expected to
// remain out of the three of each that the test creates.
struct QualityCase {
    const char* level;
    size_t lights;
    size_t items;  // of the near cube, the far cube and the sky
};

// GoogleTest finds this overload through the argument's namespace and prints the level's name for
// a failing parameter instead of its raw bytes.
void PrintTo(const QualityCase& c, std::ostream* os) { *os << c.level; }

class QualityLevelTest : public ::testing::TestWithParam<QualityCase> {};

TEST_P(QualityLevelTest, CapsLightsAndDrawDistance) {
    test::TestWorld w;
    test::addMainCamera(w.world());
    MeshPtr cube = test::cubeMesh();
    // Each object gets a material of its own. With a shared one the cubes would merge into one
    // instanced draw, and the item count could not show that one was left out.
    test::addMeshObject(w.world(), "near", cube, std::make_shared<Material>(ShaderKind::Lit, "near"), {0, 0, 50});
    test::addMeshObject(w.world(), "far", cube, std::make_shared<Material>(ShaderKind::Lit, "far"), {0, 0, 300});
    test::addMeshObject(w.world(), "sky", cube, std::make_shared<Material>(ShaderKind::SkyBlend, "sky"), {0, 0, 900});
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = w->createObject("light " + std::to_string(i));
        o.addComponent<Light>().intensity = 1.0f + static_cast<float>(i);
    }
    Platform& platform = w->platform();
    std::vector<std::string> names = platform.qualityNames();
    // An unknown name makes find return the end, so the index equals the size and the assertion
    // below stops the test.
    int index = static_cast<int>(std::find(names.begin(), names.end(), GetParam().level) - names.begin());
    ASSERT_LT(index, static_cast<int>(names.size()));
    platform.setQualityLevel(index, true);

    RenderSystem& system = RenderSystem::of(w.world());
    system.buildDrawList(w.world(), 1.0f);
    const SceneDrawList& list = system.drawList();
    EXPECT_EQ(list.lights.size(), GetParam().lights);
    EXPECT_EQ(list.items.size(), GetParam().items);
    // The brightest lights are the ones kept.
    float kept = 0;
    for (const DrawLight& l : list.lights) kept += l.color.r;
    // The intensities are 1, 2 and 3, so keeping the brightest gives 3 for one light, 3 + 2 = 5
    // for two and 6 for three. Keeping the first ones created would give 1 and 3.
    EXPECT_FLOAT_EQ(kept, GetParam().lights == 1 ? 3.0f : GetParam().lights == 2 ? 5.0f : 6.0f);
}

// The last argument names each instance after its level, so a failing test ends in "/Fastest" and
// not in an index.
INSTANTIATE_TEST_SUITE_P(Levels, QualityLevelTest,
                         ::testing::Values(QualityCase{"Fastest", 1, 2}, QualityCase{"Simple", 2, 2},
                                           QualityCase{"Good", 3, 3}, QualityCase{"Fantastic", 3, 3}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
}  // namespace vx
