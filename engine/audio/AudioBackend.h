#pragma once
// Where the mix goes: an audio device that pulls it on its own thread (SdlAudioBackend), or
// nowhere (SilentAudioBackend, for headless runs, tests and machines without a device). With
// the silent backend the AudioSystem advances the voices by each frame's unscaled time, so
// code sees the same voice lifetimes either way.
#include <memory>
#include <string>

namespace vx {

class VoiceBank;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // True when a device thread renders (and so advances) the voices.
    virtual bool drivesVoices() const = 0;
};

class SilentAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    bool drivesVoices() const override { return false; }
};

// The SDL device when one opens (not with SDL_AUDIODRIVER=dummy), else the silent backend;
// `note` receives a line saying which was chosen and why.
std::unique_ptr<AudioBackend> openAudioBackend(VoiceBank& bank, std::string* note = nullptr);

}  // namespace vx
