#pragma once
// A fresh directory under the system's temporary folder, removed with everything in it.
#include <filesystem>
#include <string>

namespace vx::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);
// Writes the file as a whole (temporary file, then rename), making its folders first: a
// server that reads it meanwhile sees the old content or the new, never half of it.
void writeFileAtomically(const std::filesystem::path& file, const std::string& bytes);

}  // namespace vx::test
