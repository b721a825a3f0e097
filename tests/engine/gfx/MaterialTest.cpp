/*
 * Covers materials from their named properties up to their use by renderers. Properties are set
 * and read by string name, with defaults for those not set, and the shader kind decides which
 * names exist beforehand, which transparent variant applies and where the material is queued. The
 * last test follows one material shared by two renderers until one of them takes its own copy.
 */
#include "engine/gfx/Material.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

TEST(MaterialTest, NamedPropertiesKeepTheirValues) {
    Material m(ShaderKind::SkyBlend);
    auto a = std::make_shared<Texture>(2, 2);
    auto b = std::make_shared<Texture>(2, 2);
    m.setTexture("_MainTex", a);
    m.setTexture("_Texture2", b);
    m.setFloat("_Blend", 0.4f);
    // Setting the same name again replaces the value, so 0.6 is read back and not 0.4.
    m.setFloat("_Blend", 0.6f);
    m.setColor("_TintColor", {1, 0, 0, 0});
    EXPECT_EQ(m.mainTexture(), a);
    EXPECT_EQ(m.getTexture("_Texture2"), b);
    EXPECT_FLOAT_EQ(m.getFloat("_Blend"), 0.6f);
    EXPECT_EQ(m.getColor("_TintColor"), (Color{1, 0, 0, 0}));
    // Unset values read as defaults.
    EXPECT_EQ(m.getTexture("_BumpMap"), nullptr);
    EXPECT_EQ(m.getFloat("_Glossiness"), 0);
    EXPECT_EQ(m.getColor("_SpecColor"), Color::white());
}

TEST(MaterialTest, TheColourPropertyIsTheColourField) {
    Material m;
    m.setColor("_Color", {0.2f, 0.3f, 0.4f, 0.5f});
    EXPECT_EQ(m.color, (Color{0.2f, 0.3f, 0.4f, 0.5f}));
    // The first check went from the property to the field; this one goes back, writing the field
    // directly and reading it by name, so a separately stored value would be caught.
    m.color.a = 0;
    EXPECT_EQ(m.getColor("_Color").a, 0);
}

TEST(MaterialTest, HasPropertyFollowsTheShaderAndWhatWasSet) {
    struct Row {
        ShaderKind shader;
        const char* property;
        bool expected;
    };
    const Row rows[] = {
        {ShaderKind::Lit, "_Color", true},           {ShaderKind::Lit, "_MainTex", true},
        {ShaderKind::Lit, "_Blend", false},          {ShaderKind::Lit, "_TintColor", false},
        {ShaderKind::SkyBlend, "_Blend", true},      {ShaderKind::SkyBlend, "_Texture2", true},
        {ShaderKind::TransparentUnlit, "_TintColor", true}, {ShaderKind::Unlit, "_Texture2", false},
    };
    for (const Row& row : rows) {
        Material m(row.shader);
        EXPECT_EQ(m.hasProperty(row.property), row.expected) << shaderName(row.shader) << " " << row.property;
    }
    // The name belongs to no shader row above, so it is the setFloat() that makes hasProperty()
    // true.
    Material m;
    m.setFloat("_Custom", 1);
    EXPECT_TRUE(m.hasProperty("_Custom"));
}

TEST(MaterialTest, ShadersByNameAndTheirTransparentVariants) {
    for (ShaderKind k : {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::SkyBlend, ShaderKind::Transparent,
                         ShaderKind::TransparentUnlit})
        EXPECT_EQ(findShader(shaderName(k)), k);
    EXPECT_EQ(findShader("Transparent/Lit"), ShaderKind::Transparent);
    // The prefix alone is not enough: an unknown name behind it gives no shader instead of a
    // fallback.
    EXPECT_EQ(findShader("Transparent/Nope"), std::nullopt);
    EXPECT_EQ(transparentVariant(ShaderKind::Lit), ShaderKind::Transparent);
    EXPECT_EQ(transparentVariant(ShaderKind::Unlit), ShaderKind::TransparentUnlit);
    // Asking for the variant of a shader that is already transparent changes nothing, so callers
    // may ask twice.
    EXPECT_EQ(transparentVariant(ShaderKind::Transparent), ShaderKind::Transparent);
    EXPECT_TRUE(Material(ShaderKind::Transparent).isTransparent());
    EXPECT_EQ(Material(ShaderKind::SkyBlend).renderQueue(), RenderQueue::Background);
}

TEST(MaterialTest, RendererMaterialIsAnOwnCopyMadeOnce) {
    test::TestWorld w;
    auto shared = std::make_shared<Material>(ShaderKind::Lit, "coin");
    MeshRenderer& a = w->createObject("a").addComponent<MeshRenderer>(shared);
    MeshRenderer& b = w->createObject("b").addComponent<MeshRenderer>(shared);
    // The first material() call makes the copy and puts it in the renderer's slot, which is why
    // sharedMaterial() on a returns the copy below while b keeps the original.
    MaterialPtr own = a.material();
    own->color = {0, 0, 1, 1};
    EXPECT_EQ(a.material(), own);
    EXPECT_EQ(a.sharedMaterial(), own);
    EXPECT_EQ(shared->color, Color::white());
    EXPECT_EQ(b.sharedMaterial(), shared);
    // A new shared material replaces the copy; the next material() copies that one.
    a.setSharedMaterial(shared);
    // The test still holds the old copy through own, so a new copy cannot be given the same
    // address and the comparison is meaningful.
    EXPECT_NE(a.material(), own);
    EXPECT_EQ(a.material()->name, "coin");
}

}  // namespace
}  // namespace vx
