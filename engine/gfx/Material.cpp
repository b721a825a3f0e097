/*
 * Stores a material's named properties and answers what its shader kind implies. Textures, floats
 * and colours sit in separate small lists searched by name, which share one lookup and one setter.
 * Unset names read as a default instead of failing. The shader table serves the lookups by kind
 * and by name, and the draw queue follows from the kind.
 */
#include "engine/gfx/Material.h"

#include <array>

namespace vx {

namespace {

struct ShaderInfo {
    ShaderKind kind;
    std::string_view name;
};

constexpr std::array<ShaderInfo, 5> kShaders{{
    {ShaderKind::Lit, "Lit"},
    {ShaderKind::Unlit, "Unlit"},
    {ShaderKind::SkyBlend, "SkyBlend"},
    {ShaderKind::Transparent, "Transparent/Lit"},
    {ShaderKind::TransparentUnlit, "Transparent/Unlit"},
}};

// The pointer goes into the list and is good only until a new property is added, so the getters
// copy the value at once.
template <class T>
const T* findProperty(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    for (const auto& [key, value] : list)
        if (key == name) return &value;
    return nullptr;
}

// Overwrites an existing entry in place, so each name appears at most once in a list.
template <class T>
void setProperty(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
    for (auto& [key, v] : list) {
        if (key == name) {
            v = std::move(value);
            return;
        }
    }
    list.emplace_back(std::string(name), std::move(value));
}

bool isUnlit(ShaderKind k) { return k == ShaderKind::Unlit || k == ShaderKind::TransparentUnlit; }

}  // namespace

std::string_view shaderName(ShaderKind kind) {
    for (const auto& s : kShaders)
        if (s.kind == kind) return s.name;
    return "Lit";
}

std::optional<ShaderKind> findShader(std::string_view name) {
    for (const auto& s : kShaders)
        if (s.name == name) return s.kind;
    return std::nullopt;
}

// SkyBlend becomes plain transparent unlit and so loses its second texture. Kinds that are already
// transparent come back unchanged, so applying this twice is harmless.
ShaderKind transparentVariant(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit: return ShaderKind::Transparent;
        case ShaderKind::Unlit:
        case ShaderKind::SkyBlend: return ShaderKind::TransparentUnlit;
        default: return kind;
    }
}

Material::Material(ShaderKind shader, std::string name) : name(std::move(name)), shader(shader) {}

void Material::setTexture(std::string_view name, TexturePtr texture) { setProperty(textures_, name, std::move(texture)); }

TexturePtr Material::getTexture(std::string_view name) const {
    const TexturePtr* t = findProperty(textures_, name);
    return t ? *t : nullptr;
}

void Material::setFloat(std::string_view name, float value) { setProperty(floats_, name, value); }

float Material::getFloat(std::string_view name) const {
    const float* f = findProperty(floats_, name);
    return f ? *f : 0.0f;
}

// "_Color" goes to the public field and never into the list, so the two cannot disagree.
void Material::setColor(std::string_view name, Color value) {
    if (name == "_Color") color = value;
    else setProperty(colors_, name, value);
}

Color Material::getColor(std::string_view name) const {
    if (name == "_Color") return color;
    const Color* c = findProperty(colors_, name);
    return c ? *c : Color::white();
}

// Names built into the shader count even when unset. For others it is the entry that counts, so a
// texture set to null still makes this true while getTexture() returns nullptr.
bool Material::hasProperty(std::string_view name) const {
    if (name == "_Color" || name == "_MainTex") return true;
    if (shader == ShaderKind::SkyBlend && (name == "_Texture2" || name == "_Blend")) return true;
    if (isUnlit(shader) && name == "_TintColor") return true;
    return findProperty(textures_, name) || findProperty(floats_, name) || findProperty(colors_, name);
}

// Worked out from the shader on each call, so assigning the public shader field moves the material
// to its new queue without further steps.
RenderQueue Material::renderQueue() const {
    switch (shader) {
        case ShaderKind::SkyBlend: return RenderQueue::Background;
        case ShaderKind::Transparent:
        case ShaderKind::TransparentUnlit: return RenderQueue::Transparent;
        default: return RenderQueue::Geometry;
    }
}

}  // namespace vx
