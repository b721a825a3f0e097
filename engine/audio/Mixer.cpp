/*
 * Resamples voices and sums them into an interleaved float buffer. For each unfinished voice,
 * mixVoices first lets mixOne read the clip from the voice's cursor, then moves that cursor by the
 * buffer's duration. advanceVoices moves cursors by the same rule without sound, so looping and
 * finishing work alike either way. Nothing here locks; VoiceBank calls both under its mutex.
 */
#include "engine/audio/Mixer.h"

#include <cmath>

namespace vx {
namespace {

// The clip's sample of one channel at a fractional frame, linearly interpolated; past the
// end it reads the first frame when looping and silence otherwise.
float sampleAt(const AudioClip& clip, double frame, int channel, bool loop) {
    const int frames = clip.frameCount();
    const int base = static_cast<int>(std::floor(frame));
    const float fraction = static_cast<float>(frame - base);
    auto at = [&](int f) -> float {
        if (f >= frames) {
            if (!loop) return 0;
            f %= frames;
        }
        return clip.samples[static_cast<size_t>(f * clip.channels + channel)];
    };
    // At frame 2.25 this gives three quarters of sample 2 plus one quarter of sample 3. After the
    // last frame, a loop blends into frame 0 and a one-shot into silence.
    return at(base) + (at(base + 1) - at(base)) * fraction;
}

float clipSample(const AudioClip& clip, double frame, int outChannel, int outChannels, bool loop) {
    if (clip.channels == 1) return sampleAt(clip, frame, 0, loop);
    if (outChannels == 1) {
        float sum = 0;
        for (int c = 0; c < clip.channels; ++c) sum += sampleAt(clip, frame, c, loop);
        return sum / static_cast<float>(clip.channels);
    }
    return sampleAt(clip, frame, outChannel % clip.channels, loop);
}

void moveCursor(Voice& voice, double seconds) {
    voice.cursor += seconds;
    const double length = voice.clip ? voice.clip->length() : 0;
    // The length check avoids a remainder by zero. A one-shot cursor runs past the end, which is
    // what makes finished() true.
    if (voice.loop && length > 0) voice.cursor = std::fmod(voice.cursor, length);
}

void mixOne(Voice& voice, std::span<float> out, OutputFormat format) {
    const AudioClip& clip = *voice.clip;
    const int frames = static_cast<int>(out.size()) / format.channels;
    const int clipFrames = clip.frameCount();
    // A 22050 Hz clip on a 44100 Hz output steps 0.5 frames, so each clip frame spans two output
    // frames.
    const double step = static_cast<double>(clip.frequency) / format.sampleRate;  // clip frames per output frame
    double frame = voice.cursor * clip.frequency;
    for (int i = 0; i < frames; ++i, frame += step) {
        if (voice.loop) {
            frame = std::fmod(frame, clipFrames);
        } else if (frame >= clipFrames) {
            break;
        }
        for (int c = 0; c < format.channels; ++c)
            out[static_cast<size_t>(i * format.channels + c)] += voice.volume * clipSample(clip, frame, c, format.channels, voice.loop);
    }
}

}  // namespace

void mixVoices(std::vector<Voice>& voices, std::span<float> out, OutputFormat format) {
    if (format.channels <= 0 || format.sampleRate <= 0) return;
    const double seconds = static_cast<double>(out.size() / static_cast<size_t>(format.channels)) / format.sampleRate;
    for (Voice& voice : voices) {
        if (voice.finished()) continue;
        // A looping voice with an empty clip never counts as finished, so without this check
        // mixOne would wrap by zero.
        if (voice.clip->frameCount() > 0) mixOne(voice, out, format);
        moveCursor(voice, seconds);
    }
}

void advanceVoices(std::vector<Voice>& voices, double seconds) {
    for (Voice& voice : voices)
        if (!voice.finished()) moveCursor(voice, seconds);
}

}  // namespace vx
