/*
 * Tries the SDL device first and falls back to silence when it does not open, so the caller gets a
 * backend either way.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/SdlAudioBackend.h"

namespace vx {

std::unique_ptr<AudioBackend> openAudioBackend(VoiceBank& bank, std::string* note) {
    std::string error;
    if (auto sdl = SdlAudioBackend::open(bank, &error)) {
        if (note) *note = "audio: SDL device";
        return sdl;
    }
    if (note) *note = "audio: silent (" + error + ")";
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace vx
