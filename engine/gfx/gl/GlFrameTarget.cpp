/*
 * Owns a framebuffer and its renderbuffers and remakes them when the size asked for changes.
 * bind() creates them and first frees the old set through release(), which the destructor uses
 * too, so the GL context has to be current whenever there is something to free.
 */
#include "engine/gfx/gl/GlFrameTarget.h"

#include <string>

#include "engine/gfx/gl/GlError.h"

namespace vx {

GlFrameTarget::~GlFrameTarget() { release(); }

void GlFrameTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
    framebuffer_ = colour_ = depthStencil_ = 0;
    width_ = height_ = 0;
}

void GlFrameTarget::bind(int width, int height) {
    if (holds(width, height)) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return;
    }
    release();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    if (withDepthStencil_) {
        glGenRenderbuffers(1, &depthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw GlError("frame buffer " + std::to_string(width) + "x" + std::to_string(height) +
                      " incomplete, status " + std::to_string(status));
    // Set only once the framebuffer is known to be complete. After a throw the size stays 0x0, so
    // holds() refuses any real size and the next bind() frees the half-made objects and starts
    // again.
    width_ = width;
    height_ = height;
}

}  // namespace vx
