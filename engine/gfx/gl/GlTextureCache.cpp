/*
 * Keeps one GL texture per live CPU texture and hands out its name. get() finds the entry by
 * address, checks through the weak owner that it is the same texture, and calls upload() when
 * version or wrap mode differ; sweep() frees entries whose owner has died. Calls that touch GL
 * need the context current.
 */
#include "engine/gfx/gl/GlTextureCache.h"

namespace vx {

GLuint createWhitePixelTexture() {
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    // The default minifying filter expects mipmaps; with only level 0 the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return id;
}

GlTextureCache::~GlTextureCache() {
    for (auto& [texture, entry] : entries_) glDeleteTextures(1, &entry.id);
}

GLuint GlTextureCache::get(const TexturePtr& texture) {
    Entry& entry = entries_[texture.get()];
    // A reused address keeps the GL name, and version 0 makes the check below replace the old
    // pixels.
    if (entry.owner.lock() != texture) {
        // New, or a dead texture's address reused by another one.
        if (entry.id == 0) glGenTextures(1, &entry.id);
        entry.owner = texture;
        entry.version = 0;
    }
    // An upload leaves the texture bound on the active unit; a cache hit binds nothing, so callers
    // bind the result themselves.
    if (entry.version != texture->version() || entry.wrap != texture->wrapMode) upload(*texture, entry);
    return entry.id;
}

void GlTextureCache::upload(const Texture& texture, Entry& entry) {
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are stored bottom-up, which is the order GL expects for t = 0 at the bottom.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.rgba().empty() ? nullptr : texture.rgba().data());
    GLint wrap = texture.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (texture.mipmaps()) {
        // Must follow glTexImage2D, as the smaller levels are computed from level 0.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    entry.version = texture.version();
    entry.wrap = texture.wrapMode;
}

void GlTextureCache::sweep() {
    std::erase_if(entries_, [](auto& item) {
        if (!item.second.owner.expired()) return false;
        glDeleteTextures(1, &item.second.id);
        return true;
    });
}

}  // namespace vx
