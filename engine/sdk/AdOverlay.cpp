/*
 * Draws a full-screen advertisement with immediate-mode GUI calls and turns taps into an Action.
 * Each frame() advances the clock, lays out the card and then the corner, because drawCorner()
 * places the close button from adRect_ and the close hit test needs the closeRect_ it leaves.
 * elapsed_ and length_ drive the progress bar, the countdown and whether closing is allowed. Sizes
 * scale from one unit, 1/540 of the screen's shorter side.
 */
#include "engine/sdk/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/sdk/FullScreenAd.h"

namespace vx::sdk {
namespace {

constexpr const char* kCloseGlyph = "\xC3\x97";  // U+00D7 MULTIPLICATION SIGN

// White leaves the colour to gui.color, which is set before each box drawn with this style.
GuiStyle filled() {
    GuiStyle s;
    s.backgroundColor = Color::white();
    return s;
}

GuiStyle invisible() {
    GuiStyle s;
    s.backgroundColor = {0, 0, 0, 0};
    return s;
}

// Sizes shrink with the screen, so 8 is the floor: 22 at a unit of 0.2 rounds to 4 and is drawn as
// 8.
GuiStyle text(int size, TextAnchor alignment, Color color) {
    GuiStyle s;
    s.fontSize = std::max(8, size);
    s.alignment = alignment;
    s.textColor = color;
    return s;
}

int px(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// length_ reads the member ad_, since the parameter has already been moved from; this relies on
// ad_ being declared before length_. Without a creative the length is 0 and the advertisement
// counts as finished at once.
AdOverlay::AdOverlay(std::shared_ptr<FullScreenAd> ad, TexturePtr disc)
    : ad_(std::move(ad)), disc_(std::move(disc)), length_(ad_->creative() ? ad_->creative()->seconds : 0) {}

bool AdOverlay::rewarded() const { return ad_->format() == FullScreenAd::Format::Rewarded; }

AdOverlay::Action AdOverlay::frame(Gui& gui, float seconds) {
    // A negative step is ignored and the clock stops at length_, which keeps the progress bar from
    // outgrowing the card.
    elapsed_ = std::min(length_, elapsed_ + std::max(0.0f, seconds));
    const float w = static_cast<float>(gui.screenWidth());
    const float h = static_cast<float>(gui.screenHeight());
    const float unit = std::min(w, h) / 540.0f;

    gui.color = {0, 0, 0, 0.78f};
    gui.box({0, 0, w, h}, {}, filled());
    adRect_ = {w * 0.06f, h * 0.07f, w * 0.88f, h * 0.86f};
    drawCard(gui, adRect_, unit);
    gui.color = Color::white();
    const bool clicked = gui.button(adRect_, std::string_view{}, invisible());
    drawCorner(gui, unit);
    gui.color = Color::white();
    const bool closed = gui.button(closeRect_, std::string_view{}, invisible());
    if (closed && closable()) return Action::Close;
    // The close button lies inside the card, so a press there must not count as a click, even
    // while the countdown still forbids closing.
    if (clicked && !closed) return Action::Click;
    return Action::None;
}

void AdOverlay::drawCard(Gui& gui, Rect card, float unit) {
    const AdCreative* ad = ad_->creative() ? &*ad_->creative() : nullptr;
    const float strip = 96 * unit;
    const float bar = 8 * unit;
    const Rect picture{card.x, card.y, card.width, card.height - strip - bar};

    gui.color = Color::white();
    gui.box(card, {}, filled());
    gui.color = {0.12f, 0.13f, 0.16f, 1};
    gui.box(picture, {}, filled());
    gui.color = Color::white();
    if (ad && ad->picture) gui.drawTexture(picture, ad->picture, ScaleMode::ScaleToFit);

    // The video's progress, and for an interstitial simply how long it has been up.
    const float share = length_ > 0 ? elapsed_ / length_ : 1;
    gui.color = {0.82f, 0.84f, 0.88f, 1};
    gui.box({card.x, picture.yMax(), card.width, bar}, {}, filled());
    gui.color = {0.16f, 0.47f, 0.96f, 1};
    gui.box({card.x, picture.yMax(), card.width * share, bar}, {}, filled());

    const float stripY = picture.yMax() + bar;
    const std::string title = ad && !ad->title.empty() ? ad->title : "Advertisement";
    gui.color = Color::white();
    // A long title wraps rather than running under the button.
    GuiStyle titleStyle = text(px(28 * unit), TextAnchor::MiddleLeft, {0.1f, 0.1f, 0.12f, 1});
    titleStyle.wordWrap = true;
    // The label ends 170 units from the card's right edge, 20 short of the button.
    gui.label({card.x + 20 * unit, stripY, card.width - 190 * unit, strip}, title, titleStyle);
    // This box is only drawn; the invisible button over the whole card takes the tap.
    const Rect open{card.xMax() - 150 * unit, stripY + 22 * unit, 130 * unit, 52 * unit};
    gui.color = {0.1f, 0.62f, 0.3f, 1};
    gui.box(open, {}, filled());
    gui.color = Color::white();
    gui.label(open, "OPEN", text(px(26 * unit), TextAnchor::MiddleCenter, Color::white()));

    const Rect badge{card.x + 12 * unit, card.y + 12 * unit, 56 * unit, 34 * unit};
    gui.color = {0.98f, 0.8f, 0.18f, 1};
    gui.box(badge, {}, filled());
    gui.color = Color::white();
    gui.label(badge, "Ad", text(px(22 * unit), TextAnchor::MiddleCenter, {0.1f, 0.1f, 0.1f, 1}));
}

void AdOverlay::drawCorner(Gui& gui, float unit) {
    const float size = 64 * unit;
    closeRect_ = {adRect_.xMax() - 12 * unit - size, adRect_.y + 12 * unit, size, size};
    // Rounded up, so 4.2 seconds show as 5 and 0 is not reached before the end.
    const int left = static_cast<int>(std::ceil(secondsLeft()));
    if (rewarded()) {
        const std::string note = finished() ? "Reward earned" : "Reward in " + std::to_string(left) + " s";
        const Rect pill{closeRect_.x - 250 * unit, closeRect_.y + 10 * unit, 236 * unit, size - 20 * unit};
        gui.color = {0, 0, 0, 0.7f};
        gui.box(pill, {}, filled());
        gui.color = Color::white();
        gui.label(pill, note, text(px(24 * unit), TextAnchor::MiddleCenter, {1, 0.86f, 0.3f, 1}));
    }
    if (closable()) {
        gui.color = {1, 1, 1, 0.95f};
        gui.drawTexture(closeRect_, disc_);
        gui.color = Color::white();
        gui.label(closeRect_, kCloseGlyph, text(px(46 * unit), TextAnchor::MiddleCenter, {0.1f, 0.1f, 0.12f, 1}));
        return;
    }
    // Only an unfinished interstitial gets here, as a rewarded advertisement is closable from the
    // start.
    gui.color = {0, 0, 0, 0.72f};
    gui.drawTexture(closeRect_, disc_);
    gui.color = Color::white();
    gui.label(closeRect_, std::to_string(left), text(px(30 * unit), TextAnchor::MiddleCenter, Color::white()));
}

}  // namespace vx::sdk
