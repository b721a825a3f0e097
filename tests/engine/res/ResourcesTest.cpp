/*
 * Checks how text and pictures are found by name below a root folder, and how resources registered
 * in memory take part in the same lookup. A fixture test writes files under the "assets" folder of
 * its own temporary directory and then loads them by name, without the last extension. Within one
 * test the loads go through a single Resources object, so its cache carries over from load to load
 * until clearCache.
 */
#include "engine/res/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/res/ResourceName.h"
#include "tests/support/TempDir.h"

namespace vx {
namespace {

// A stream does not create folders, so the parent has to exist first. The stream is a temporary:
// the file is flushed and closed at the end of the statement, before the test loads it.
void writeFile(const std::filesystem::path& p, std::string_view bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Uses EXPECT rather than ASSERT because a fatal assertion cannot be used in a function that
// returns a value.
std::vector<uint8_t> pngOf(int w, int h, Color c) {
    Texture t(w, h);
    t.fill(c);
    std::vector<uint8_t> out;
    EXPECT_TRUE(t.encodePng(out));
    return out;
}

std::string asString(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

class ResourcesTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Depends on the member order: dir is built before root and res, which take their path from
    // it, and is destroyed after them.
    std::filesystem::path root = dir.path() / "assets";
    Resources res{root};
};

TEST(ResourceName, RejectsNamesThatCouldLeaveTheRoot) {
    struct Case {
        std::string_view name;
        bool valid;
    };
    // Dots are refused only as a whole segment, so "..a" passes and "a/.." fails. The last name
    // gives its length, since a plain literal would end at the zero byte.
    const Case cases[] = {
        {"VGPversion", true}, {"_VorlaneBasic/it/page.jpg", true}, {"a/b.c/d", true}, {"..a", true},
        {"", false}, {"/etc/passwd", false}, {"..", false}, {"../x", false}, {"a/../../x", false},
        {"a/..", false}, {"./a", false}, {"a//b", false}, {"a/", false}, {std::string_view("a\0b", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidResourceName(c.name), c.valid) << c.name;
}

TEST_F(ResourcesTest, LoadsTextByNameWithoutExtensionKeepingRawBytes) {
    // The literal is split because "\xBF15" would be read as one long hex escape. The byte order
    // mark takes 3 bytes and the rest 4, hence 7 raw bytes, while the text comes without the mark.
    writeFile(root / "VGPversion.txt", "\xEF\xBB\xBF" "15\t\n");
    writeFile(root / "_VorlaneBasic/pp/com.x.jpg.bytes", std::string_view("\xFF\xD8\x00\x01", 4));
    auto version = res.loadText("VGPversion");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->text, "15\t\n");
    EXPECT_EQ(version->bytes.size(), 7u);
    auto picture = res.loadText("_VorlaneBasic/pp/com.x.jpg");
    ASSERT_TRUE(picture);
    EXPECT_EQ(asString(picture->bytes), std::string("\xFF\xD8\x00\x01", 4));
    // Only the last extension is dropped, so "com.x" does not match com.x.jpg.bytes. A folder is
    // not a resource either.
    EXPECT_FALSE(res.loadText("_VorlaneBasic/pp/com.x"));
    EXPECT_FALSE(res.loadText("missing"));
    EXPECT_FALSE(res.loadText("_VorlaneBasic"));
}

TEST_F(ResourcesTest, SeveralMatchingFilesResolveInNameOrderAndLoadsAreCached) {
    writeFile(root / "dup.txt", "txt");
    writeFile(root / "dup.bytes", "bytes");
    auto first = res.loadText("dup");
    ASSERT_TRUE(first);
    // dup.bytes sorts before dup.txt although it was written later.
    EXPECT_EQ(first->text, "bytes");
    std::filesystem::remove(root / "dup.bytes");
    // The file is gone by now, so the same pointer can only come from the cache.
    EXPECT_EQ(res.loadText("dup"), first);
    res.clearCache();
    EXPECT_EQ(res.loadText("dup")->text, "txt");
}

TEST_F(ResourcesTest, AFileAddedToAFolderAlreadyLookedIntoIsFound) {
    writeFile(root / "game/a.png", "a");
    ASSERT_TRUE(res.loadText("game/a"));
    // This miss must not be remembered, or the file written next would stay hidden.
    EXPECT_FALSE(res.loadText("game/b"));
    writeFile(root / "game/b.png", "b");
    auto added = res.loadText("game/b");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->text, "b");
}

TEST_F(ResourcesTest, NamesNeverReachFilesOutsideTheRoot) {
    writeFile(dir.path() / "secret.txt", "secret");
    writeFile(root / "inside/ok.txt", "ok");
    EXPECT_FALSE(res.loadText("../secret"));
    EXPECT_FALSE(res.loadText("inside/../../secret"));
    EXPECT_FALSE(res.loadText((dir.path() / "secret").string()));
    // "link/secret" is a well-formed name, so the refusal has to come from where the path really
    // leads.
    std::filesystem::create_directory_symlink(dir.path(), root / "link");
    EXPECT_FALSE(res.loadText("link/secret"));
    EXPECT_EQ(res.loadText("inside/ok")->text, "ok");
}

TEST_F(ResourcesTest, DecodesPicturesIntoSharedTextures) {
    writeFile(root / "_VorlaneBasic/as/app.png.bytes", asString(pngOf(3, 2, Color{1, 0, 0, 1})));
    writeFile(root / "broken.png", "not a picture");
    TexturePtr tex = res.loadTexture("_VorlaneBasic/as/app.png");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->getPixel(0, 0).r, 1.0f);
    EXPECT_EQ(tex->name, "app.png");
    EXPECT_EQ(res.loadTexture("_VorlaneBasic/as/app.png"), tex);
    EXPECT_FALSE(res.loadTexture("broken"));
    EXPECT_FALSE(res.loadTexture("missing"));
}

TEST_F(ResourcesTest, RegisteredResourcesComeBeforeFiles) {
    writeFile(root / "gen.txt", "from file");
    ASSERT_TRUE(res.addText("gen", {'m', 'e', 'm'}));
    EXPECT_EQ(res.loadText("gen")->text, "mem");
    EXPECT_FALSE(res.addText("../gen", {}));

    ASSERT_TRUE(res.addText("pic", pngOf(1, 1, Color{0, 1, 0, 1})));
    EXPECT_EQ(res.loadTexture("pic")->getPixel(0, 0).g, 1.0f);
    // Registering the name again has to replace the 1 x 1 picture already decoded from it.
    ASSERT_TRUE(res.addText("pic", pngOf(2, 2, Color{0, 0, 1, 1})));
    EXPECT_EQ(res.loadTexture("pic")->width(), 2);

    auto made = std::make_shared<Texture>(4, 4);
    ASSERT_TRUE(res.addTexture("_VorlaneBasic/made", made));
    EXPECT_EQ(res.loadTexture("_VorlaneBasic/made"), made);
    EXPECT_FALSE(res.addTexture("x", nullptr));
    // Clearing the cache drops loaded files but not registered resources, which could not be
    // loaded again.
    res.clearCache();
    EXPECT_EQ(res.loadTexture("_VorlaneBasic/made"), made);
}

TEST(Resources, WithoutARootOnlyRegisteredResourcesExist) {
    Resources res;
    EXPECT_FALSE(res.loadText("anything"));
    res.addText("anything", {'a'});
    EXPECT_EQ(res.loadText("anything")->text, "a");
}

}  // namespace
}  // namespace vx
