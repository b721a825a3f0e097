#pragma once
// The full-screen advertisement as the mobile-ads stand-in draws it over the paused app: the
// advertisement's picture on a card, an "Ad" badge, its title with an "OPEN" button, a progress
// bar and, in the top-right corner, the countdown that turns into the close button. An
// interstitial can be closed once its countdown has run out; a rewarded video can be closed at
// any time, but earns its reward only when it has run to its end.
#include <memory>

#include "engine/gui/Gui.h"
#include "engine/math/Math.h"
#include "engine/gfx/Texture.h"

namespace vx::sdk {

class FullScreenAd;

class AdOverlay {
public:
    enum class Action { None, Close, Click };

    // `disc` is a white filled circle (the countdown and close button are drawn on it).
    AdOverlay(std::shared_ptr<FullScreenAd> ad, TexturePtr disc);

    // One frame on screen: the countdown moves on by `seconds` of real time, the overlay draws
    // into `gui` (inside a pass) and says what the viewer did with it.
    Action frame(Gui& gui, float seconds);

    const std::shared_ptr<FullScreenAd>& ad() const { return ad_; }
    bool rewarded() const;
    // The advertisement has run to its end.
    bool finished() const { return elapsed_ >= length_; }
    bool closable() const { return rewarded() || finished(); }
    float secondsLeft() const { return length_ > elapsed_ ? length_ - elapsed_ : 0; }
    // Where the last frame put the close button and the advertisement (GUI pixels).
    Rect closeRect() const { return closeRect_; }
    Rect adRect() const { return adRect_; }

private:
    void drawCard(Gui& gui, Rect card, float unit);
    void drawCorner(Gui& gui, float unit);

    std::shared_ptr<FullScreenAd> ad_;
    TexturePtr disc_;
    float length_;
    float elapsed_ = 0;
    Rect closeRect_;
    Rect adRect_;
};

}  // namespace vx::sdk
