#pragma once
// What a player feels of the run beyond its rules. A coin pickup pops: its points rise from
// the runner with a sparkle, and the HUD's coin figure pulses. A death is felt: the camera
// shakes, the screen flashes, and the camera keeps the fallen runner in view until the next
// countdown.
//
// It sits beside the main game component and only watches it: it changes nothing of the run
// and draws no random numbers, so a run replays the same with or without it.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/gfx/Texture.h"

namespace vx {

class csVantorix;
class RectTransform;
class SmoothFollow;
class UiText;

class GameFeedback : public Component {
public:
    Ref<RectTransform> coinIcon;  // pulsed on a pickup, with the coin count's text
    Ref<UiText> coinCount;
    TexturePtr sparkle;           // a small star drawn around a pickup
    float popSeconds = 0.8f;
    float pulseSeconds = 0.3f;
    float flashSeconds = 0.45f;
    float shakeSeconds = 0.5f;

    void start() override;
    void update() override;
    void onGui() override;

private:
    struct Pop {
        Vec3 at;  // world position it rises from
        float age = -1;  // < 0: free
        std::string text;
    };

    void coinsCollected(float points);
    void runnerDied();
    void pulse(float dt);
    void drawPop(const Pop& pop, float w, float h);
    SmoothFollow* followCamera();

    Ref<csVantorix> game_;
    Ref<SmoothFollow> follow_;
    std::array<Pop, 8> pops_{};
    size_t nextPop_ = 0;
    float lastCoins_ = 0;
    bool wasAlive_ = false;
    float pulseLeft_ = 0;
    Vec2 iconSize_;
    int countFontSize_ = 0;
    float flashLeft_ = 0;
    Color flashColor_;
};

}  // namespace vx
