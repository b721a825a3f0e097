#pragma once
// Reading environment variables through a function, so that tests can give their own.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process's own environment.
std::optional<std::string> processEnvironment(std::string_view name);

}  // namespace vx
