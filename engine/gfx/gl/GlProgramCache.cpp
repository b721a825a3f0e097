/*
 * Saves linked program binaries to files and reads them back. store() writes a magic line, the
 * key's size, the key, the binary format and the binary; load() walks the same fields in the same
 * order and gives up at the first that does not match, so the two have to change together. When
 * the driver offers no binary formats the folder stays empty, and load() and store() then do
 * nothing.
 */
#include "engine/gfx/gl/GlProgramCache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/prefs/AtomicFile.h"

namespace vx {

namespace {

constexpr char kMagic[] = "vx-program 1\n";
// Leaves out the string's terminating zero: 13 bytes are written and compared.
constexpr size_t kMagicSize = sizeof kMagic - 1;

// FNV-1a: a stable name for a key; the key in the file settles any collision.
uint64_t hashOf(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

template <typename T>
void append(std::vector<char>& out, T value) {
    const char* bytes = reinterpret_cast<const char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

template <typename T>
bool take(const std::vector<char>& in, size_t& at, T& value) {
    // The unsigned subtraction wraps if at is past the end, so load() checks that the file holds
    // the whole magic before the first call.
    if (in.size() - at < sizeof value) return false;
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

std::string glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

GlProgramCache::GlProgramCache(std::filesystem::path folder) {
    GLint formats = 0;
    if (!folder.empty()) glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats > 0) folder_ = std::move(folder);
    driver_ = glText(GL_RENDERER) + '\n' + glText(GL_VERSION) + '\n';
}

std::string GlProgramCache::keyFor(const char* vertexSource, const char* fragmentSource) const {
    std::string key = driver_;
    key += vertexSource;
    // Keeps the boundary between the sources in the key: without it "ab" + "c" and "a" + "bc"
    // would give the same one.
    key += '\0';
    key += fragmentSource;
    return key;
}

std::filesystem::path GlProgramCache::fileFor(const std::string& key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(hashOf(key)));
    return folder_ / name;
}

bool GlProgramCache::load(GLuint program, const std::string& key) const {
    if (!enabled()) return false;
    std::ifstream in(fileFor(key), std::ios::binary);
    if (!in) return false;
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = kMagicSize;
    uint64_t keySize = 0;
    uint32_t format = 0;
    if (file.size() < kMagicSize || std::memcmp(file.data(), kMagic, kMagicSize) != 0) return false;
    // For a key of 100 bytes, the key starts at 13 + 8 = 21, the format at 121 and the binary at
    // 125.
    if (!take(file, at, keySize) || keySize != key.size() || file.size() - at < keySize) return false;
    if (std::memcmp(file.data() + at, key.data(), key.size()) != 0) return false;
    at += key.size();
    if (!take(file, at, format) || at == file.size()) return false;
    glProgramBinary(program, format, file.data() + at, static_cast<GLsizei>(file.size() - at));
    // A refused binary shows up as an unlinked program, which the caller can still build from its
    // sources.
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked != 0;
}

void GlProgramCache::store(GLuint program, const std::string& key) const {
    if (!enabled()) return;
    GLint size = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &size);
    if (size <= 0) return;
    std::vector<char> binary(static_cast<size_t>(size));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, size, &written, &format, binary.data());
    if (written <= 0) return;
    std::vector<char> file(kMagic, kMagic + kMagicSize);
    append(file, static_cast<uint64_t>(key.size()));
    file.insert(file.end(), key.begin(), key.end());
    append(file, static_cast<uint32_t>(format));
    // Takes only the bytes the driver reports as written, which may be fewer than the buffer
    // holds.
    file.insert(file.end(), binary.begin(), binary.begin() + written);
    writeFileAtomically(fileFor(key), file);
}

}  // namespace vx
