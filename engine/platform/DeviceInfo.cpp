/*
 * Collects facts about the machine from system text files and a few system calls. readDeviceInfo
 * drives it all: the file readers take their paths below its root folder and share the small text
 * helpers for trimming and key lookup. A file that cannot be read comes back as empty text, which
 * each caller turns into its own fallback, so a missing file costs one field and not the whole
 * result.
 */
#include "engine/platform/DeviceInfo.h"

#include <openssl/evp.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <thread>

namespace vx {

namespace {

std::string trim(std::string_view s) {
    const char* space = " \t\r\n";
    size_t begin = s.find_first_not_of(space);
    // Text of nothing but white space ends here; substr would throw on a start of npos.
    if (begin == std::string_view::npos) return "";
    size_t end = s.find_last_not_of(space);
    return std::string(s.substr(begin, end - begin + 1));
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    // A missing file and an empty one look the same to the callers.
    if (in) s << in.rdbuf();
    return s.str();
}

// The value of the first "key<sep>value" line whose key is `key`, trimmed.
std::string fieldValue(std::string_view text, std::string_view key, char sep) {
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        size_t pos = line.find(sep);
        // Only the first separator splits the line, so "A=b=c" gives "b=c" for A. The key is
        // trimmed because /proc/cpuinfo pads it with tabs before the colon.
        if (pos != std::string::npos && trim(std::string_view(line).substr(0, pos)) == key)
            return trim(std::string_view(line).substr(pos + 1));
    }
    return "";
}

std::string unquote(std::string value) {
    // Only a matching pair is removed. A lone quote is both first and last character; the size
    // check keeps it.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string hostName() {
    std::array<char, 256> name{};
    // One byte is held back so that the zeroed array still ends the name when it is cut short
    // without a terminator.
    if (gethostname(name.data(), name.size() - 1) != 0) return "localhost";
    return name.data();
}

std::string processorType(const std::filesystem::path& root, std::string_view machine) {
    const std::string cpuinfo = readText(root / "proc/cpuinfo");
    // The key depends on the processor architecture. The first one with a value wins, and the
    // kernel's machine name stands in when none has.
    for (const char* key : {"model name", "Hardware", "Processor", "cpu model"}) {
        std::string value = fieldValue(cpuinfo, key, ':');
        if (!value.empty()) return value;
    }
    return std::string(machine);
}

int systemMemoryMb(const std::filesystem::path& root) {
    std::istringstream value(fieldValue(readText(root / "proc/meminfo"), "MemTotal", ':'));
    long long kb = 0;
    // Reading stops at the unit: "16384000 kB" gives 16384000, which is 16000 MB. Without the
    // field the result is 0.
    value >> kb;
    return static_cast<int>(kb / 1024);
}

std::string operatingSystem(const std::filesystem::path& root, const utsname& uts) {
    std::string kernel = std::string(uts.sysname) + " " + uts.release + " " + uts.machine;
    std::string pretty = unquote(fieldValue(readText(root / "etc/os-release"), "PRETTY_NAME", '='));
    return pretty.empty() ? kernel : pretty + " (" + kernel + ")";
}

std::string machineId(const std::filesystem::path& root) {
    // The second file is consulted only when the first is missing or blank.
    for (const char* file : {"etc/machine-id", "var/lib/dbus/machine-id"}) {
        std::string id = trim(readText(root / file));
        if (!id.empty()) return id;
    }
    return "";
}

}  // namespace

std::string_view deviceTypeName(DeviceType type) {
    switch (type) {
        case DeviceType::Handheld: return "Handheld";
        case DeviceType::Console: return "Console";
        case DeviceType::Desktop: return "Desktop";
        // Leaves the switch for the shared return, which also covers values outside the enum.
        case DeviceType::Unknown: break;
    }
    return "Unknown";
}

std::string uniqueIdentifierFromMachineId(std::string_view machineId) {
    // The prefix keeps this identifier apart from other programs' hashes of the same id.
    const std::string input = "vantorix device id:" + std::string(machineId);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_Digest(input.data(), input.size(), digest.data(), &size, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // Each byte gives two digits, high half first: 0xAF becomes "af". The bound by size keeps
    // bytes the digest did not fill out of the result.
    for (unsigned int i = 0; i < std::min(size, 16u); ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

DeviceInfo readDeviceInfo(const std::filesystem::path& systemRoot) {
    // Zeroed so that the names read as empty strings should uname fail.
    utsname uts{};
    uname(&uts);
    DeviceInfo info;
    info.deviceName = hostName();
    info.deviceModel = trim(readText(systemRoot / "sys/devices/virtual/dmi/id/product_name"));
    if (info.deviceModel.empty()) info.deviceModel = "PC";
    const std::string id = machineId(systemRoot);
    // Hashing an empty id would give all machines without one the same identifier.
    info.deviceUniqueIdentifier = id.empty() ? "n/a" : uniqueIdentifierFromMachineId(id);
    info.operatingSystem = operatingSystem(systemRoot, uts);
    // hardware_concurrency may return 0 when the count is not known.
    info.processorCount = std::max(1u, std::thread::hardware_concurrency());
    info.processorType = processorType(systemRoot, uts.machine);
    info.systemMemorySize = systemMemoryMb(systemRoot);
    return info;
}

}  // namespace vx
