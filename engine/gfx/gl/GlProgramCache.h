#pragma once
// Linked programs kept on disk between runs as the driver's own binaries: loading one skips
// compiling and linking its sources, which llvmpipe takes about 7 ms for (the first program of a
// process pays for the start of its compiler). One file per program, named after a hash of its
// key: the driver's renderer and version and both sources. The file holds the whole key before
// the binary, so a file of another key, one cut short, or one the driver refuses is a miss and
// the program is built from its sources again.
#include <epoxy/gl.h>

#include <filesystem>
#include <string>

namespace vx {

class GlProgramCache {
public:
    // An empty folder keeps nothing: every program is built from its sources. The context must
    // be current.
    explicit GlProgramCache(std::filesystem::path folder);

    std::string keyFor(const char* vertexSource, const char* fragmentSource) const;
    // Gives `program` the stored binary of `key`; false (the program unlinked) when there is none
    // the driver takes.
    bool load(GLuint program, const std::string& key) const;
    // Stores the binary of the linked `program` under `key`, replacing the file at once; a
    // failure only costs the next run the build.
    void store(GLuint program, const std::string& key) const;
    // Whether programs are built to be stored: call before linking them.
    bool enabled() const { return !folder_.empty(); }

private:
    std::filesystem::path fileFor(const std::string& key) const;

    std::filesystem::path folder_;  // empty when the driver cannot hand out binaries
    std::string driver_;            // renderer and version, the start of every key
};

}  // namespace vx
