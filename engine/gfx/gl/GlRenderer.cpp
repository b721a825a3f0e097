/*
 * Draws a frame's scenes and GUI lists into a framebuffer of its own and, unless offscreen, copies
 * it to the window at the end. Scenes are only queued; the next non-empty GUI list either draws
 * them or, when one of its quads hides the whole frame, drops them, and holdBackdrop() and
 * endFrame() draw what is left. GUI commands become quads that gather in vertices_ until the
 * texture, blending or scissor changes, when flush() draws them. GlRenderer forwards to Impl and
 * keeps a copy of its statistics.
 */
#include "engine/gfx/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/gfx/gl/GlContext.h"
#include "engine/gfx/gl/GlFrameTarget.h"
#include "engine/gfx/gl/GlGlyphAtlas.h"
#include "engine/gfx/gl/GlProgram.h"
#include "engine/gfx/gl/GlProgramCache.h"
#include "engine/gfx/gl/GlSceneRenderer.h"
#include "engine/gfx/gl/GlTextureCache.h"
#include "engine/text/TextEngine.h"

namespace vx {

namespace {

// In an 800x600 view the point (200, 150) becomes (-0.5, 0.5): 200 / 800 * 2 - 1 and 1 - 150 / 600
// * 2.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform vec2 viewSize;
out vec2 fragUv;
out vec4 fragColour;
void main() {
    // GUI pixels, origin top-left and y downwards, to clip space.
    gl_Position = vec4(position.x / viewSize.x * 2.0 - 1.0, 1.0 - position.y / viewSize.y * 2.0, 0.0, 1.0);
    fragUv = uv;
    fragColour = colour;
})";

// alphaOnly is for the glyph atlas, whose one channel holds coverage: it becomes the alpha of a
// white texel, so a coverage of 0.5 under a colour alpha of 0.8 gives 0.4.
const char* kFragmentShader = R"(#version 330 core
in vec2 fragUv;
in vec4 fragColour;
uniform sampler2D image;
uniform bool alphaOnly;
out vec4 outColour;
void main() {
    vec4 texel = texture(image, fragUv);
    if (alphaOnly) texel = vec4(1.0, 1.0, 1.0, texel.r);
    outColour = texel * fragColour;
})";

// A clip equal to a default Rect stands for no clip, not for one that hides everything.
bool isUnclipped(const Rect& clip) { return clip == Rect{}; }

// An unblended quad writes every pixel it covers, whatever its colours' alpha: one over the
// whole frame hides all that was drawn before it.
bool coversFrame(const GuiCommand& command, int width, int height) {
    if (command.kind == GuiCommandKind::Text || command.alphaBlend) return false;
    const auto spansFrame = [&](float x0, float y0, float x1, float y1) {
        return std::min(x0, x1) <= 0 && std::min(y0, y1) <= 0 && std::max(x0, x1) >= static_cast<float>(width) &&
               std::max(y0, y1) >= static_cast<float>(height);
    };
    const Rect& clip = command.clip;
    if (!isUnclipped(clip) && !spansFrame(clip.x, clip.y, clip.xMax(), clip.yMax())) return false;
    const Rect& r = command.rect;
    const Vec2 tl = command.matrix.apply({r.x, r.y});
    const Vec2 tr = command.matrix.apply({r.xMax(), r.y});
    const Vec2 bl = command.matrix.apply({r.x, r.yMax()});
    const Vec2 br = command.matrix.apply({r.xMax(), r.yMax()});
    // Compared exactly: a quad whose sides are not quite level and plumb counts as not covering,
    // even when it does. A wrong no only costs drawing that is then hidden; a wrong yes would lose
    // part of the picture.
    const bool upright = tl.y == tr.y && bl.y == br.y && tl.x == bl.x && tr.x == br.x;
    return upright && spansFrame(tl.x, tl.y, br.x, br.y);
}

}  // namespace

struct GlRenderer::Impl {
    Impl(GlContext& context, TextEngine& text, std::filesystem::path programCacheFolder);
    ~Impl();
    void beginFrame(int width, int height, Color clearColor);
    // A scene waits for what is drawn next: a GUI list that covers the whole frame hides it.
    void drawScene(const SceneDrawList& list) { scenes_.push_back(&list); }
    void drawWaitingScenes();
    void drawGui(const GuiDisplayList& list);
    void endFrame();
    bool readPixels(Texture& out);
    // The waiting scenes go in first, so the kept picture holds all that was asked for up to here.
    void holdBackdrop() {
        drawWaitingScenes();
        copyFrame(target_, backdrop_);
    }
    bool drawBackdrop();
    void copyFrame(GlFrameTarget& from, GlFrameTarget& to);
    int outputWidth() const;
    int outputHeight() const;

    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    // What quads must have in common to share a draw call. The defaulted comparison takes in every
    // field, so a new one splits batches by itself but still has to be applied in setState() or
    // flush().
    struct BatchState {
        GLuint texture = 0;
        bool alphaOnly = false;
        bool blend = true;
        bool scissor = false;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        bool operator==(const BatchState&) const = default;
    };

    void drawCommand(const GuiCommand& command);
    const TextLayout& layoutFor(const GuiCommand& command);
    void placeGlyphs(size_t first);
    void drawText(const GuiCommand& command, BatchState state);
    BatchState stateFor(const GuiCommand& command) const;
    void setState(const BatchState& state);
    void pushQuad(const Rect& rect, const Affine2& m, float u0, float vTop, float u1, float vBottom, Color c);
    void flush();

    GlContext& context_;
    TextEngine& text_;
    // Declared before program_ and scene_, which are given its address when they are built:
    // members are built in this order.
    GlProgramCache programCache_;
    GlProgram program_;
    GLint viewSizeUniform_ = -1, alphaOnlyUniform_ = -1;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    GlFrameTarget target_;
    GlFrameTarget scaled_{false};  // the frame at the output size, for readPixels()
    GlFrameTarget backdrop_{false};  // see holdBackdrop()
    // Pointers, not copies: a list has to stay alive until the frame draws or drops it.
    std::vector<const SceneDrawList*> scenes_;  // given this frame and not drawn yet
    RenderStats stats_;  // this frame's, of the scenes drawn
    GlTextureCache textures_;
    GlSceneRenderer scene_{textures_, &programCache_};
    GlGlyphAtlas atlas_;
    BatchState state_;
    std::vector<Vertex> vertices_;
    std::vector<const GuiCommand*> sorted_;
    int width_ = 0, height_ = 0;
    int outputWidth_ = 0, outputHeight_ = 0;
    bool frameReady_ = false;
    bool drewGui_ = false;  // this frame
    bool shown_ = false;    // a frame has shown something: preparing may begin
};

GlRenderer::Impl::Impl(GlContext& context, TextEngine& text, std::filesystem::path programCacheFolder)
    : context_(context),
      text_(text),
      programCache_(std::move(programCacheFolder)),
      program_(kVertexShader, kFragmentShader, &programCache_) {
    viewSizeUniform_ = program_.uniform("viewSize");
    alphaOnlyUniform_ = program_.uniform("alphaOnly");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records the attribute layout together with the buffer bound at the time, so
    // vbo_ has to be bound before floatAttribute(). The offsets come to 0, 8 and 16 bytes, for the
    // shader's locations 0, 1 and 2.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    floatAttribute(0, 2, sizeof(Vertex), offsetof(Vertex, x));
    floatAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, u));
    floatAttribute(2, 4, sizeof(Vertex), offsetof(Vertex, r));
    glBindVertexArray(0);

    white_ = createWhitePixelTexture();
}

GlRenderer::Impl::~Impl() {
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlRenderer::Impl::beginFrame(int width, int height, Color clearColor) {
    if (shown_) scene_.prepareWaiting();
    // A size of zero or less becomes 1, which keeps the framebuffer's size valid and the shader's
    // divisions by viewSize defined.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    frameReady_ = false;
    drewGui_ = false;
    scenes_.clear();
    stats_ = {};
    target_.bind(width_, height_);
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlRenderer::Impl::drawWaitingScenes() {
    for (const SceneDrawList* scene : scenes_) {
        target_.bind(width_, height_);
        stats_ += scene_.draw(*scene, width_, height_);
    }
    scenes_.clear();
}

void GlRenderer::Impl::drawGui(const GuiDisplayList& list) {
    if (list.empty()) return;
    list.sortedForDrawing(sorted_);
    // Searches back for the last command that hides the frame and starts there. With five commands
    // of which index 3 covers, the loop stops at first = 4 and the decrement makes it 3: commands
    // 0 to 2 and the waiting scenes are skipped. With none, first ends at 0, and the scenes are
    // drawn and then the whole list.
    size_t first = sorted_.size();
    while (first > 0 && !coversFrame(*sorted_[first - 1], width_, height_)) --first;
    if (first > 0) {
        scenes_.clear();
        --first;
    } else {
        drawWaitingScenes();
    }
    drewGui_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer());
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    program_.use();
    glUniform2f(viewSizeUniform_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(program_.uniform("image"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Alpha has its own factors so that an opaque frame stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA for both would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Force the first command to set every piece of state.
    state_ = BatchState{};
    state_.texture = ~0u;
    // stateFor() clamps widths to zero or more, so no command's state can equal this one.
    state_.sw = -1;
    vertices_.clear();

    placeGlyphs(first);
    for (size_t i = first; i < sorted_.size(); ++i) drawCommand(*sorted_[i]);
    flush();
    // Blits obey the scissor test too: a box left on would crop the copy to the window.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

GlRenderer::Impl::BatchState GlRenderer::Impl::stateFor(const GuiCommand& command) const {
    BatchState s;
    s.blend = command.alphaBlend;
    if (!isUnclipped(command.clip)) {
        // GL scissor boxes count rows from the bottom.
        int x0 = static_cast<int>(std::floor(command.clip.x));
        int x1 = static_cast<int>(std::ceil(command.clip.xMax()));
        int y0 = static_cast<int>(std::floor(command.clip.y));
        int y1 = static_cast<int>(std::ceil(command.clip.yMax()));
        s.scissor = true;
        s.sx = x0;
        // In a frame 600 high, a clip from y 100 to 150 gives sy = 600 - 150 = 450.
        s.sy = height_ - y1;
        // glScissor rejects negative sizes; an inverted clip becomes an empty one, which
        // drawCommand() and placeGlyphs() skip.
        s.sw = std::max(0, x1 - x0);
        s.sh = std::max(0, y1 - y0);
    }
    return s;
}

void GlRenderer::Impl::drawCommand(const GuiCommand& command) {
    BatchState state = stateFor(command);
    if (state.scissor && (state.sw == 0 || state.sh == 0)) return;
    if (command.kind == GuiCommandKind::Text) {
        drawText(command, state);
        return;
    }
    state.texture = command.texture ? textures_.get(command.texture) : white_;
    setState(state);
    const Rect& uv = command.uv;
    // The uv rectangle counts v upwards while GUI y runs down, so the top edge takes the higher v:
    // a uv of (0, 0, 1, 1) gives vTop 1 and vBottom 0.
    pushQuad(command.rect, command.matrix, uv.x, uv.y + uv.height, uv.x + uv.width, uv.y, command.color);
}

const TextLayout& GlRenderer::Impl::layoutFor(const GuiCommand& command) {
    return text_.layoutText(command.text, std::max(1, command.fontSize), command.rect.width, command.alignment,
                            command.wordWrap);
}

// The list's new glyphs go into the atlas before anything is drawn with it (see GlGlyphAtlas),
// in the order drawText() asks for them, so each lands where it would have anyway; what does
// not fit any more is left to drawText(), which starts the atlas over.
void GlRenderer::Impl::placeGlyphs(size_t first) {
    bool fits = true;
    for (size_t i = first; fits && i < sorted_.size(); ++i) {
        const GuiCommand& command = *sorted_[i];
        if (command.kind != GuiCommandKind::Text) continue;
        const BatchState state = stateFor(command);
        if (state.scissor && (state.sw == 0 || state.sh == 0)) continue;
        const int size = std::max(1, command.fontSize);
        // The first glyph that does not fit ends the placing: once fits is false, find() is not
        // called again, so a smaller glyph further on cannot slip in ahead of its turn.
        for (const TextLine& line : layoutFor(command).lines)
            for (const ShapedGlyph& g : line.shaped.glyphs)
                fits = fits && atlas_.find(text_, g.face, g.glyph, size) != nullptr;
    }
    atlas_.upload();
}

void GlRenderer::Impl::drawText(const GuiCommand& command, BatchState state) {
    int size = std::max(1, command.fontSize);
    const TextLayout& layout = layoutFor(command);
    float top = command.rect.y + alignedTop(layout, command.rect.height, command.alignment);
    state.texture = atlas_.texture();
    state.alphaOnly = true;
    // Blended whatever the command says: a glyph's quad also covers the empty space round its
    // shape, which would otherwise be written over the picture.
    state.blend = true;
    setState(state);
    for (const TextLine& line : layout.lines) {
        for (const ShapedGlyph& g : line.shaped.glyphs) {
            const AtlasGlyph* slot = atlas_.find(text_, g.face, g.glyph, size);
            if (!slot) {
                // The atlas is full: draw what uses it, then start it over.
                flush();
                // The quads gathered so far have to be drawn before this, as their texture
                // coordinates point at places about to be given to other glyphs.
                atlas_.reset();
                slot = atlas_.find(text_, g.face, g.glyph, size);
                if (!slot) continue;  // larger than the whole atlas
            }
            if (slot->width == 0 || slot->height == 0) continue;
            // The pen position is rounded before the bitmap's whole-pixel offset is added, so
            // texels land squarely on pixels unless the matrix moves or scales them off.
            float x = std::round(command.rect.x + line.x + g.x) + static_cast<float>(slot->left);
            // The slot's top is measured up from the baseline while y runs down: with a text top
            // of 100, a baseline of 12 and a slot top of 9, the quad starts at 103.
            float y = std::round(top + line.baseline + g.y) - static_cast<float>(slot->top);
            Rect quad{x, y, static_cast<float>(slot->width), static_cast<float>(slot->height)};
            pushQuad(quad, command.matrix, slot->u0, slot->v0, slot->u1, slot->v1, command.color);
        }
    }
}

void GlRenderer::Impl::setState(const BatchState& state) {
    if (state == state_) return;
    // The waiting quads belong to state_, so they go out before any GL state changes.
    flush();
    glUniform1i(alphaOnlyUniform_, state.alphaOnly ? 1 : 0);
    if (state.blend) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    if (state.scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(state.sx, state.sy, state.sw, state.sh);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    state_ = state;
}

void GlRenderer::Impl::pushQuad(const Rect& rect, const Affine2& m, float u0, float vTop, float u1, float vBottom, Color c) {
    Vec2 tl = m.apply({rect.x, rect.y});
    Vec2 tr = m.apply({rect.xMax(), rect.y});
    Vec2 bl = m.apply({rect.x, rect.yMax()});
    Vec2 br = m.apply({rect.xMax(), rect.yMax()});
    Vertex a{tl.x, tl.y, u0, vTop, c.r, c.g, c.b, c.a};
    Vertex b{tr.x, tr.y, u1, vTop, c.r, c.g, c.b, c.a};
    Vertex d{bl.x, bl.y, u0, vBottom, c.r, c.g, c.b, c.a};
    Vertex e{br.x, br.y, u1, vBottom, c.r, c.g, c.b, c.a};
    vertices_.insert(vertices_.end(), {a, b, e, a, e, d});
}

void GlRenderer::Impl::flush() {
    if (vertices_.empty()) return;
    // Glyphs that drawText() had to add after placeGlyphs() ran out of room are still queued, and
    // the draw below samples them.
    if (state_.texture == atlas_.texture()) atlas_.upload();
    // Bound here, not in setState(): uploads between commands bind other textures.
    glBindTexture(GL_TEXTURE_2D, state_.texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

void GlRenderer::Impl::endFrame() {
    drawWaitingScenes();
    if (context_.offscreen()) {
        // Nothing swaps offscreen: without a wait here the driver queues frame after frame of
        // commands (and their memory) and runs them all at the next call that has to wait, so
        // a frame's cost would land on some later frame.
        glFinish();
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, outputWidth(), outputHeight(), GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer());
    }
    textures_.sweep();
    frameReady_ = true;
    // Stays true once set. Frames that were only cleared do not count, so beginFrame() puts off
    // preparing until one has drawn something.
    shown_ = shown_ || drewGui_ || stats_.drawCalls > 0;
}

bool GlRenderer::Impl::drawBackdrop() {
    // False when nothing is held, after releaseBackdrop() or when the frame's size has changed
    // since; the caller then has to draw the picture itself.
    if (!backdrop_.holds(width_, height_)) return false;
    copyFrame(backdrop_, target_);
    return true;
}

// Colour only, pixel for pixel: the GUI drawn over a kept picture needs no depth.
void GlRenderer::Impl::copyFrame(GlFrameTarget& from, GlFrameTarget& to) {
    to.bind(width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.framebuffer());
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer());
}

int GlRenderer::Impl::outputWidth() const {
    // A window's own size wins; what setOutputSize() asked for counts only offscreen, where 0
    // means the frame's size.
    if (!context_.offscreen()) return context_.width();
    return outputWidth_ > 0 ? outputWidth_ : width_;
}

int GlRenderer::Impl::outputHeight() const {
    if (!context_.offscreen()) return context_.height();
    return outputHeight_ > 0 ? outputHeight_ : height_;
}

bool GlRenderer::Impl::readPixels(Texture& out) {
    // beginFrame() clears the flag and endFrame() sets it, so a half-drawn frame is not read.
    if (!frameReady_) return false;
    const int w = outputWidth(), h = outputHeight();
    GLuint source = target_.framebuffer();
    // glReadPixels cannot scale, so a frame of 1280x720 wanted at 640x360 is first blitted into
    // scaled_ at that size.
    if (w != width_ || h != height_) {
        scaled_.bind(w, h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaled_.framebuffer());
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        source = scaled_.framebuffer();
    }
    out.resize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL rows start at the bottom, as Texture's do.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba().data());
    out.apply();
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer());
    return true;
}

GlRenderer::GlRenderer(GlContext& context, TextEngine& text, std::filesystem::path programCacheFolder)
    : impl_(std::make_unique<Impl>(context, text, std::move(programCacheFolder))) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::beginFrame(int width, int height, Color clearColor) {
    frameStats_ = {};
    impl_->beginFrame(width, height, clearColor);
}

void GlRenderer::drawScene(const SceneDrawList& list) { impl_->drawScene(list); }
void GlRenderer::drawGui(const GuiDisplayList& list) {
    impl_->drawGui(list);
    // The list may have caused the waiting scenes to be drawn, so the counts can change here;
    // drawScene() only queues and leaves them alone.
    frameStats_ = impl_->stats_;
}
void GlRenderer::endFrame() {
    impl_->endFrame();
    frameStats_ = impl_->stats_;
}
void GlRenderer::prepare(const Material& material) { impl_->scene_.prepareLater(material); }
void GlRenderer::prepare(const TexturePtr& texture) { impl_->textures_.get(texture); }
bool GlRenderer::readPixels(Texture& out) { return impl_->readPixels(out); }
void GlRenderer::holdBackdrop() {
    impl_->holdBackdrop();
    frameStats_ = impl_->stats_;
}
bool GlRenderer::drawBackdrop() { return impl_->drawBackdrop(); }
void GlRenderer::releaseBackdrop() { impl_->backdrop_.release(); }
size_t GlRenderer::cachedTextureCount() const { return impl_->textures_.size(); }

void GlRenderer::setOutputSize(int width, int height) {
    // Zero or less goes back to following the frame's size.
    impl_->outputWidth_ = std::max(0, width);
    impl_->outputHeight_ = std::max(0, height);
}

int GlRenderer::outputWidth() const { return impl_->outputWidth(); }
int GlRenderer::outputHeight() const { return impl_->outputHeight(); }

}  // namespace vx
