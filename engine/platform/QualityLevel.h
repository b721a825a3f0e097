#pragma once
// A graphics quality level: a name and what it lets the renderer spend. The render system
// reads the current level every frame: it keeps the brightest `pixelLightCount` directional
// lights and leaves out whatever lies wholly farther than `drawDistance` from the camera.
#include <limits>
#include <string>
#include <vector>

namespace vx {

struct QualityLevel {
    std::string name;
    int pixelLightCount = 4;
    float drawDistance = std::numeric_limits<float>::infinity();  // world units
};

// The six levels every build starts with, cheapest first: "Fastest", "Fast", "Simple", "Good",
// "Beautiful", "Fantastic".
std::vector<QualityLevel> defaultQualityLevels();

}  // namespace vx
