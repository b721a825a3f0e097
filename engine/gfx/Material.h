#pragma once
// How a surface is drawn: a shader kind and its named properties. Materials are shared by
// every renderer that lists them (MaterialPtr); RenderComponent::material() makes a
// per-renderer copy when one object must differ.
//
// Properties by shader:
//   every shader:      "_Color" (= color, alpha used by the transparent kinds), "_MainTex"
//                      (drawn through mainTextureOffset / mainTextureScale)
//   Unlit kinds:       "_TintColor" multiplies the result (white when unset)
//   SkyBlend:          "_Texture2" and "_Blend": mix(_MainTex, _Texture2, _Blend); never fogged
// Lit kinds take the directional lights, the ambient light and fog; vertex colours multiply
// every kind.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/gfx/Texture.h"

namespace vx {

enum class ShaderKind { Lit, Unlit, SkyBlend, Transparent, TransparentUnlit };

// Drawing order: background first, then opaque geometry, then transparent back to front.
enum class RenderQueue { Background = 1000, Geometry = 2000, Transparent = 3000 };

enum class CullMode { Back, Front, Off };

// Shader names: "Lit", "Unlit", "SkyBlend", "Transparent/Lit", "Transparent/Unlit".
std::string_view shaderName(ShaderKind kind);
std::optional<ShaderKind> findShader(std::string_view name);
// The alpha-blended variant of a shader (the transparent kinds are their own variant).
ShaderKind transparentVariant(ShaderKind kind);

class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, std::string name = {});

    std::string name;
    ShaderKind shader;
    Color color = Color::white();
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    CullMode cull = CullMode::Back;

    TexturePtr mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(TexturePtr texture) { setTexture("_MainTex", std::move(texture)); }

    void setTexture(std::string_view name, TexturePtr texture);
    TexturePtr getTexture(std::string_view name) const;  // nullptr when unset
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;  // 0 when unset
    // "_Color" reads and writes color; other colours read white when unset.
    void setColor(std::string_view name, Color value);
    Color getColor(std::string_view name) const;
    // True for the properties of this material's shader and for any property set on it.
    bool hasProperty(std::string_view name) const;

    RenderQueue renderQueue() const;
    bool isTransparent() const { return renderQueue() == RenderQueue::Transparent; }
    bool isLit() const { return shader == ShaderKind::Lit || shader == ShaderKind::Transparent; }

private:
    template <class T>
    using Properties = std::vector<std::pair<std::string, T>>;
    Properties<TexturePtr> textures_;
    Properties<float> floats_;
    Properties<Color> colors_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace vx
