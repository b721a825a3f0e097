#pragma once
// What the world has learned about one concrete component class: for each type a lookup asked
// for (getComponent<T>(), findObjectsOfType<T>(), Component::as<T>()), whether the class is
// one. The answer depends on the class alone, so dynamic_cast runs once per class and type,
// and every later lookup reads the answer instead of walking the type hierarchy again.
#include <optional>
#include <utility>
#include <vector>

namespace vx {

// One address per type, compared instead of type_info (whose comparison can fall back to
// comparing names).
using TypeKey = const void*;
template <class T>
inline constexpr char typeKeyOf = 0;
template <class T>
TypeKey typeKey() {
    return &typeKeyOf<T>;
}

class ComponentClass {
public:
    // Whether the class is a `type`, or nothing while nobody has asked.
    std::optional<bool> isA(TypeKey type) const {
        for (const auto& [key, is] : answers_)
            if (key == type) return is;
        return std::nullopt;
    }
    void learn(TypeKey type, bool is) { answers_.emplace_back(type, is); }

private:
    std::vector<std::pair<TypeKey, bool>> answers_;
};

}  // namespace vx
