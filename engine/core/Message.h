#pragma once
// The argument of a message sent by method name.
#include <string>
#include <variant>

#include "engine/core/Ref.h"

namespace vx {

class SceneObject;

using MessageArg = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>>;

}  // namespace vx
