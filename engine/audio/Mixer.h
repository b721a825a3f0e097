#pragma once
// The mixer: adds voices into an output buffer. Kept free of any device so that it can be
// tested on plain buffers.
#include <span>
#include <vector>

#include "engine/audio/Voice.h"

namespace vx {

struct OutputFormat {
    int sampleRate = 44100;
    int channels = 2;  // 1 or 2; mono clips go to every channel, stereo clips to mono are averaged
};

// Adds every voice (resampled linearly to the output rate, times its volume) to out, which
// holds out.size() / channels frames, and moves the voices' cursors on by that time. Looping
// voices wrap; finished voices add nothing. The output is not clamped.
void mixVoices(std::vector<Voice>& voices, std::span<float> out, OutputFormat format);

// Moves the cursors on without producing sound (the silent backend).
void advanceVoices(std::vector<Voice>& voices, double seconds);

}  // namespace vx
