#pragma once
// The audio of a world: the voice bank, the backend it plays through, and the global pause.
// Add it with world.addSystem(std::make_unique<AudioSystem>()) (silent) or
// AudioSystem::withDevice() (the sound card when there is one). Each frame (step 5) it moves
// the voices on by the frame's unscaled time when the backend does not, and drops finished
// voices, so activeVoiceCount() falls once a sound has played out.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceBank.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Math.h"

namespace vx {

class World;

class AudioSystem final : public WorldSystem {
public:
    AudioSystem();  // silent backend
    static std::unique_ptr<AudioSystem> withDevice(std::string* note = nullptr);
    ~AudioSystem() override;

    VoiceId play(AudioClipPtr clip, float volume = 1, bool loop = false, Vec3 position = {});
    void stop(VoiceId id) { bank_.stop(id); }
    bool isPlaying(VoiceId id) const { return bank_.isActive(id); }
    int activeVoiceCount() const { return bank_.activeCount(); }

    // The global pause: paused voices neither advance nor sound; un-pausing resumes them.
    void setPaused(bool paused) { bank_.setPaused(paused); }
    bool paused() const { return bank_.paused(); }

    const AudioBackend& backend() const { return *backend_; }
    VoiceBank& bank() { return bank_; }

    void fixedUpdate(World& world) override;

private:
    VoiceBank bank_;  // declared before the backend: the device thread must stop first
    std::unique_ptr<AudioBackend> backend_;
};

// The world's global audio pause; nothing happens without an AudioSystem.
void setAudioPaused(World& world, bool paused);
bool isAudioPaused(const World& world);

// Plays a clip once at a point as a voice of its own (no scene object is made), gone when the
// clip has played out. Returns the voice, or 0 without an AudioSystem or clip.
VoiceId playClipAtPoint(World& world, const AudioClipPtr& clip, Vec3 position, float volume = 1);

}  // namespace vx
