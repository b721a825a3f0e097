/*
 * Checks that linked shader programs can be stored on disk and used again in place of their
 * sources. GlProgram is given the cache and either takes the stored binary or builds from source
 * and stores the result. The tests judge this from outside, by the pixels a program draws, the
 * files in the cache directory and direct calls to load(). Damaged files must lead to a rebuild
 * with the same picture.
 */
#include "engine/gfx/gl/GlProgramCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/gl/GlContext.h"
#include "engine/gfx/gl/GlProgram.h"
#include "tests/support/TempDir.h"

namespace vx {
namespace {

// Needs no vertex buffer. Vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), a
// triangle large enough to cover the whole target.
constexpr const char* kVertex = R"(#version 330 core
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 4.0 - 1.0;
    gl_Position = vec4(corner, 0.0, 1.0);
})";
constexpr const char* kOrange = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(1.0, 0.5, 0.0, 1.0); })";
constexpr const char* kTeal = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(0.0, 0.5, 0.5, 1.0); })";

// A headless context is required: CI runs on this same machine, so a missing one is a failure.
class GlProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context_ = GlContext::createOffscreen(4, 4, error);
        ASSERT_NE(context_, nullptr) << error;
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 4, 4);
        glGenFramebuffers(1, &target_);
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        // A core profile draws only with a vertex array bound, even when the shader reads no
        // attributes.
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glViewport(0, 0, 4, 4);
    }
    // Runs before the members are destroyed, so the context still exists while its objects are
    // deleted.
    void TearDown() override {
        glDeleteVertexArrays(1, &vao_);
        glDeleteFramebuffers(1, &target_);
        glDeleteRenderbuffers(1, &colour_);
    }

    // The red, green and blue bytes `program` fills the target with.
    std::vector<int> drawnWith(const GlProgram& program) {
        // Clearing to black first keeps an earlier draw from passing for this one: a program that
        // draws nothing reads as 0, 0, 0.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        program.use();
        glDrawArrays(GL_TRIANGLES, 0, 3);
        unsigned char pixel[4] = {};
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return {pixel[0], pixel[1], pixel[2]};
    }
    std::vector<std::filesystem::path> files() const {
        std::vector<std::filesystem::path> found;
        // Iterating over a missing directory would throw, so a missing one counts as no files.
        if (std::filesystem::exists(dir_.path() / "programs"))
            for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "programs"))
                found.push_back(entry.path());
        return found;
    }
    bool loads(const GlProgramCache& cache, const char* fragment) const {
        // Asks the cache directly, using an empty program. GlProgram would hide a miss by building
        // from source.
        const GLuint program = glCreateProgram();
        const bool loaded = cache.load(program, cache.keyFor(kVertex, fragment));
        glDeleteProgram(program);
        return loaded;
    }

    test::TempDir dir_;
    std::unique_ptr<GlContext> context_;
    GLuint colour_ = 0, target_ = 0, vao_ = 0;
};

// A channel of 0.5 is 127.5 on the 0 to 255 scale and is expected as 128 in the 8-bit target.
const std::vector<int> kOrangeBytes = {255, 128, 0};

TEST_F(GlProgramCacheTest, AStoredProgramStandsInForItsSourcesAndDrawsTheSame) {
    const GlProgramCache cache(dir_.path() / "programs");
    ASSERT_TRUE(cache.enabled()) << "the driver hands out program binaries";
    EXPECT_FALSE(loads(cache, kOrange)) << "nothing stored yet";

    const std::vector<int> built = drawnWith(GlProgram(kVertex, kOrange, &cache));
    EXPECT_EQ(built, kOrangeBytes);
    ASSERT_EQ(files().size(), 1u);
    EXPECT_TRUE(loads(cache, kOrange));
    // The same constructor call as before, but now with a stored file to start from; the picture
    // must not differ.
    EXPECT_EQ(drawnWith(GlProgram(kVertex, kOrange, &cache)), built) << "from the stored binary";

    EXPECT_FALSE(loads(cache, kTeal)) << "other sources are another program";
    EXPECT_EQ(drawnWith(GlProgram(kVertex, kTeal, &cache)), (std::vector<int>{0, 128, 128}));
    EXPECT_EQ(files().size(), 2u);
}

TEST_F(GlProgramCacheTest, AFileThatDoesNotHoldTheProgramIsBuiltAgainAndReplaced) {
    const GlProgramCache cache(dir_.path() / "programs");
    { GlProgram teal(kVertex, kTeal, &cache); }
    // Read while it is the only file, so it is known to be the teal one. Directory order is
    // unspecified, so the orange file is later found as the one whose contents differ.
    const std::string tealFile = test::readFile(files().at(0));
    { GlProgram orange(kVertex, kOrange, &cache); }
    ASSERT_EQ(files().size(), 2u);
    std::filesystem::path orangeFile;
    for (const auto& f : files())
        if (test::readFile(f) != tealFile) orangeFile = f;
    const std::string stored = test::readFile(orangeFile);

    std::string flipped = stored;
    // XOR with a nonzero value is sure to change the last byte, while the length and all bytes
    // before it stay the same.
    flipped.back() = static_cast<char>(flipped.back() ^ 0x5A);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut short in the key", stored.substr(0, 40)},
        {"cut short in the binary", stored.substr(0, stored.size() - 100)},
        {"another program's file", tealFile},
        {"a binary the driver refuses", flipped},
    };
    for (const Case& c : cases) {
        test::writeFileAtomically(orangeFile, c.bytes);
        // Drawing comes first because it triggers the rebuild that the next check relies on. If
        // the teal file were accepted under the orange key, this would read 0, 128, 128.
        EXPECT_EQ(drawnWith(GlProgram(kVertex, kOrange, &cache)), kOrangeBytes) << c.what;
        EXPECT_TRUE(loads(cache, kOrange)) << c.what << ": stored again";
    }
}

}  // namespace
}  // namespace vx
