#pragma once
// The SDL audio device: 44.1 kHz float stereo, its callback renders the voice bank.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"

namespace vx {

class SdlAudioBackend final : public AudioBackend {
public:
    // Null (with the reason in error) when no device opens.
    static std::unique_ptr<SdlAudioBackend> open(VoiceBank& bank, std::string* error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    bool drivesVoices() const override { return true; }

private:
    SdlAudioBackend(VoiceBank& bank) : bank_(bank) {}
    static void callback(void* self, uint8_t* stream, int bytes);

    VoiceBank& bank_;
    uint32_t device_ = 0;
    OutputFormat format_;
};

}  // namespace vx
