/*
 * Looks up process environment variables, keeping an unset one (no value) apart from an empty one.
 */
#include "engine/platform/Environment.h"

#include <cstdlib>

namespace vx {

std::optional<std::string> processEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

}  // namespace vx
