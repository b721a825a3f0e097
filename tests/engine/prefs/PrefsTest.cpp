/*
 * Exercises the preference store through its whole life: loading a file, typed access by key,
 * saving, and the write done on destruction. A second Prefs on the same path is the usual way to
 * see what really reached the disk. The tests separate three kinds of trouble on loading: a
 * damaged file, whose original is moved to a ".corrupt" copy at the next save; a file that cannot
 * be read, which is left alone; and non-finite numbers, which merely read as absent. Warnings are
 * collected through a sink so that their number and wording can be checked.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/engine/prefs/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace vx {
namespace {

using vx::test::readFile;

// The temporary stream closes at the end of the statement, so the text is on disk before a Prefs
// opens the file. Binary mode keeps the bytes as given.
void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

class PrefsTest : public ::testing::Test {
protected:
    // Must stay ahead of the two paths below, whose initialisers call dir.path(): members are
    // initialised in the order they are declared.
    test::TempDir dir;
    std::filesystem::path file = dir.path() / "prefs.json";
    std::filesystem::path corruptCopy = dir.path() / "prefs.json.corrupt";
    std::vector<std::string> warnings;
    // The sink writes into this fixture's list, so a store using it must not outlive the fixture.
    // Each view is copied into a string, since its text need not last beyond the call.
    Prefs::WarnSink sink() {
        return [this](std::string_view w) { warnings.emplace_back(w); };
    }
};

TEST_F(PrefsTest, StoresEachTypeAndAbsentKeysGiveTheDefault) {
    Prefs prefs(file, sink());
    EXPECT_EQ(prefs.getInt("missing"), 0);
    EXPECT_EQ(prefs.getInt("missing", 7), 7);
    EXPECT_EQ(prefs.getFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.getFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(prefs.getString("missing"), "");
    EXPECT_EQ(prefs.getString("missing", "dflt"), "dflt");
    EXPECT_FALSE(prefs.hasKey("missing"));

    prefs.setInt("VLmyAgeSelection", 1990);
    prefs.setFloat("m_distanceRun", 1234.5f);
    prefs.setString("name", "Ünïcode ✓");
    EXPECT_EQ(prefs.getInt("VLmyAgeSelection"), 1990);
    EXPECT_EQ(prefs.getFloat("m_distanceRun"), 1234.5f);
    EXPECT_EQ(prefs.getString("name"), "Ünïcode ✓");
    EXPECT_TRUE(prefs.hasKey("name"));
    EXPECT_TRUE(warnings.empty());
}

// A key holds one value of one type at a time. Reading "k" as a float while it holds the int 5
// gives the caller's default with no conversion, and setting a string removes the int.
TEST_F(PrefsTest, ReadingWithAnotherTypeGivesTheDefaultAndSettingReplacesTheType) {
    Prefs prefs(file);
    prefs.setInt("k", 5);
    EXPECT_EQ(prefs.getFloat("k", 2.0f), 2.0f);
    EXPECT_EQ(prefs.getString("k", "x"), "x");
    prefs.setString("k", "now text");
    EXPECT_EQ(prefs.getInt("k", -1), -1);
    EXPECT_EQ(prefs.getString("k"), "now text");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    Prefs prefs(file);
    prefs.setInt("a", 1);
    prefs.setFloat("b", 2.0f);
    prefs.setString("c", "3");
    prefs.deleteKey("a");
    prefs.deleteKey("never there");
    EXPECT_FALSE(prefs.hasKey("a"));
    EXPECT_EQ(prefs.getInt("a", 9), 9);
    EXPECT_TRUE(prefs.hasKey("b"));
    prefs.deleteAll();
    EXPECT_FALSE(prefs.hasKey("b"));
    EXPECT_FALSE(prefs.hasKey("c"));
}

TEST_F(PrefsTest, ValuesPersistAcrossStoresOnTheSameFile) {
    {
        Prefs prefs(file);
        // The lowest int is spelled as a subtraction because 2147483648 does not fit an int before
        // the minus sign is applied.
        prefs.setInt("int", -2147483647 - 1);
        prefs.setFloat("float", 0.1f);
        prefs.setString("string", "line\n\"quoted\"");
        prefs.setInt("gone", 1);
        ASSERT_TRUE(prefs.save());
        // This comes after save(), so the file still contains "gone" at this point and only the
        // destructor can take it out.
        prefs.deleteKey("gone");
    }  // unsaved deletion is written on destruction
    Prefs again(file);
    EXPECT_EQ(again.getInt("int"), -2147483647 - 1);
    EXPECT_EQ(again.getFloat("float"), 0.1f);
    EXPECT_EQ(again.getString("string"), "line\n\"quoted\"");
    EXPECT_FALSE(again.hasKey("gone"));
    EXPECT_FALSE(again.hasUnsavedChanges());
}

TEST_F(PrefsTest, AMissingFileStartsEmptyWithoutAWarningAndSaveCreatesItsDirectory) {
    // Neither "a" nor "b" exists yet, so the save has to create both levels.
    std::filesystem::path nested = dir.path() / "a" / "b" / "prefs.json";
    Prefs prefs(nested, sink());
    EXPECT_TRUE(warnings.empty());
    prefs.setInt("x", 1);
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(Prefs(nested).getInt("x"), 1);
}

TEST_F(PrefsTest, AFileThatIsNoStoreStartsEmptyAndIsKeptBesideItsReplacement) {
    // An empty file, JSON cut off midway, valid JSON whose root is an array or a string, and bytes
    // that are no JSON at all. The root must be an object for the file to count as a store.
    const std::vector<std::string> damaged = {"", "{\"int\": {\"k\": 1", "[1, 2]", "\"text\"", "\x89PNG\r\n\x1a\n"};
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        writeFile(file, text);
        // Clears the copy left by the previous round, which would otherwise fail the check that
        // loading alone creates none.
        std::filesystem::remove(corruptCopy);
        warnings.clear();
        {
            Prefs prefs(file, sink());
            EXPECT_FALSE(prefs.hasKey("k"));
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("damaged"), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(corruptCopy.string()), std::string::npos) << warnings[0];
            // Nothing is written while nothing changes.
            EXPECT_EQ(readFile(file), text);
            EXPECT_FALSE(std::filesystem::exists(corruptCopy));
            prefs.setInt("new", 1);
            ASSERT_TRUE(prefs.save());
        }
        EXPECT_EQ(readFile(corruptCopy), text);
        EXPECT_EQ(Prefs(file).getInt("new"), 1);
        // The store reread just above was given no sink, so this count speaks for the first store:
        // saving and destroying it added no warning.
        EXPECT_EQ(warnings.size(), 1u);
    }
}

// One bad entry costs that entry and nothing else, yet the file still counts as damaged, so its
// original text is kept beside the new one.
TEST_F(PrefsTest, AMalformedEntryDropsThatEntryAloneWithOneWarningNamingIt) {
    struct Case {
        const char* text;
        const char* warning;  // the start of the one warning
    };
    // 4294967296 is valid JSON but exceeds the largest int, 2147483647, so it is dropped like a
    // wrong type. In the last row the section itself has the wrong shape, so the warning names
    // "float" and the int section survives.
    const Case cases[] = {
        {R"({"int": {"k": "text", "good": 7}})", R"(stored setting "k" dropped (not an int))"},
        {R"({"int": {"k": 1.5, "good": 7}})", R"(stored setting "k" dropped (not an int))"},
        {R"({"int": {"k": 4294967296, "good": 7}})", R"(stored setting "k" dropped (not an int))"},
        {R"({"int": {"good": 7}, "float": {"k": "fast"}})", R"(stored setting "k" dropped (not a number))"},
        {R"({"int": {"good": 7}, "string": {"k": 3}})", R"(stored setting "k" dropped (not a string))"},
        {R"({"int": {"good": 7}, "string": {"k": null}})", R"(stored setting "k" dropped (not a string))"},
        {R"({"int": {"good": 7}, "float": ["k"]})", R"(stored setting "float" dropped (not an object))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile(file, c.text);
        std::filesystem::remove(corruptCopy);
        warnings.clear();
        {
            Prefs prefs(file, sink());
            EXPECT_FALSE(prefs.hasKey("k"));
            EXPECT_EQ(prefs.getInt("good"), 7);
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_TRUE(warnings[0].starts_with(c.warning)) << warnings[0];
            // No save() follows: the destructor writes this change at the end of the scope, and
            // with it the copy of the original.
            prefs.setString("added", "x");
        }
        EXPECT_EQ(readFile(corruptCopy), c.text);
        Prefs again(file, sink());
        EXPECT_EQ(again.getInt("good"), 7);
        EXPECT_EQ(again.getString("added"), "x");
        // The second store does have the sink, so an unchanged count shows that the rewritten file
        // no longer holds the bad entry.
        EXPECT_EQ(warnings.size(), 1u);
    }
}

TEST_F(PrefsTest, ADamagedStoreIsNotReplacedWhileItsOriginalCannotBeKept) {
    const std::string text = R"({"int": {"best": "12"}})";
    writeFile(file, text);
    // A non-empty directory occupies the copy's name, so the original cannot be moved there.
    std::filesystem::create_directories(corruptCopy / "in the way");
    Prefs prefs(file, sink());
    prefs.setInt("other", 1);
    // Drops the warning from loading, so that the one counted below comes from save().
    warnings.clear();
    EXPECT_FALSE(prefs.save());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("could not be kept"), std::string::npos) << warnings[0];
    EXPECT_EQ(readFile(file), text);

    std::filesystem::remove_all(corruptCopy);
    // No setter is called in between: the failed save left the change pending, and the same store
    // succeeds once the name is free.
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(readFile(corruptCopy), text);
    EXPECT_EQ(Prefs(file).getInt("other"), 1);
}

// Every open fails with "Too many open files" while this lives.
class NoFileDescriptors {
public:
    NoFileDescriptors() {
        getrlimit(RLIMIT_NOFILE, &previous_);
        // Only the soft limit drops to 0. The hard limit stays, because an unprivileged process
        // may raise the soft limit again only up to the hard one. Descriptors that are already
        // open keep working.
        const rlimit none{0, previous_.rlim_max};
        setrlimit(RLIMIT_NOFILE, &none);
    }
    ~NoFileDescriptors() { setrlimit(RLIMIT_NOFILE, &previous_); }
    // A copy would restore the limit when it is destroyed, while the first object is still meant
    // to hold it down.
    NoFileDescriptors(const NoFileDescriptors&) = delete;
    NoFileDescriptors& operator=(const NoFileDescriptors&) = delete;

private:
    rlimit previous_{};
};

TEST_F(PrefsTest, AStoreThatCannotBeReadIsNeverOverwritten) {
    const std::string text = R"({"float": {"m_distanceRunBest": 1234.5}})";
    writeFile(file, text);
    {
        // Held by pointer so that the store can be built while opens fail and then live on after
        // the limit is lifted.
        std::unique_ptr<Prefs> prefs;
        {
            NoFileDescriptors failing;
            prefs = std::make_unique<Prefs>(file, sink());
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("unreadable (Too many open files)"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("in memory"), std::string::npos) << warnings[0];
        // The app runs on in memory.
        prefs->setFloat("m_distanceRunBest", 10);
        EXPECT_EQ(prefs->getFloat("m_distanceRunBest"), 10);
        // Files can be opened again by now, but the store remembers that it could not read this
        // one and refuses, since writing would lose values it has not seen.
        EXPECT_FALSE(prefs->save());
    }
    EXPECT_EQ(readFile(file), text);
    EXPECT_FALSE(std::filesystem::exists(corruptCopy));
    // Neither the refused save nor the destructor repeated the warning.
    EXPECT_EQ(warnings.size(), 1u);

    // A directory where the file should be reads as an I/O error.
    const auto folder = dir.path() / "folder.json";
    std::filesystem::create_directories(folder / "inside");
    warnings.clear();
    {
        Prefs prefs(folder, sink());
        prefs.setInt("x", 1);
        EXPECT_FALSE(prefs.save());
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("unreadable (Is a directory)"), std::string::npos) << warnings[0];
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
}

TEST_F(PrefsTest, ANonFiniteNumberReadsAsAbsentSoABestCanBeBeaten) {
    // "nan" and the infinities are what earlier versions wrote; 1e39 is too big for a float.
    const std::string text =
        R"({"float": {"m_distanceRunBest": "nan", "a": "inf", "b": "-inf", "c": 1e39, "d": 2.5}})";
    writeFile(file, text);
    Prefs prefs(file, sink());
    // These values are treated as absent and not as damage: there is no warning here, and no
    // ".corrupt" copy after the save below.
    EXPECT_TRUE(warnings.empty());
    for (const char* key : {"m_distanceRunBest", "a", "b", "c"}) {
        EXPECT_FALSE(prefs.hasKey(key)) << key;
        EXPECT_EQ(prefs.getFloat(key, 0), 0) << key;
    }
    EXPECT_EQ(prefs.getFloat("d"), 2.5f);
    // A comparison with NaN is false, so a NaN best score could not be beaten by any run. Read as
    // absent it becomes the default 0, which 1 beats.
    EXPECT_GT(1.0f, prefs.getFloat("m_distanceRunBest", 0));

    // Setting a non-finite value removes what the key held: "d" was 2.5 and is gone afterwards.
    prefs.setFloat("d", std::nanf(""));
    prefs.setFloat("e", INFINITY);
    EXPECT_FALSE(prefs.hasKey("d"));
    EXPECT_FALSE(prefs.hasKey("e"));
    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(std::filesystem::exists(corruptCopy));
    Prefs again(file, sink());
    EXPECT_FALSE(again.hasKey("d"));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PrefsTest, AFailedSaveKeepsThePreviousFileAndReportsFalse) {
    Prefs prefs(file, sink());
    prefs.setInt("kept", 1);
    ASSERT_TRUE(prefs.save());
    const std::string before = readFile(file);

    // The value alone is 100 bytes longer than the whole earlier file, so the new file is bound to
    // exceed a limit set to the earlier size.
    prefs.setString("kept", std::string(before.size() + 100, 'x'));
    {
        test::FileSizeLimit fullDisk(before.size());
        EXPECT_FALSE(prefs.save());
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("not saved"), std::string::npos) << warnings[0];
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    EXPECT_EQ(readFile(file), before);
    // Reads the disk while the first store still holds its unsaved string, so it sees the old int.
    EXPECT_EQ(Prefs(file).getInt("kept"), 1);

    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(Prefs(file).getString("kept"), std::string(before.size() + 100, 'x'));
}

TEST_F(PrefsTest, InvalidUtf8InAStringDoesNotStopTheSave) {
    Prefs prefs(file, sink());
    // The bytes 0xff and 0xfe do not occur in valid UTF-8. What the string reads back as is left
    // open below: the key has to survive, and so does the other entry.
    prefs.setString("bad", "a\xff\xfe");
    prefs.setInt("other", 4);
    ASSERT_TRUE(prefs.save());
    Prefs again(file, sink());
    EXPECT_EQ(again.getInt("other"), 4);
    EXPECT_TRUE(again.hasKey("bad"));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PrefsTest, TheSavedFileIsReadableJsonWithOneSectionPerType) {
    Prefs prefs(file);
    prefs.setInt("i", 3);
    prefs.setFloat("f", 0.5f);
    prefs.setString("s", "t");
    ASSERT_TRUE(prefs.save());
    const std::string text = readFile(file);
    EXPECT_NE(text.find("\"int\""), std::string::npos);
    EXPECT_NE(text.find("\"float\""), std::string::npos);
    EXPECT_NE(text.find("\"string\""), std::string::npos);
    // Counts the directory's entries: the store is the one file there, with no temporary file or
    // copy beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace vx
