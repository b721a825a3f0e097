/*
 * Builds mono clips sample by sample at kSynthRate. Tones are chirps whose two frequencies are
 * equal; noise comes from a seeded generator under a decay. Both paths shape each sample with
 * edgeGain and hand the buffer to finish, which wraps it in a clip.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace vx {
namespace {

constexpr float kEdgeSeconds = 0.005f;

// Rounds to the nearest frame, so 0.1 s gives 2205; a negative duration gives an empty clip.
int frameCountFor(float seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kSynthRate))); }

// Gain that rises over the first and falls over the last few milliseconds.
float edgeGain(int frame, int frames) {
    // About 110 frames. The first and last frames get gain 0, and a clip shorter than two edges
    // never reaches full gain.
    const float edge = kEdgeSeconds * kSynthRate;
    const float fromStart = static_cast<float>(frame) / edge;
    const float fromEnd = static_cast<float>(frames - 1 - frame) / edge;
    return std::clamp(std::min(fromStart, fromEnd), 0.0f, 1.0f);
}

AudioClipPtr finish(std::string name, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples = std::move(samples);
    clip->channels = 1;
    clip->frequency = kSynthRate;
    return clip;
}

}  // namespace

AudioClipPtr makeTone(float frequency, float seconds, float amplitude, std::string name) {
    return makeChirp(frequency, frequency, seconds, amplitude, std::move(name));
}

AudioClipPtr makeChirp(float fromFrequency, float toFrequency, float seconds, float amplitude, std::string name) {
    const int frames = frameCountFor(seconds);
    std::vector<float> samples(static_cast<size_t>(frames));
    // The phase is integrated so the sweep stays continuous as the frequency changes.
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        // Dividing by frames - 1 makes the last frame land exactly on toFrequency; a single-frame
        // clip would divide zero by zero.
        const float t = frames > 1 ? static_cast<float>(i) / static_cast<float>(frames - 1) : 0;
        const double frequency = lerp(fromFrequency, toFrequency, t);
        samples[static_cast<size_t>(i)] = amplitude * edgeGain(i, frames) * static_cast<float>(std::sin(phase));
        phase += 2.0 * kPi * frequency / kSynthRate;
    }
    return finish(std::move(name), std::move(samples));
}

AudioClipPtr makeNoiseBurst(float seconds, float amplitude, uint32_t seed, std::string name) {
    const int frames = frameCountFor(seconds);
    std::vector<float> samples(static_cast<size_t>(frames));
    // Xorshift maps zero to zero forever, so seed 0 is replaced and sounds the same as seed 1.
    uint32_t state = seed ? seed : 1;
    for (int i = 0; i < frames; ++i) {
        // xorshift32: cheap, repeatable and good enough for noise.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto roughly -1 to 1.
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        // The exponent runs from 0 to nearly -4 whatever the duration, so the burst ends near 2%
        // of its starting level before the edge fade.
        const float decay = std::exp(-4.0f * static_cast<float>(i) / static_cast<float>(std::max(frames, 1)));
        samples[static_cast<size_t>(i)] = amplitude * decay * edgeGain(i, frames) * white;
    }
    return finish(std::move(name), std::move(samples));
}

}  // namespace vx
