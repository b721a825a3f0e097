/*
 * Checks readDeviceInfo against a temporary directory that stands in for the file system root. A
 * test writes just the system files it wants found, passes the directory as root, and compares the
 * resulting fields, including the fallbacks for files it left out. The machine identifier's
 * derivation and the device type names are checked on their own.
 */
#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace vx {
namespace {

// Creates the parent directories first, since an ofstream does not. The stream is a temporary, so
// the text is flushed and the file closed before the function returns and the reader opens it.
void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

TEST(DeviceInfo, ReadsTheFactsFromTheSystemFiles) {
    test::TempDir root;
    writeFile(root.path() / "etc/machine-id", "0123456789abcdef0123456789abcdef\n");
    writeFile(root.path() / "etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    writeFile(root.path() / "proc/cpuinfo", "processor\t: 0\nvendor_id\t: X\nmodel name\t: Test CPU @ 2.0GHz\n\nprocessor\t: 1\n");
    // MemTotal is placed second so that it must be found by its key, not its position. The file
    // counts in kB and the field in MB: 2097152 / 1024 = 2048.
    writeFile(root.path() / "proc/meminfo", "MemFree:  100 kB\nMemTotal:       2097152 kB\n");
    writeFile(root.path() / "sys/devices/virtual/dmi/id/product_name", "ThinkBox 9\n");

    DeviceInfo info = readDeviceInfo(root.path());
    EXPECT_EQ(info.deviceModel, "ThinkBox 9");
    EXPECT_EQ(info.deviceType, DeviceType::Desktop);
    // A fixed literal catches a change in how the identifier is derived, which the comparisons in
    // TheIdentifierIsStableAndHidesTheMachineId could let through.
    EXPECT_EQ(info.deviceUniqueIdentifier, "1b07ff4ca825f71af6ecbcf5e06fc2f3");
    // rfind with position 0 tests for a prefix; what follows "(Linux " is left open.
    EXPECT_EQ(info.operatingSystem.rfind("Debian GNU/Linux 12 (bookworm) (Linux ", 0), 0u) << info.operatingSystem;
    EXPECT_EQ(info.processorType, "Test CPU @ 2.0GHz");
    EXPECT_EQ(info.systemMemorySize, 2048);
    EXPECT_GE(info.processorCount, 1);
    EXPECT_FALSE(info.deviceName.empty());
}

TEST(DeviceInfo, MissingFilesGiveFallbacks) {
    test::TempDir root;
    // Without a "model name" line the processor is taken from "Hardware", and without
    // etc/machine-id the identifier comes from the D-Bus copy. Memory has no second source and
    // reads as 0.
    writeFile(root.path() / "proc/cpuinfo", "processor\t: 0\nHardware\t: Some SoC\n");
    writeFile(root.path() / "var/lib/dbus/machine-id", "feed\n");
    DeviceInfo info = readDeviceInfo(root.path());
    EXPECT_EQ(info.deviceModel, "PC");
    EXPECT_EQ(info.processorType, "Some SoC");
    EXPECT_EQ(info.deviceUniqueIdentifier, uniqueIdentifierFromMachineId("feed"));
    EXPECT_EQ(info.systemMemorySize, 0);
    EXPECT_EQ(info.operatingSystem.rfind("Linux ", 0), 0u) << info.operatingSystem;

    // With neither machine-id file there is nothing to derive from, so the identifier is the text
    // "n/a" and not the hash of an empty string.
    test::TempDir empty;
    EXPECT_EQ(readDeviceInfo(empty.path()).deviceUniqueIdentifier, "n/a");
}

TEST(DeviceInfo, TheIdentifierIsStableAndHidesTheMachineId) {
    const std::string id = uniqueIdentifierFromMachineId("0123456789abcdef0123456789abcdef");
    EXPECT_EQ(id, uniqueIdentifierFromMachineId("0123456789abcdef0123456789abcdef"));
    // The two ids differ in their last character only, so the whole input must count.
    EXPECT_NE(id, uniqueIdentifierFromMachineId("0123456789abcdef0123456789abcdee"));
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find("0123456789abcdef"), std::string::npos);
}

TEST(DeviceInfo, TypeNames) {
    EXPECT_EQ(deviceTypeName(DeviceType::Unknown), "Unknown");
    EXPECT_EQ(deviceTypeName(DeviceType::Handheld), "Handheld");
    EXPECT_EQ(deviceTypeName(DeviceType::Console), "Console");
    EXPECT_EQ(deviceTypeName(DeviceType::Desktop), "Desktop");
}

}  // namespace
}  // namespace vx
