/*
 * Checks that writeFileAtomically either replaces the target completely or leaves it as it was.
 * Failures are provoked at different stages: creating the directory, writing the data and
 * renaming. Most tests end by listing the directory, because a temporary file left behind would
 * show up there as an extra name.
 */
#include "engine/prefs/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string_view>

#include "tests/engine/prefs/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace vx {
namespace {

using vx::test::readFile;

// The span points into the caller's text, so that text must outlive the call it is passed to.
std::span<const char> bytes(std::string_view s) { return {s.data(), s.size()}; }

std::set<std::string> namesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

TEST(AtomicFile, ReplacesTheTargetAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    const auto target = dir.path() / "data.bin";
    ASSERT_TRUE(writeFileAtomically(target, bytes("first")));
    // The length is given because a view built from the bare literal would stop at the NUL after
    // "se" and lose the last five bytes.
    ASSERT_TRUE(writeFileAtomically(target, bytes(std::string_view("se\0cond", 7))));
    EXPECT_EQ(readFile(target), std::string("se\0cond", 7));
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"data.bin"});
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
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"busy"});
}

TEST(AtomicFile, AFailedWriteRemovesTheTemporaryFileAndKeepsThePreviousContents) {
    test::TempDir dir;
    const auto target = dir.path() / "data.bin";
    ASSERT_TRUE(writeFileAtomically(target, bytes("old")));
    std::string error;
    {
        // The text is 16 bytes long, so it cannot fit under a limit of 4, whereas "old" was
        // written before the limit applied. The inner scope lifts the limit before the checks run.
        test::FileSizeLimit limit(4);
        EXPECT_FALSE(writeFileAtomically(target, bytes("longer than four"), &error));
    }
    EXPECT_NE(error.find("write"), std::string::npos) << error;
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"data.bin"});
}

TEST(AtomicFile, ADirectoryThatCannotBeCreatedFails) {
    test::TempDir dir;
    std::ofstream(dir.path() / "file") << "x";
    std::string error;
    // "file" is a regular file, so no directory "sub" can be made beneath it.
    EXPECT_FALSE(writeFileAtomically(dir.path() / "file" / "sub" / "t", bytes("x"), &error));
    EXPECT_FALSE(error.empty());
}

TEST(AtomicFile, LinksPlantedBesideOrAtTheTargetAreNeverWrittenThrough) {
    test::TempDir dir;
    const auto victim = dir.path() / "victim";
    std::ofstream(victim) << "precious";
    const auto target = dir.path() / "prefs.json";
    // The temporary name writers used to take, and the target itself.
    std::filesystem::create_symlink(victim, dir.path() / "prefs.json.tmp");
    ASSERT_TRUE(writeFileAtomically(target, bytes("new store")));
    // The name has to be free before a link can be created there. The second write then meets a
    // link at the target itself, and must replace the link and not the file it points to.
    std::filesystem::remove(target);
    std::filesystem::create_symlink(victim, target);
    ASSERT_TRUE(writeFileAtomically(target, bytes("new store")));

    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(readFile(target), "new store");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"prefs.json", "prefs.json.tmp", "victim"}));
}

}  // namespace
}  // namespace vx
