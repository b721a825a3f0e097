#include "engine/prefs/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace vx {

namespace {

bool fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

std::string errnoText(const char* step, const std::filesystem::path& path) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::span<const char> contents) {
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a directory that cannot be synced (some file systems
// refuse) does not undo a replacement that already happened.
void syncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

constexpr int kNameAttempts = 100;

// "<target>.<six random letters or digits>.tmp", beside the target.
std::filesystem::path randomTempPath(const std::filesystem::path& target, std::random_device& random) {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
    std::string suffix = ".";
    for (int i = 0; i < 6; ++i) suffix += kAlphabet[pick(random)];
    std::filesystem::path temp = target;
    temp += suffix + ".tmp";
    return temp;
}

// O_EXCL fails on anything already there, a symbolic link included, and O_NOFOLLOW says so
// once more; a name that is taken is simply replaced by another random one.
int createTempFile(const std::filesystem::path& target, std::filesystem::path& temp) {
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temp = randomTempPath(target, random);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& target, std::span<const char> contents,
                         std::string* error) {
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail(error, "create directory " + dir.string() + ": " + ec.message());

    std::filesystem::path temp;
    const int fd = createTempFile(target, temp);
    if (fd < 0) return fail(error, errnoText("create", temp));
    bool written = writeAll(fd, contents);
    std::string failure = written ? "" : errnoText("write", temp);
    if (written && ::fsync(fd) != 0) {
        written = false;
        failure = errnoText("fsync", temp);
    }
    if (::close(fd) != 0 && written) {
        written = false;
        failure = errnoText("close", temp);
    }
    if (written && ::rename(temp.c_str(), target.c_str()) != 0) {
        written = false;
        failure = errnoText("rename to", target);
    }
    if (!written) {
        ::unlink(temp.c_str());
        return fail(error, failure);
    }
    syncDirectory(dir);
    return true;
}

}  // namespace vx
