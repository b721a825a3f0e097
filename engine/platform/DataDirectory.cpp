/*
 * Works out the data folder's path from the override, the environment or the user's home, in that
 * order, without creating anything.
 */
#include "engine/platform/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

namespace vx {

namespace {

std::filesystem::path homeDirectory(const EnvLookup& env) {
    std::optional<std::string> home = env("HOME");
    // An empty HOME counts as unset; used as it is, it would give a path relative to the working
    // directory.
    if (home && !home->empty()) return *home;
    // The user database may have no entry for this user id, which leaves the temporary directory.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::temp_directory_path();
}

}  // namespace

std::filesystem::path resolveDataDirectory(const std::string& overrideDir, const EnvLookup& env) {
    if (!overrideDir.empty()) return std::filesystem::absolute(overrideDir);
    std::optional<std::string> xdg = env("XDG_DATA_HOME");
    // XDG base directories must be absolute; a relative value is ignored.
    if (xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / "vantorix";
    return homeDirectory(env) / ".local" / "share" / "vantorix";
}

}  // namespace vx
