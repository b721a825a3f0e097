#pragma once
// A player's stand-in for the start-up chain in headless runs: it looks at what the start
// scene shows and answers it with touches on the real controls, at a player's pace. It closes
// the pre-roll page by its close button; on the age gate it drags the year list until the
// birth year is in view, taps it and then the play button; on the consent screen it ticks the
// accept box and taps the confirmation. It never calls into the chain's components.
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace VorlaneGDPR {
class VLGDPR;
}

namespace VorlaneBridge {

class CallJavaBridge;

class ChainAutopilot : public vx::Component {
public:
    static constexpr float kPause = 0.5f;      // game seconds between two answers
    static constexpr float kDragPause = 0.1f;  // between two drags of the year list
    static constexpr float kPageLook = 1.0f;   // how long the pre-roll page is looked at

    int birthYear = 1990;
    vx::Ref<CallJavaBridge> bridge;
    vx::Ref<vx::SceneObject> gate;  // the age gate's panel
    vx::Ref<VorlaneGDPR::VLGDPR> consent;

    void update() override;

private:
    enum class Phase { Down, Move, Up };
    struct Touch {
        Phase phase;
        vx::Vec2 at;  // GUI pixels, y downwards
    };

    bool answerPage();
    bool answerGate();
    bool answerConsent();
    void tap(vx::Rect target);
    void drag(vx::Vec2 from, vx::Vec2 to);
    void wait(float seconds);

    std::deque<Touch> touches_;  // one a frame
    double nextAnswerAt_ = kPause;  // a player looks before the first answer
};

}  // namespace VorlaneBridge
