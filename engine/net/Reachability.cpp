/*
 * Judges reachability from the local network interfaces alone, without contacting a host.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace vx {
namespace {

bool isUsable(const ifaddrs& entry) {
    // getifaddrs() may list an interface without an address, whose family cannot be read.
    if (!entry.ifa_addr) return false;
    const int family = entry.ifa_addr->sa_family;
    const unsigned wanted = IFF_UP | IFF_RUNNING;
    // Both flags are needed: an interface that is up but not running fails.
    return (family == AF_INET || family == AF_INET6) && (entry.ifa_flags & wanted) == wanted;
}

}  // namespace

Reachability probeReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    bool usable = false;
    for (const ifaddrs* entry = list; entry && !usable; entry = entry->ifa_next) usable = isUsable(*entry);
    freeifaddrs(list);
    return usable ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable;
}

}  // namespace vx
