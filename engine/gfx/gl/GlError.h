#pragma once
#include <stdexcept>

namespace vx {

// A failure of the OpenGL backend (shader build, framebuffer set-up), with the driver's text.
class GlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vx
