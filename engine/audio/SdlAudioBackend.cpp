#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "engine/audio/VoiceBank.h"

namespace vx {

namespace {

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints every failed step of its search for a sound card to stderr by itself (eight
// lines on a machine without one). SDL loads the library at run time; loading it first and
// giving it a handler that drops those messages keeps them out, and the library stays loaded
// for SDL to use.
void quietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (void* set = dlsym(alsa, "snd_lib_error_set_handler"))
        reinterpret_cast<int (*)(Handler)>(set)(&ignoreAlsaError);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(VoiceBank& bank, std::string* error) {
    auto fail = [error](std::string why) {
        std::fprintf(stderr, "no audio device, running silent\n");
        if (error) *error = std::move(why);
        return nullptr;
    };
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no audio: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(std::string("no audio device (driver ") + (driver ? driver : "none") + ")");
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(bank));
    SDL_AudioSpec want{};
    want.freq = backend->format_.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(backend->format_.channels);
    want.samples = 1024;
    want.callback = &SdlAudioBackend::callback;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (backend->device_ == 0) {
        std::string why = std::string("audio device did not open: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    backend->format_.sampleRate = have.freq;
    SDL_PauseAudioDevice(backend->device_, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::callback(void* self, uint8_t* stream, int bytes) {
    auto& backend = *static_cast<SdlAudioBackend*>(self);
    std::span<float> out(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
    backend.bank_.render(out, backend.format_);
    // The mix is a plain sum; keep it inside what the device can play.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

}  // namespace vx
