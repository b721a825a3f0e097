#pragma once
// The screen shapes the game is checked on: a phone in portrait, a landscape screen and a tablet.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vx::test {

struct Shape {
    const char* name;
    int width, height;
};

inline void PrintTo(const Shape& s, std::ostream* out) { *out << s.name << " " << s.width << "x" << s.height; }

inline auto screenShapes() {
    return ::testing::Values(Shape{"Phone", 540, 960}, Shape{"Landscape", 1280, 720}, Shape{"Tablet", 2048, 1536});
}

// "Phone540x960": readable and stable in test names.
inline std::string shapeName(const ::testing::TestParamInfo<Shape>& info) {
    return std::string(info.param.name) + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

}  // namespace vx::test
