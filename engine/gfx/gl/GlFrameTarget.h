#pragma once
// The framebuffer every frame is drawn into: RGBA8 colour plus depth and stencil for the 3D
// passes. Drawing off the window's own buffer keeps the last frame readable after a swap.
// Copies of a frame take the colour alone.
#include <epoxy/gl.h>

namespace vx {

class GlFrameTarget {
public:
    GlFrameTarget() = default;
    // Without depth and stencil: for a picture that is only copied.
    explicit GlFrameTarget(bool depthStencil) : withDepthStencil_(depthStencil) {}
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // Makes it width x height (keeping it when the size is unchanged) and binds it for drawing.
    void bind(int width, int height);
    GLuint framebuffer() const { return framebuffer_; }
    // True when it is made and width x height.
    bool holds(int width, int height) const { return framebuffer_ && width == width_ && height == height_; }
    void release();

private:
    bool withDepthStencil_ = true;
    GLuint framebuffer_ = 0, colour_ = 0, depthStencil_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace vx
