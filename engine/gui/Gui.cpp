/*
 * Records one immediate-mode pass as drawing commands and decides which button call reports a
 * click. beginPass() reads the first touch and makes the last pass's buttons the ones the pointer
 * is tested against. beginComponent() then resets the drawing state, and the widget calls go
 * through emit(), which applies the current group's offset and clip. buttonCall() also stores a
 * ButtonHit for the next pass to search. endPass() must follow the widget calls, because it
 * forgets the press that a button still checks on release.
 */
#include "engine/gui/Gui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/log/Log.h"

namespace vx {

namespace {
// The tolerance is exclusive: 10 and 10.4 count as equal, 10 and 10.5 do not.
bool near(float a, float b) { return std::fabs(a - b) < 0.5f; }
}  // namespace

void Gui::beginPass(const Input& input, int screenWidth, int screenHeight) {
    beginPass(input.touches(), screenWidth, screenHeight);
}

// pressHit_ and pressed_ are not reset here, because a press has to be remembered until the later
// pass that sees its release.
void Gui::beginPass(const std::vector<Touch>& touches, int screenWidth, int screenHeight) {
    list_.clear();
    // The swap must come before the clear: it hands the last pass's buttons to frontMostAt() and
    // leaves the older set to be emptied and refilled.
    previousButtons_.swap(buttons_);
    buttons_.clear();
    screenW_ = screenWidth;
    screenH_ = screenHeight;
    groups_.clear();
    // The bottom group has no offset and clips to the screen. endGroup() never removes it, so
    // groups_.back() is valid for widgets outside any group.
    groups_.push_back({{0, 0}, {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)}});
    clickConsumed_ = false;
    released_ = false;
    pointer_ = {-1, -1};
    if (touches.empty()) return;
    const Touch& t = touches.front();
    // Touches have y upwards, the GUI downwards: on a screen 800 high, a touch at y = 100 becomes
    // 700.
    pointer_ = {t.position.x, static_cast<float>(screenHeight) - t.position.y};
    if (t.phase == TouchPhase::Began) {
        const ButtonHit* hit = frontMostAt(pointer_);
        pressHit_ = hit != nullptr;
        // Copied, since hit points into previousButtons_, whose contents are replaced in the next
        // pass.
        if (hit) pressed_ = *hit;
    } else if (t.phase == TouchPhase::Ended) {
        released_ = true;
        releasePoint_ = pointer_;
    } else if (t.phase == TouchPhase::Canceled) {
        pressHit_ = false;
    }
}

void Gui::beginComponent(int componentDepth, std::string_view caller) {
    caller_ = caller;
    depth = componentDepth;
    color = Color::white();
    matrix = Affine2{};
    enabled = true;
    // Closes the groups an earlier component left open, so that their offset and clip do not reach
    // this one.
    groups_.resize(1);
}

void Gui::endPass() {
    if (released_) pressHit_ = false;
    groups_.resize(1);
}

// The rectangle gets the group's offset but not the matrix, which travels with the command; the
// clip is already in screen space. Callers adjust the returned command for texture, colour or
// fitting.
GuiCommand& Gui::emit(GuiCommandKind kind, Rect r, const char* source, std::string_view text, const GuiStyle* textStyle) {
    GuiCommand& c = list_.push();
    const Group& g = groups_.back();
    c.kind = kind;
    c.depth = depth;
    c.rect = {r.x + g.offset.x, r.y + g.offset.y, r.width, r.height};
    c.matrix = matrix;
    c.clip = g.clip;
    // Disabled widgets are drawn at half their alpha: 0.8 becomes 0.4.
    const Color tint = enabled ? color : Color{color.r, color.g, color.b, color.a * 0.5f};
    c.uv = {0, 0, 1, 1};
    // A steady GUI draws the same texts pass after pass into the same commands.
    list_.setText(c, text);
    if (textStyle) {
        c.color = tint * textStyle->textColor;
        c.fontSize = textStyle->fontSize > 0 ? textStyle->fontSize : skin.defaultFontSize;
        c.alignment = textStyle->alignment;
        c.wordWrap = textStyle->wordWrap;
    } else {
        c.color = tint;
        c.fontSize = skin.defaultFontSize;
        c.alignment = TextAnchor::UpperLeft;
        c.wordWrap = false;
    }
    c.alphaBlend = true;
    c.source = source;
    return c;
}

// Most labels are text alone, so the background and the image are drawn out of their way.
void Gui::emitStyled(Rect r, std::string_view text, const TexturePtr* image, const GuiStyle& style, const char* source) {
    if (style.normalBackground || style.backgroundColor.a > 0 || (image && *image)) emitUnderText(r, image, style, source);
    if (!text.empty()) emit(GuiCommandKind::Text, r, source, text, &style);
}

void Gui::emitUnderText(Rect r, const TexturePtr* image, const GuiStyle& style, const char* source) {
    // A background texture takes the place of the flat colour; the two are not combined.
    if (style.normalBackground) {
        GuiCommand& bg = emit(GuiCommandKind::Texture, r, source);
        bg.texture = style.normalBackground;
    } else if (style.backgroundColor.a > 0) {
        GuiCommand& bg = emit(GuiCommandKind::Box, r, source);
        bg.color = bg.color * style.backgroundColor;
    }
    if (image && *image) {
        const Texture& t = **image;
        GuiCommand& img = emit(GuiCommandKind::Texture, r, source);
        float aspect = t.height() > 0 ? static_cast<float>(t.width()) / t.height() : 1.0f;
        // img.rect can be both input and output because fitTexture() takes its input rectangle by
        // value.
        fitTexture(img.rect, aspect, ScaleMode::ScaleToFit, img.rect, img.uv);
        img.texture = *image;
    }
}

void Gui::label(Rect r, std::string_view text) { label(r, text, skin.label); }
void Gui::label(Rect r, std::string_view text, const GuiStyle& style) { emitStyled(r, text, nullptr, style, "label"); }
void Gui::box(Rect r, std::string_view text) { box(r, text, skin.box); }
void Gui::box(Rect r, std::string_view text, const GuiStyle& style) { emitStyled(r, text, nullptr, style, "box"); }
bool Gui::button(Rect r, std::string_view text) { return buttonCall(r, text, nullptr, skin.button); }
bool Gui::button(Rect r, std::string_view text, const GuiStyle& style) { return buttonCall(r, text, nullptr, style); }
bool Gui::button(Rect r, const TexturePtr& image) { return buttonCall(r, {}, image, skin.button); }
bool Gui::button(Rect r, const TexturePtr& image, const GuiStyle& style) { return buttonCall(r, {}, image, style); }

std::string Gui::textArea(Rect r, std::string_view text) {
    emitStyled(r, text, nullptr, skin.textArea, "textarea");
    return std::string(text);
}

void Gui::drawTexture(Rect r, const TexturePtr& texture, ScaleMode mode, bool alphaBlend) {
    if (!texture) return;
    GuiCommand& c = emit(GuiCommandKind::Texture, r, "texture");
    float aspect = texture->height() > 0 ? static_cast<float>(texture->width()) / texture->height() : 1.0f;
    fitTexture(c.rect, aspect, mode, c.rect, c.uv);
    c.texture = texture;
    c.alphaBlend = alphaBlend;
}

void Gui::fitTexture(Rect r, float aspect, ScaleMode mode, Rect& outRect, Rect& outUv) {
    outRect = r;
    outUv = {0, 0, 1, 1};
    // An empty rectangle or a bad aspect is treated as a plain stretch, which also keeps zero out
    // of the divisions below.
    if (r.width <= 0 || r.height <= 0 || aspect <= 0 || mode == ScaleMode::StretchToFill) return;
    float rectAspect = r.width / r.height;
    if (mode == ScaleMode::ScaleToFit) {
        // A square texture in a 200x100 rectangle becomes 100x100, moved right by 50; in a 100x200
        // one it is moved down by 50 instead.
        if (rectAspect > aspect) {
            float w = r.height * aspect;
            outRect = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            float h = r.width / aspect;
            outRect = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    } else {  // ScaleAndCrop: fill the rectangle, show the middle of the picture
        // The rectangle stays whole and the uv part shrinks: a square texture in a 200x100
        // rectangle shows v from 0.25 to 0.75, its middle half.
        if (rectAspect > aspect) {
            float v = aspect / rectAspect;
            outUv = {0, (1 - v) * 0.5f, 1, v};
        } else {
            float u = rectAspect / aspect;
            outUv = {(1 - u) * 0.5f, 0, u, 1};
        }
    }
}

void Gui::beginGroup(Rect r) {
    const Group& g = groups_.back();
    Rect inParent{r.x + g.offset.x, r.y + g.offset.y, r.width, r.height};
    // Offsets add up, so a group at (10, 20) inside one at (100, 50) starts at (110, 70). The clip
    // is fixed with the matrix of this moment; changing the matrix later does not move it.
    groups_.push_back({{inParent.x, inParent.y}, intersect(g.clip, screenBounds(inParent))});
}

void Gui::endGroup() {
    if (groups_.size() > 1) {
        groups_.pop_back();
        return;
    }
    if (log_)
        log_->error("GUI endGroup() without an open group" + (caller_.empty() ? std::string() : " in the onGui() of '" + std::string(caller_) + "'") +
                    ": ignored; call beginGroup() first, once for each endGroup()");
}

// The upright box around the transformed corners. Under a rotation it is larger than the rectangle
// itself: 100x100 turned by 45 degrees gives about 141x141, so a rotated group clips more loosely
// than its outline.
Rect Gui::screenBounds(Rect r) const {
    Vec2 corners[4] = {matrix.apply({r.x, r.y}), matrix.apply({r.xMax(), r.y}), matrix.apply({r.x, r.yMax()}),
                       matrix.apply({r.xMax(), r.yMax()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x); x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y); y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Gui::buttonCall(Rect r, std::string_view text, const TexturePtr& image, const GuiStyle& style) {
    const Group& g = groups_.back();
    Rect local{r.x + g.offset.x, r.y + g.offset.y, r.width, r.height};
    // The order is the list size before this button draws, so among buttons of one depth a later
    // one has the higher order and lies in front.
    ButtonHit hit{depth, static_cast<uint32_t>(list_.size()), local, g.clip, matrix.inverse()};
    // Stored even when disabled, so a disabled button still blocks the ones behind it.
    buttons_.push_back(hit);
    emitStyled(r, text, &image, style, "button");
    if (!enabled || !released_ || !pressHit_ || clickConsumed_) return false;
    const ButtonHit* front = frontMostAt(releasePoint_);
    // The button under the release must be the one pressed, and this call must be that button.
    if (!front || !sameButton(*front, pressed_) || !sameButton(hit, *front)) return false;
    // Two calls with the same geometry would both match; only the first gets the click.
    clickConsumed_ = true;
    return true;
}

// The clip is tested in screen space, the rectangle in the button's own space through the inverse
// matrix, so rotated buttons are hit exactly. The result points into previousButtons_ and is good
// only until the next beginPass().
const Gui::ButtonHit* Gui::frontMostAt(Vec2 p) const {
    const ButtonHit* best = nullptr;
    for (const ButtonHit& b : previousButtons_) {
        if (!b.clip.contains(p) || !b.local.contains(b.inverse.apply(p))) continue;
        if (!best || b.depth < best->depth || (b.depth == best->depth && b.order > best->order)) best = &b;
    }
    return best;
}

// Calls carry no identity, so buttons are matched by depth, rectangle and matrix. The order is
// left out because it shifts when other widgets draw more or less. A button that moves half a unit
// or more between press and release loses its click.
bool Gui::sameButton(const ButtonHit& a, const ButtonHit& b) {
    return a.depth == b.depth && near(a.local.x, b.local.x) && near(a.local.y, b.local.y) &&
           near(a.local.width, b.local.width) && near(a.local.height, b.local.height) &&
           near(a.inverse.tx, b.inverse.tx) && near(a.inverse.ty, b.inverse.ty) &&
           std::fabs(a.inverse.a - b.inverse.a) < 1e-3f && std::fabs(a.inverse.b - b.inverse.b) < 1e-3f;
}

}  // namespace vx
