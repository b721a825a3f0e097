/*
 * Compiles and links shader pairs into a program object, or lets a GlProgramCache fill that object
 * from a stored binary. The constructor creates the program first and tries load(); on a miss
 * build() links both sources into the same object, and store() then saves the result.
 */
#include "engine/gfx/gl/GlProgram.h"

#include <string>

#include "engine/gfx/gl/GlError.h"
#include "engine/gfx/gl/GlProgramCache.h"

namespace vx {

namespace {

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw GlError(std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log);
    }
    return shader;
}

}  // namespace

void floatAttribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, const GlProgramCache* cache) {
    program_ = glCreateProgram();
    if (!cache) {
        build(vertexSource, fragmentSource, false);
        return;
    }
    const std::string key = cache->keyFor(vertexSource, fragmentSource);
    if (cache->load(program_, key)) return;
    build(vertexSource, fragmentSource, cache->enabled());
    cache->store(program_, key);
}

void GlProgram::build(const char* vertexSource, const char* fragmentSource, bool retrievable) {
    GLuint vs = 0, fs = 0;
    try {
        vs = compile(GL_VERTEX_SHADER, vertexSource);
        fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The constructor is still running, so a throw skips the destructor and the program has to
        // be deleted here. vs is still 0 if the vertex shader failed, and glDeleteShader ignores
        // 0.
        glDeleteShader(vs);
        glDeleteProgram(program_);
        throw;
    }
    // The hint only counts at the next link, so it has to come before glLinkProgram.
    if (retrievable) glProgramParameteri(program_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only flagged for deletion; they go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        glDeleteProgram(program_);
        throw GlError(std::string("shader link: ") + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(program_); }

}  // namespace vx
