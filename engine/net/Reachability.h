#pragma once
// How the device reaches the network, as a phone would report it.

namespace vx {

enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Asks the operating system whether any network interface is up with an address. Loopback
// counts: the app's own embedded server lives there, so a machine with only loopback can still
// reach the server it talks to. A desktop has no carrier network, so the answer is either
// NotReachable or ReachableViaLocalAreaNetwork. Cheap (one getifaddrs call), but callers that ask
// every frame should cache it.
Reachability probeReachability();

}  // namespace vx
