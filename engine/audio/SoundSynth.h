#pragma once
// Generated sounds for our own effects (jump, coin, splat, explosion). Every clip is mono and
// fades in and out over a few milliseconds so it starts and ends without a click.
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace vx {

constexpr int kSynthRate = 22050;

// A sine tone.
AudioClipPtr makeTone(float frequency, float seconds, float amplitude = 0.5f, std::string name = "tone");
// White noise with an exponential decay (a splat, an explosion); the seed makes it repeatable.
AudioClipPtr makeNoiseBurst(float seconds, float amplitude = 0.5f, uint32_t seed = 1, std::string name = "noise");
// A sine sweep from one frequency to another (a jump, a coin).
AudioClipPtr makeChirp(float fromFrequency, float toFrequency, float seconds, float amplitude = 0.5f,
                       std::string name = "chirp");

}  // namespace vx
