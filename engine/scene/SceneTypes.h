#pragma once
// The build list and the records of scene loading. The World does the loading itself; these
// are the values the Parts see.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vx {

class World;

struct SceneInfo {
    int handle = 0;  // 0: no scene
    int buildIndex = -1;
    std::string name;
    bool isValid() const { return handle != 0; }
    bool operator==(const SceneInfo& o) const { return handle == o.handle; }
};

// One entry of the build list: a function that creates the scene's objects.
struct SceneDefinition {
    std::string name;
    std::function<void(World&)> build;
};

using BuildList = std::vector<SceneDefinition>;

// A background scene load. Progress climbs to 0.9 and holds there while
// allowSceneActivation is false; once allowed, the scene activates at the end of that frame
// and the operation is done (progress 1).
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    int priority = 0;  // higher loads faster
    int buildIndex() const { return buildIndex_; }

private:
    friend class World;
    int buildIndex_ = -1;
    float progress_ = 0;
    bool done_ = false;
    bool started_ = false;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace vx
