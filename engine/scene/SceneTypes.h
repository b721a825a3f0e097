#pragma once
// The build list and the records of scene loading. The World does the loading itself; these
// are the values the Parts see.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneBuild.h"

namespace vx {

struct SceneInfo {
    int handle = 0;  // 0: no scene
    int buildIndex = -1;
    std::string name;
    bool isValid() const { return handle != 0; }
    bool operator==(const SceneInfo& o) const { return handle == o.handle; }
};

// One entry of the build list: a function that creates the scene's objects (SceneBuild.h), and
// the pictures (resource names) its first frame shows, which a program that opens with the
// scene may start decoding before it loads it.
struct SceneDefinition {
    std::string name;
    SceneBuilder build;
    std::vector<std::string> firstPictures = {};
};

using BuildList = std::vector<SceneDefinition>;

// The index of the entry named `name`, or -1.
inline int buildIndexOf(const BuildList& list, std::string_view name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

// How much of a background load one frame may build, at priority 0: the steps that fit in
// `seconds` of real time (at least one), or with seconds 0 exactly `steps` steps, so that runs
// on a fixed time step (tests, headless play) load in the same frames every time. Priority p
// multiplies either by 1 + p.
struct SceneLoadBudget {
    double seconds = 0;
    int steps = 1;
};

// A background scene load. The scene's objects are built over the frames, within the world's
// per-frame budget, and stay inactive (no awake, not found, not drawn) while progress climbs to
// 0.9; it holds there while allowSceneActivation is false. Once allowed, the scene activates
// at the end of that frame, as a load at once would, and the operation is done (progress 1).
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
