#include "engine/prefs/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string_view>

#include "tests/support/TempDir.h"

namespace vx {
namespace {

using vx::test::readFile;

std::span<const char> bytes(std::string_view s) { return {s.data(), s.size()}; }

TEST(AtomicFile, ReplacesTheTargetAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    const auto target = dir.path() / "data.bin";
    ASSERT_TRUE(writeFileAtomically(target, bytes("first")));
    ASSERT_TRUE(writeFileAtomically(target, bytes(std::string_view("se\0cond", 7))));
    EXPECT_EQ(readFile(target), std::string("se\0cond", 7));
    EXPECT_FALSE(std::filesystem::exists(atomicTempPath(target)));
}

TEST(AtomicFile, AFailedRenameRemovesTheTemporaryFileAndKeepsTheTarget) {
    test::TempDir dir;
    // A non-empty directory as the target cannot be replaced by a file.
    const auto target = dir.path() / "busy";
    std::filesystem::create_directories(target / "inside");
    std::string error;
    EXPECT_FALSE(writeFileAtomically(target, bytes("x"), &error));
    EXPECT_NE(error.find("rename"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    EXPECT_FALSE(std::filesystem::exists(atomicTempPath(target)));
}

TEST(AtomicFile, ADirectoryThatCannotBeCreatedFails) {
    test::TempDir dir;
    std::ofstream(dir.path() / "file") << "x";
    std::string error;
    EXPECT_FALSE(writeFileAtomically(dir.path() / "file" / "sub" / "t", bytes("x"), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vx
