#pragma once
// A linked vertex + fragment shader program. Build failures throw GlError with the driver's log.
#include <epoxy/gl.h>

#include <cstddef>

namespace vx {

class GlProgramCache;

// Feeds the program's input at index with size floats a vertex, read from the bound array
// buffer at offset within each stride bytes.
void floatAttribute(GLuint index, GLint size, GLsizei stride, size_t offset);

class GlProgram {
public:
    // With a cache, a binary stored by an earlier run stands in for building the sources, and a
    // program built from them is stored for the next.
    GlProgram(const char* vertexSource, const char* fragmentSource, const GlProgramCache* cache = nullptr);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(program_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    void build(const char* vertexSource, const char* fragmentSource, bool retrievable);

    GLuint program_ = 0;
};

}  // namespace vx
