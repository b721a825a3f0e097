#pragma once
// Sound data: interleaved float samples in [-1, 1], mono or stereo, at a sample rate.
#include <memory>
#include <string>
#include <vector>

namespace vx {

struct AudioClip {
    std::string name;
    std::vector<float> samples;  // interleaved by channel
    int channels = 1;
    int frequency = 22050;       // sample frames per second

    int frameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float length() const { return frequency > 0 ? static_cast<float>(frameCount()) / static_cast<float>(frequency) : 0; }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace vx
