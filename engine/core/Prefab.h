#pragma once
// A template: a named builder of an object tree. Instances carry the template's name.
#include <functional>
#include <memory>
#include <string>

namespace vx {

class SceneObject;

struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

using Prefab = std::shared_ptr<const Template>;

inline Prefab makePrefab(std::string name, std::function<void(SceneObject&)> build) {
    return std::make_shared<const Template>(Template{std::move(name), std::move(build)});
}

}  // namespace vx
