#pragma once
// GL copies of CPU textures, uploaded on first use and again whenever the texture's version
// (or wrap mode) changes. Entries hold the texture weakly: an entry whose texture died is dropped by sweep()
// (and never mistaken for a new texture that happens to get the same address).
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/gfx/Texture.h"

namespace vx {

// A 1 x 1 opaque white texture: what untextured draws sample, so one shader serves both.
GLuint createWhitePixelTexture();

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture for texture, current with its pixels.
    GLuint get(const TexturePtr& texture);
    void sweep();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        GLuint id = 0;
        uint64_t version = 0;
        WrapMode wrap = WrapMode::Repeat;
    };
    static void upload(const Texture& texture, Entry& entry);

    std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace vx
