/*
 * Checks sound playback from the scene down to the samples: generated clips go to the audio system
 * or an AudioSource and become voices that run out as the test world advances. The system belongs
 * to the world, where the free functions look it up, and they do nothing when it is absent. Voice
 * counts after chosen stretches of time show when a voice has ended. The last tests cover the
 * generated clips and the choice of output backend.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "tests/support/TestWorld.h"

namespace vx::test {
namespace {

struct AudioScene {
    AudioScene() : audio(w->addSystem(std::make_unique<AudioSystem>())) {}
    // Must stay declared before audio: members are initialised in this order, and audio refers to
    // the system that w has just taken over.
    TestWorld w;
    AudioSystem& audio;
};

TEST(AudioSystem, PlayAtPointLastsTheClipsLength) {
    AudioScene s;
    auto clip = makeTone(440, 0.5f);
    const VoiceId id = playClipAtPoint(s.w.world(), clip, {1, 2, 3}, 0.8f);
    // An id of 0 means that nothing was played.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(s.audio.activeVoiceCount(), 1);
    s.w.runFor(0.4);
    EXPECT_TRUE(s.audio.isPlaying(id));
    s.w.runFor(0.2);
    EXPECT_EQ(s.audio.activeVoiceCount(), 0);
}

TEST(AudioSystem, GlobalPauseHoldsAndSilencesEveryVoiceUntilResumed) {
    AudioScene s;
    s.audio.play(makeTone(440, 0.5f));
    s.audio.play(makeNoiseBurst(0.5f));
    s.w.runFor(0.25);
    setAudioPaused(s.w.world(), true);
    EXPECT_TRUE(isAudioPaused(s.w.world()));

    // Filled with 1, so the zeros below prove that render overwrites the buffer even while paused.
    std::vector<float> out(512, 1.0f);
    s.audio.bank().render(out, {});
    for (float v : out) ASSERT_EQ(v, 0.0f);
    // Four times the clips' length, yet both voices must keep their place.
    s.w.runFor(2);
    EXPECT_EQ(s.audio.activeVoiceCount(), 2);

    setAudioPaused(s.w.world(), false);
    s.audio.bank().render(out, {});
    EXPECT_NE(*std::max_element(out.begin(), out.end()), 0.0f);
    // 0.25 s before the pause and 0.2 s now make 0.45 s, just short of the 0.5 s clips; the next
    // 0.1 s takes them past the end.
    s.w.runFor(0.2);
    EXPECT_EQ(s.audio.activeVoiceCount(), 2);
    s.w.runFor(0.1);
    EXPECT_EQ(s.audio.activeVoiceCount(), 0);
}

TEST(AudioSystem, VoicesRunOnRealTimeWhileGameTimeIsFrozen) {
    AudioScene s;
    s.w->time().timeScale = 0;
    s.audio.play(makeTone(440, 0.2f));
    s.w.runFor(0.3);
    EXPECT_EQ(s.audio.activeVoiceCount(), 0);
}

TEST(AudioSystem, WithoutASystemNothingPlays) {
    TestWorld w;
    EXPECT_EQ(playClipAtPoint(w.world(), makeTone(440, 0.2f), {}), 0u);
    // With no system there is nothing to hold the pause, so the request is dropped.
    setAudioPaused(w.world(), true);
    EXPECT_FALSE(isAudioPaused(w.world()));
}

TEST(AudioSource, PlaysStopsAndStopsWhenDisabled) {
    AudioScene s;
    SceneObject& o = s.w->createObject("Music");
    AudioSource& source = o.addComponent<AudioSource>();
    source.clip = makeTone(220, 0.5f);
    source.loop = true;
    source.play();
    s.w.runFor(1);
    EXPECT_TRUE(source.isPlaying());
    source.playOneShot(makeChirp(400, 800, 0.1f));
    // The one-shot gets a voice of its own beside the looping one, and its 0.1 s are over after
    // the next run.
    EXPECT_EQ(s.audio.activeVoiceCount(), 2);
    s.w.runFor(0.2);
    EXPECT_EQ(s.audio.activeVoiceCount(), 1);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    source.play();
    // Deactivating the object must end even a looping voice.
    o.setActive(false);
    EXPECT_EQ(s.audio.activeVoiceCount(), 0);
}

TEST(AudioSource, PlayRestartsRatherThanLayering) {
    AudioScene s;
    AudioSource& source = s.w->createObject("Jump").addComponent<AudioSource>();
    source.clip = makeTone(300, 1);
    source.play();
    source.play();
    EXPECT_EQ(s.audio.activeVoiceCount(), 1);
}

TEST(SoundSynth, ClipsHaveTheirLengthAndStayInRange) {
    const AudioClipPtr clips[] = {makeTone(440, 0.25f), makeNoiseBurst(0.25f, 0.9f), makeChirp(200, 900, 0.25f)};
    for (const AudioClipPtr& clip : clips) {
        SCOPED_TRACE(clip->name);
        EXPECT_NEAR(clip->length(), 0.25f, 1e-3f);
        float peak = 0;
        for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 0.9f);
        EXPECT_EQ(clip->samples.front(), 0.0f);  // faded in: no click
    }
    // Equal arguments must give identical noise, sample for sample.
    EXPECT_EQ(makeNoiseBurst(0.1f, 0.5f, 7)->samples, makeNoiseBurst(0.1f, 0.5f, 7)->samples);
}

TEST(AudioBackend, DummyDriverFallsBackToSilence) {
    // Has to come before the backend is opened, because SDL reads the variable when it starts
    // audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    VoiceBank bank;
    std::string note;
    auto backend = openAudioBackend(bank, &note);
    EXPECT_STREQ(backend->name(), "silent");
    EXPECT_FALSE(backend->drivesVoices());
    EXPECT_NE(note.find("silent"), std::string::npos);
}

}  // namespace
}  // namespace vx::test
