// Without a sound card the SDL backend says so in one line, and the sound library's own
// complaints stay out of the output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/VoiceBank.h"

namespace vx {
namespace {

TEST(SdlAudioBackend, NoSoundCardGivesOneLineAndNoLibraryNoise) {
    // ALSA on a card that no machine has: its search fails as on a computer without sound.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:97,0", 1);
    VoiceBank bank;
    std::string why;
    testing::internal::CaptureStderr();
    auto backend = SdlAudioBackend::open(bank, &why);
    std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_EQ(backend, nullptr);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(printed, "no audio device, running silent\n");
}

}  // namespace
}  // namespace vx
