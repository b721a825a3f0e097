/*
 * Makes a uniquely named directory that lives as long as its object, and reads and writes whole
 * files as bytes.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vx::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vx-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern must be writable and path_ can be set
    // only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With ec a failed removal is ignored; an exception leaving a destructor would end the test
    // program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFileAtomically(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    const std::filesystem::path temp = file.string() + ".tmp";
    // The unnamed stream is flushed and closed at the end of this statement, so the rename moves a
    // finished file.
    std::ofstream(temp, std::ios::binary) << bytes;
    std::filesystem::rename(temp, file);
}

}  // namespace vx::test
