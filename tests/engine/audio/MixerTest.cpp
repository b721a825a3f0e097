/*
 * Runs voices with constant samples through mixVoices and compares the output with sums worked out
 * by hand. Each call adds the voices to the buffer and moves their cursors, which count seconds of
 * the clip. At the helpers' default rate of 100 Hz one frame is 0.01 s.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vx::test {
namespace {

AudioClipPtr constant(float value, int frames, int channels = 1, int rate = 100) {
    auto clip = std::make_shared<AudioClip>();
    // Samples are interleaved, so a clip holds frames times channels of them.
    clip->samples.assign(static_cast<size_t>(frames * channels), value);
    clip->channels = channels;
    clip->frequency = rate;
    return clip;
}

Voice voice(AudioClipPtr clip, float volume = 1, bool loop = false) {
    Voice v;
    v.clip = std::move(clip);
    v.volume = volume;
    v.loop = loop;
    return v;
}

TEST(Mixer, TwoVoicesSumWithTheirVolumes) {
    std::vector<Voice> voices{voice(constant(0.25f, 100), 1), voice(constant(0.5f, 100), 0.5f)};
    std::vector<float> out(20, 0.0f);  // 10 stereo frames
    mixVoices(voices, out, {100, 2});
    // 0.25 * 1 + 0.5 * 0.5 = 0.5, in both output channels.
    for (float s : out) EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_NEAR(voices[0].cursor, 0.1, 1e-9);
}

TEST(Mixer, AddsToWhatIsAlreadyInTheBuffer) {
    std::vector<Voice> voices{voice(constant(0.25f, 100))};
    std::vector<float> out(10, 0.125f);
    mixVoices(voices, out, {100, 1});
    for (float s : out) EXPECT_FLOAT_EQ(s, 0.375f);
}

TEST(Mixer, NonLoopingVoiceEndsAndLoopingVoiceWraps) {
    std::vector<Voice> voices{voice(constant(0.5f, 5)), voice(constant(0.25f, 5), 1, true)};
    std::vector<float> out(10, 0.0f);
    mixVoices(voices, out, {100, 1});
    // Frame 2 lies within both five-frame clips: 0.5 + 0.25.
    EXPECT_FLOAT_EQ(out[2], 0.75f);
    EXPECT_FLOAT_EQ(out[8], 0.25f);  // the first voice has played out
    EXPECT_TRUE(voices[0].finished());
    EXPECT_FALSE(voices[1].finished());
    // Ten frames are exactly two rounds of the 0.05 s clip. The cursor is left at the clip's end,
    // not at 0.
    EXPECT_NEAR(voices[1].cursor, 0.05, 1e-6);
}

TEST(Mixer, ResamplesToTheOutputRate) {
    std::vector<Voice> voices{voice(constant(0.5f, 100, 1, 50))};  // 2 s at 50 Hz
    std::vector<float> out(100, 0.0f);                               // 1 s at 100 Hz
    mixVoices(voices, out, {100, 1});
    // One second of output uses one second of the clip, here 50 source frames for 100 output
    // frames.
    EXPECT_NEAR(voices[0].cursor, 1.0, 1e-9);
    EXPECT_FLOAT_EQ(out[99], 0.5f);
}

TEST(Mixer, StereoClipToMonoIsAveraged) {
    auto clip = std::make_shared<AudioClip>();
    clip->channels = 2;
    clip->frequency = 100;
    clip->samples = {0.2f, 0.6f, 0.2f, 0.6f, 0.2f, 0.6f};
    std::vector<Voice> voices{voice(clip)};
    std::vector<float> out(2, 0.0f);
    mixVoices(voices, out, {100, 1});
    // (0.2 + 0.6) / 2 = 0.4.
    EXPECT_FLOAT_EQ(out[0], 0.4f);
}

}  // namespace
}  // namespace vx::test
