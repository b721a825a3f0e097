#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/engine/prefs/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace vx {
namespace {

using vx::test::readFile;

void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

class PrefsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::filesystem::path file = dir.path() / "prefs.json";
    std::vector<std::string> warnings;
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
        prefs.setInt("int", -2147483647 - 1);
        prefs.setFloat("float", 0.1f);
        prefs.setFloat("nan", std::nanf(""));
        prefs.setFloat("inf", -INFINITY);
        prefs.setString("string", "line\n\"quoted\"");
        prefs.setInt("gone", 1);
        ASSERT_TRUE(prefs.save());
        prefs.deleteKey("gone");
    }  // unsaved deletion is written on destruction
    Prefs again(file);
    EXPECT_EQ(again.getInt("int"), -2147483647 - 1);
    EXPECT_EQ(again.getFloat("float"), 0.1f);
    EXPECT_TRUE(std::isnan(again.getFloat("nan")));
    EXPECT_EQ(again.getFloat("inf"), -INFINITY);
    EXPECT_EQ(again.getString("string"), "line\n\"quoted\"");
    EXPECT_FALSE(again.hasKey("gone"));
    EXPECT_FALSE(again.hasUnsavedChanges());
}

TEST_F(PrefsTest, AMissingFileStartsEmptyWithoutAWarningAndSaveCreatesItsDirectory) {
    std::filesystem::path nested = dir.path() / "a" / "b" / "prefs.json";
    Prefs prefs(nested, sink());
    EXPECT_TRUE(warnings.empty());
    prefs.setInt("x", 1);
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(Prefs(nested).getInt("x"), 1);
}

TEST_F(PrefsTest, AnUnreadableOrCorruptFileStartsEmptyWithOneWarning) {
    const std::vector<std::string> corrupt = {
        "", "{\"int\": {\"k\": 1", "[1, 2]", "{\"int\": []}", "{\"int\": {\"k\": \"text\"}}",
        "{\"int\": {\"k\": 1.5}}", "{\"int\": {\"k\": 4294967296}}", "{\"string\": {\"k\": 3}}",
        "\x89PNG\r\n\x1a\n"};
    for (const std::string& text : corrupt) {
        SCOPED_TRACE(text);
        writeFile(file, text);
        warnings.clear();
        Prefs prefs(file, sink());
        EXPECT_FALSE(prefs.hasKey("k"));
        EXPECT_EQ(warnings.size(), 1u);
    }
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    warnings.clear();
    Prefs unreadable(file, sink());
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(PrefsTest, AFailedSaveKeepsThePreviousFileAndReportsFalse) {
    Prefs prefs(file, sink());
    prefs.setInt("kept", 1);
    ASSERT_TRUE(prefs.save());
    const std::string before = readFile(file);

    prefs.setString("kept", std::string(before.size() + 100, 'x'));
    {
        test::FileSizeLimit fullDisk(before.size());
        EXPECT_FALSE(prefs.save());
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("not saved"), std::string::npos) << warnings[0];
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(Prefs(file).getInt("kept"), 1);

    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(Prefs(file).getString("kept"), std::string(before.size() + 100, 'x'));
}

TEST_F(PrefsTest, InvalidUtf8InAStringDoesNotStopTheSave) {
    Prefs prefs(file, sink());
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
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace vx
