/*
 * Turns a map into an EnvLookup that owns its copy: an absent name gives nullopt, while one mapped
 * to "" gives an empty string.
 */
#pragma once
#include <map>
#include <string>

#include "engine/platform/Environment.h"

namespace vx::test {

inline EnvLookup fakeEnvironment(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace vx::test
