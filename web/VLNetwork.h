#pragma once
// Whether the device is taken to be online: the platform's reachability, asked at most once
// every 5 s of real time and answered from the cached flag in between.
namespace vx {
class World;
}

namespace VorlaneWeb {

class VLNetwork {
public:
    // The class-wide fields; one set per app run.
    struct Shared {
        bool VLNetworkStatus = true;
        float VLNetworkTimeRecheck = 0;
        float VLNetworkTime = 0;
    };
    static Shared& shared(vx::World& world);

    static bool VLOnline(vx::World& world);
    // Notes an offline period of 30 s after repeated transport failures (only ever later).
    static void VLOffline(vx::World& world);

    static constexpr float kRecheckSeconds = 5;
    static constexpr float kOfflineSeconds = 30;
};

}  // namespace VorlaneWeb
