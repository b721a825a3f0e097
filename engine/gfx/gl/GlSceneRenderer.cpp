/*
 * Turns a scene's draw list into instanced GL draws. draw() sets the frame-wide state and uploads
 * the instance matrices, then walks the items in list order: meshFor() yields an up-to-date vertex
 * array, useProgram() and useMaterial() run when the material changes, and pointInstances() aims
 * the instance attributes at the item's matrices. prepare() takes the same program and material
 * path with a built-in triangle, so the driver meets that state early. Both call setFrameState()
 * first, which marks the per-frame uniforms stale, and restoreState() after drawing. Meshes and
 * textures are uploaded along the way, so the GL context must be current.
 */
#include "engine/gfx/gl/GlSceneRenderer.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace vx {

namespace {

constexpr GLuint kInstanceLocation = 4;  // a mat4 takes locations 4 to 7

// The shader bodies carry no #version line because GLSL wants it ahead of other code;
// withVersion() adds it. Locations 0 to 3 are filled by pointVertices(), the columns of model by
// pointInstanceColumns().
const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 colour;
layout(location = 4) in mat4 model;
uniform mat4 viewProjection;
uniform vec2 uvScale;
uniform vec2 uvOffset;
out vec3 worldPosition;
out vec3 worldNormal;
out vec2 fragUv;
out vec4 fragColour;
void main() {
    vec4 p = model * vec4(position, 1.0);
    worldPosition = p.xyz;
    // The inverse transpose keeps normals upright under non-uniform scale.
    worldNormal = mat3(transpose(inverse(model))) * normal;
    fragUv = uv * uvScale + uvOffset;
    fragColour = colour;
    gl_Position = viewProjection * p;
})";

// Light directions point the way the light travels, hence the minus in the dot product. A back
// face has its normal flipped so that it is lit from the side it is seen from. fogFactor() is the
// share of the surface colour that stays: with linear fog from 10 to 30, a distance of 20 gives
// (30 - 20) / 20 = 0.5, an even mix with the fog colour.
const char* kLitFragment = R"(
in vec3 worldPosition;
in vec3 worldNormal;
in vec2 fragUv;
in vec4 fragColour;
uniform sampler2D mainTex;
uniform vec4 color;
uniform vec3 ambient;
uniform int lightCount;
uniform vec3 lightDirection[4];
uniform vec3 lightColour[4];
uniform vec3 cameraPosition;
uniform int fogMode;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 fogColour;
uniform vec3 fogParams;  // density, start, end
out vec4 outColour;
float fogFactor(float d) {
    if (fogMode == 1) return clamp((fogParams.z - d) / max(fogParams.z - fogParams.y, 1e-4), 0.0, 1.0);
    if (fogMode == 2) return clamp(exp(-fogParams.x * d), 0.0, 1.0);
    if (fogMode == 3) return clamp(exp(-(fogParams.x * d) * (fogParams.x * d)), 0.0, 1.0);
    return 1.0;
}
void main() {
    vec4 base = texture(mainTex, fragUv) * color * fragColour;
    vec3 n = normalize(worldNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = ambient;
    for (int i = 0; i < lightCount; ++i) light += lightColour[i] * max(dot(n, -lightDirection[i]), 0.0);
    vec3 rgb = base.rgb * light;
    rgb = mix(fogColour, rgb, fogFactor(distance(worldPosition, cameraPosition)));
    outColour = vec4(rgb, base.a);
})";

const char* kUnlitFragment = R"(
in vec2 fragUv;
in vec4 fragColour;
uniform sampler2D mainTex;
uniform vec4 color;
uniform vec4 tint;
out vec4 outColour;
void main() {
    outColour = texture(mainTex, fragUv) * color * tint * fragColour;
})";

const char* kSkyFragment = R"(
in vec2 fragUv;
in vec4 fragColour;
uniform sampler2D mainTex;
uniform sampler2D texture2;
uniform float blend;
uniform vec4 color;
out vec4 outColour;
void main() {
    outColour = mix(texture(mainTex, fragUv), texture(texture2, fragUv), blend) * color * fragColour;
})";

std::string withVersion(const char* body) { return std::string("#version 330 core\n") + body; }

void setColour(GLint location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

// These numbers are the ones fogFactor() compares with in the lit shader, so the two must change
// together.
int fogModeOf(const FogSettings& s) {
    if (!s.fog) return 0;
    switch (s.fogMode) {
        case FogMode::Linear: return 1;
        case FogMode::Exponential: return 2;
        case FogMode::ExponentialSquared: return 3;
    }
    return 0;
}

}  // namespace

// A program and the locations of its uniforms (-1 where it has none).
struct GlSceneRenderer::Program {
    // One constructor serves every fragment shader: GL ignores a uniform set at location -1, so
    // setFrameUniforms() and useMaterial() can set everything without asking which program they
    // were given.
    Program(const char* fragment, const GlProgramCache* cache)
        : program(withVersion(kVertexShader).c_str(), withVersion(fragment).c_str(), cache),
          viewProjection(program.uniform("viewProjection")),
          uvScale(program.uniform("uvScale")),
          uvOffset(program.uniform("uvOffset")),
          mainTex(program.uniform("mainTex")),
          texture2(program.uniform("texture2")),
          blend(program.uniform("blend")),
          color(program.uniform("color")),
          tint(program.uniform("tint")),
          ambient(program.uniform("ambient")),
          lightCount(program.uniform("lightCount")),
          lightDirection(program.uniform("lightDirection")),
          lightColour(program.uniform("lightColour")),
          cameraPosition(program.uniform("cameraPosition")),
          fogMode(program.uniform("fogMode")),
          fogColour(program.uniform("fogColour")),
          fogParams(program.uniform("fogParams")) {}
    // Must stay declared before the locations: members are initialised in declaration order, and
    // the lookups need the built program.
    GlProgram program;
    GLint viewProjection, uvScale, uvOffset, mainTex, texture2, blend, color, tint;
    GLint ambient, lightCount, lightDirection, lightColour, cameraPosition, fogMode, fogColour, fogParams;
};

GlSceneRenderer::GlSceneRenderer(GlTextureCache& textures, const GlProgramCache* programs)
    : textures_(textures), programCache_(programs) {
    glGenBuffers(1, &instanceBuffer_);
    white_ = createWhitePixelTexture();
    // Each program is compiled at its first use, and the first draw with it pays for the
    // driver's build of it (with llvmpipe also the start of its compiler): both are paid
    // between frames rather than before the first frame or in the first one showing a scene.
    for (ShaderKind kind : {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::SkyBlend, ShaderKind::Transparent,
                            ShaderKind::TransparentUnlit})
        prepareLater(Material(kind));
}

// The context must still be current. The warm-up names are 0 if prepare() never ran, which the
// glDelete calls ignore. Textures obtained from textures_ belong to that cache and are left alone.
GlSceneRenderer::~GlSceneRenderer() {
    for (auto& [mesh, entry] : meshes_) {
        glDeleteVertexArrays(1, &entry.vao);
        glDeleteBuffers(1, &entry.vertexBuffer);
        glDeleteBuffers(1, &entry.indexBuffer);
    }
    glDeleteVertexArrays(1, &warmVao_);
    glDeleteBuffers(1, &warmVertices_);
    glDeleteBuffers(1, &warmInstance_);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &instanceBuffer_);
}

RenderStats GlSceneRenderer::draw(const SceneDrawList& list, int width, int height) {
    RenderStats stats;
    if (!list.hasCamera) return stats;
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the depth mask, so both are reset first; a leftover clip
    // rectangle or a disabled mask would let old colour or depth survive into this frame.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, list.clearColor.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setFrameState();
    uploadInstances(list);

    const Material* current = nullptr;
    const Program* program = nullptr;
    for (const DrawItem& item : list.items) {
        MeshEntry& mesh = meshFor(item.mesh);
        // An item naming a submesh past the mesh's last one is skipped and not counted in the
        // stats.
        if (item.subMesh >= static_cast<int>(mesh.subMeshes.size())) continue;
        // Materials are compared by address, so neighbouring items that share one skip the switch;
        // the order of the list decides how often that helps.
        if (item.material.get() != current) {
            current = item.material.get();
            program = &useProgram(current->shader, list);
            useMaterial(*program, *current);
        }
        glBindVertexArray(mesh.vao);
        pointInstances(item.firstInstance);
        auto [offset, count] = mesh.subMeshes[static_cast<size_t>(item.subMesh)];
        // With an index buffer in the vertex array, the pointer argument is really a byte offset
        // into that buffer.
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset),
                                static_cast<GLsizei>(item.instanceCount));
        stats.drawCalls += 1;
        stats.instances += static_cast<int>(item.instanceCount);
        // For example, 36 indices drawn for 10 instances count as 12 * 10 = 120 triangles.
        stats.triangles += static_cast<int64_t>(count / 3) * item.instanceCount;
    }
    restoreState();
    sweepMeshes();
    return stats;
}

void GlSceneRenderer::setFrameState() {
    glEnable(GL_DEPTH_TEST);
    // Equal depth must pass: sky fragments clamped to the far plane land at 1.0, the same as the
    // default cleared depth, and GL_LESS would reject them.
    glDepthFunc(GL_LEQUAL);
    // Our meshes face the side they wind clockwise on (the world is left-handed).
    glFrontFace(GL_CW);
    // Alpha has its own factors so that blending over an opaque target keeps it opaque: source
    // alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA for both would give 0.25 + 0.5
    // = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Makes useProgram() set the frame uniforms again at each program's next use. Without it a
    // frame would keep the last camera and lights, or the empty scene's values left by prepare().
    std::fill(std::begin(programReady_), std::end(programReady_), false);
}

// Goes through the same useProgram() and useMaterial() calls as draw(), since the driver's build
// depends on the state they set. The viewport is changed too, so the caller has to bind its own
// target and viewport afterwards.
void GlSceneRenderer::prepare(const Material& material) {
    if (warmVao_ == 0) makeWarmTriangle();
    warmTarget_.bind(1, 1);
    glViewport(0, 0, 1, 1);
    setFrameState();
    // useProgram() wants a scene for its frame uniforms; an empty one will do, as the pixel drawn
    // is not shown.
    static const SceneDrawList kNoScene;
    useMaterial(useProgram(material.shader, kNoScene), material);
    glBindVertexArray(warmVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 3, 1);
    restoreState();
}

// Handles one material per call to spread the cost over frames. The entry is removed only after
// prepare() returns, so it stays at the front of the queue if that throws.
void GlSceneRenderer::prepareWaiting() {
    if (waiting_.empty()) return;
    prepare(waiting_.front());
    waiting_.pop_front();
}

// The layout of every mesh's vertex array, with a triangle over the whole target and one
// instance matrix (identity).
void GlSceneRenderer::makeWarmTriangle() {
    // In clip space the corners (-1, -1), (-1, 3) and (3, -1) enclose the whole -1 to 1 square.
    // They run clockwise, which setFrameState() makes the front side, so back-face culling keeps
    // the triangle.
    const Vertex triangle[3] = {{-1, -1, 0.5f, 0, 0, -1, 0, 0, 1, 1, 1, 1},
                                {-1, 3, 0.5f, 0, 0, -1, 0, 2, 1, 1, 1, 1},
                                {3, -1, 0.5f, 0, 0, -1, 2, 0, 1, 1, 1, 1}};
    const Mat4 identity = Mat4::identity();
    glGenVertexArrays(1, &warmVao_);
    glGenBuffers(1, &warmVertices_);
    glGenBuffers(1, &warmInstance_);
    glBindVertexArray(warmVao_);
    glBindBuffer(GL_ARRAY_BUFFER, warmVertices_);
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    pointVertices();
    glBindBuffer(GL_ARRAY_BUFFER, warmInstance_);
    glBufferData(GL_ARRAY_BUFFER, sizeof identity, identity.m, GL_STATIC_DRAW);
    enableInstanceColumns();
    // Set once and kept by this vertex array, whereas mesh arrays are pointed anew for each draw.
    pointInstanceColumns(0);
    glBindVertexArray(0);
}

// The vertex array is unbound first so that later buffer or attribute calls cannot alter a mesh's
// array. The depth and blend functions stay as setFrameState() left them.
void GlSceneRenderer::restoreState() {
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_CLAMP);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    glActiveTexture(GL_TEXTURE0);
}

void GlSceneRenderer::uploadInstances(const SceneDrawList& list) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = list.instanceMatrices.size() * sizeof(Mat4);
    // Growth at least doubles, so a slowly growing scene seldom changes the size: with room for 10
    // matrices (640 bytes), a need for 11 (704 bytes) raises it to 1280. The capacity never
    // shrinks.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Orphaning the store lets the driver keep drawing last frame's matrices meanwhile.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.instanceMatrices.data());
}

// OpenGL 3.3 has no base-instance draw call, so the attribute pointers are moved instead:
// firstInstance 3 starts at byte 3 * 64 = 192. The item's vertex array must already be bound, as
// it records the pointers.
void GlSceneRenderer::pointInstances(uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    pointInstanceColumns(static_cast<size_t>(firstInstance) * sizeof(Mat4));
}

// Expects the target vertex array and its vertex buffer to be bound. The locations must match the
// inputs of kVertexShader, and the offsets follow Vertex, so a change to one needs the others
// changed.
void GlSceneRenderer::pointVertices() {
    floatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, px));
    floatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, nx));
    floatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, u));
    floatAttribute(3, 4, sizeof(Vertex), offsetof(Vertex, r));
}

// A divisor of 1 advances the matrix once per instance rather than once per vertex.
void GlSceneRenderer::enableInstanceColumns() {
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kInstanceLocation + column);
        glVertexAttribDivisor(kInstanceLocation + column, 1);
    }
}

// A mat4 attribute is fed as four vec4 columns, 16 bytes apart: with base 192, column 2 is read
// from byte 224. The pointers refer to the buffer bound to GL_ARRAY_BUFFER at the time of the
// call.
void GlSceneRenderer::pointInstanceColumns(size_t base) {
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(kInstanceLocation + column, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(base + column * 4 * sizeof(float)));
    }
}

// Transparent kinds share the programs of their opaque counterparts; the blending that sets them
// apart comes from useMaterial(). kFragments is indexed by ProgramKind and must keep its order.
const GlSceneRenderer::Program& GlSceneRenderer::useProgram(ShaderKind kind, const SceneDrawList& list) {
    ProgramKind k = kind == ShaderKind::SkyBlend ? kSky : (kind == ShaderKind::Lit || kind == ShaderKind::Transparent ? kLit : kUnlit);
    static const char* const kFragments[kProgramCount] = {kLitFragment, kUnlitFragment, kSkyFragment};
    if (!programs_[k]) programs_[k] = std::make_unique<Program>(kFragments[k], programCache_);
    const Program& p = *programs_[k];
    p.program.use();
    // Uniform values live in the program object, so once per frame for each program used is
    // enough. It has to follow use(), because glUniform writes to the current program.
    if (!programReady_[k]) {
        setFrameUniforms(p, list);
        programReady_[k] = true;
    }
    return p;
}

void GlSceneRenderer::setFrameUniforms(const Program& p, const SceneDrawList& list) {
    const Mat4 viewProjection = list.projection * list.view;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform1i(p.mainTex, 0);
    glUniform1i(p.texture2, 1);
    glUniform3f(p.ambient, list.ambientLight.r, list.ambientLight.g, list.ambientLight.b);
    // Lights beyond kMaxLights are dropped. The arrays are sent whole with unused slots zero, and
    // lightCount stops the shader's loop before those.
    const int count = std::min(static_cast<int>(list.lights.size()), SceneDrawList::kMaxLights);
    float directions[3 * SceneDrawList::kMaxLights] = {};
    float colours[3 * SceneDrawList::kMaxLights] = {};
    for (int i = 0; i < count; ++i) {
        const DrawLight& l = list.lights[static_cast<size_t>(i)];
        directions[3 * i] = l.direction.x;
        directions[3 * i + 1] = l.direction.y;
        directions[3 * i + 2] = l.direction.z;
        colours[3 * i] = l.color.r;
        colours[3 * i + 1] = l.color.g;
        colours[3 * i + 2] = l.color.b;
    }
    glUniform1i(p.lightCount, count);
    glUniform3fv(p.lightDirection, SceneDrawList::kMaxLights, directions);
    glUniform3fv(p.lightColour, SceneDrawList::kMaxLights, colours);
    glUniform3f(p.cameraPosition, list.cameraPosition.x, list.cameraPosition.y, list.cameraPosition.z);
    glUniform1i(p.fogMode, fogModeOf(list.fog));
    glUniform3f(p.fogColour, list.fog.fogColor.r, list.fog.fogColor.g, list.fog.fogColor.b);
    glUniform3f(p.fogParams, list.fog.fogDensity, list.fog.fogStartDistance, list.fog.fogEndDistance);
}

// White is neutral in the shaders' multiplications, so a material whose texture is missing or has
// no width shows its plain colours.
GLuint GlSceneRenderer::textureOrWhite(const TexturePtr& texture) {
    return texture && texture->width() > 0 ? textures_.get(texture) : white_;
}

void GlSceneRenderer::useMaterial(const Program& p, const Material& m) {
    glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
    setColour(p.tint, m.getColor("_TintColor"));
    glUniform2f(p.uvScale, m.mainTextureScale.x, m.mainTextureScale.y);
    glUniform2f(p.uvOffset, m.mainTextureOffset.x, m.mainTextureOffset.y);
    glUniform1f(p.blend, m.getFloat("_Blend"));
    // Resolve (and upload) both before binding: an upload binds on whichever unit is active.
    const GLuint main = textureOrWhite(m.mainTexture());
    // Only the sky program samples unit 1; for other kinds the white texture replaces whatever was
    // bound there.
    const GLuint second = m.shader == ShaderKind::SkyBlend ? textureOrWhite(m.getTexture("_Texture2")) : white_;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, second);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, main);

    const RenderQueue queue = m.renderQueue();
    // The sky sits behind everything: never clipped by the far plane, never hiding anything.
    if (queue == RenderQueue::Background) glEnable(GL_DEPTH_CLAMP);
    else glDisable(GL_DEPTH_CLAMP);
    // Only opaque geometry writes depth. Transparent surfaces are still tested against it, but do
    // not hide what is drawn after them.
    glDepthMask(queue == RenderQueue::Geometry ? GL_TRUE : GL_FALSE);
    if (queue == RenderQueue::Transparent) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    if (m.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(m.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

// Finds or creates the GL copy of a mesh and refreshes it when stale. The map is keyed by address,
// and the weak owner tells whether that address still means the same mesh without keeping it
// alive.
GlSceneRenderer::MeshEntry& GlSceneRenderer::meshFor(const std::shared_ptr<const Mesh>& mesh) {
    MeshEntry& entry = meshes_[mesh.get()];
    if (entry.owner.lock() != mesh) {
        // New, or a dead mesh's address reused by another one.
        if (entry.vao == 0) {
            glGenVertexArrays(1, &entry.vao);
            glGenBuffers(1, &entry.vertexBuffer);
            glGenBuffers(1, &entry.indexBuffer);
        }
        entry.owner = mesh;
        // Zero stands for nothing uploaded yet, so the comparison below triggers an upload for a
        // mesh whose version is not 0.
        entry.version = 0;
    }
    if (entry.version != mesh->version()) upload(*mesh, entry);
    return entry;
}

void GlSceneRenderer::upload(const Mesh& mesh, MeshEntry& entry) {
    const size_t n = mesh.vertices().size();
    // An attribute array counts only if it has one entry per vertex: 3 normals for 4 vertices are
    // ignored as a whole, and each vertex gets the up vector instead.
    const bool hasNormals = mesh.normals().size() == n;
    const bool hasUv = mesh.uv().size() == n;
    const bool hasColours = mesh.colors().size() == n;
    vertices_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vec3 p = mesh.vertices()[i];
        Vec3 nrm = hasNormals ? mesh.normals()[i] : Vec3::up();
        Vec2 uv = hasUv ? mesh.uv()[i] : Vec2{};
        Color c = hasColours ? mesh.colors()[i] : Color::white();
        vertices_[i] = {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
    }
    indices_.clear();
    entry.subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.triangles(s);
        // The count is rounded down to whole triangles, but all indices are stored, so offsets
        // follow the full size: after a first submesh of 7 indices, drawn as 6, the second starts
        // at byte 28.
        entry.subMeshes.emplace_back(indices_.size() * sizeof(uint32_t), static_cast<GLsizei>(tris.size() - tris.size() % 3));
        // An index past the last vertex becomes 0, so that the draw does not fetch beyond the
        // vertex buffer: with 4 vertices, 9 turns into 0.
        for (uint32_t index : tris) indices_.push_back(index < n ? index : 0);
    }

    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vertex)), vertices_.data(), GL_DYNAMIC_DRAW);
    pointVertices();
    // This binding is recorded in the vertex array, so it must happen while entry.vao is bound and
    // stay until that is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    enableInstanceColumns();
    glBindVertexArray(0);
    entry.version = mesh.version();
}

// Runs after the items are drawn. Meshes in the list are held by its shared pointers, so only
// entries of meshes that died elsewhere go.
void GlSceneRenderer::sweepMeshes() {
    std::erase_if(meshes_, [](auto& item) {
        const MeshEntry& e = item.second;
        if (!e.owner.expired()) return false;
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vertexBuffer);
        glDeleteBuffers(1, &e.indexBuffer);
        return true;
    });
}

}  // namespace vx
