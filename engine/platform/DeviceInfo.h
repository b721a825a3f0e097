#pragma once
// Facts about the device, read once from the operating system. Every field is plain data
// so that tests can give the device they need.
#include <filesystem>
#include <string>
#include <string_view>

namespace vx {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

// "Unknown", "Handheld", "Console" or "Desktop".
std::string_view deviceTypeName(DeviceType type);

struct DeviceInfo {
    std::string deviceName;    // the host name
    std::string deviceModel;   // the firmware's product name, "PC" when it gives none
    DeviceType deviceType = DeviceType::Desktop;
    // Stable per machine, derived from the machine id by a one-way hash so that the id itself
    // never leaves the device; "n/a" when the machine has no id.
    std::string deviceUniqueIdentifier;
    std::string operatingSystem;  // "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0 x86_64)"
    int processorCount = 1;
    std::string processorType;
    int systemMemorySize = 0;      // MB
    int graphicsMemorySize = 512;  // MB; the renderer may report a better figure
    bool graphicsMultiThreaded = false;
};

// Reads the facts of this machine. `systemRoot` is where "etc", "proc", "sys" and
// "var" are looked up: "/" for the real system, a prepared folder in tests. The host
// name, kernel and processor count come from the running system in any case.
DeviceInfo readDeviceInfo(const std::filesystem::path& systemRoot = "/");

// The identifier derived from a machine id: the first 16 bytes of SHA-256 over a fixed
// prefix and the id, as 32 lower-case hex digits.
std::string uniqueIdentifierFromMachineId(std::string_view machineId);

}  // namespace vx
