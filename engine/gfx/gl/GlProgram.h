#pragma once
// A linked vertex + fragment shader program. Build failures throw GlError with the driver's log.
#include <epoxy/gl.h>

#include <cstddef>

namespace vx {

// Feeds the program's input at index with size floats a vertex, read from the bound array
// buffer at offset within each stride bytes.
void floatAttribute(GLuint index, GLint size, GLsizei stride, size_t offset);

class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(program_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace vx
