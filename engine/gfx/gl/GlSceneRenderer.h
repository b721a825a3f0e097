#pragma once
// Draws a SceneDrawList with OpenGL 3.3 into the bound framebuffer. Three programs serve the
// shader kinds: lit (directional lights, ambient light and fog; Lit and Transparent/Lit),
// unlit (Unlit and Transparent/Unlit, multiplied by "_TintColor") and the two-texture sky
// blend. Meshes are uploaded on first use and again whenever their version changes; every
// item is one instanced draw whose model matrices come from a per-frame instance buffer.
// Textures go through the backend's shared texture cache. Each program is compiled at its
// first use; that and the driver's first build of it for the draw state (see prepare()) are
// queued as it starts as a draw with every shader kind, for the backend to run between frames
// (prepareWaiting()), so that neither the first frame nor a later one showing a scene pays for
// it at once.
//
// Wiring into a backend: own a GlSceneRenderer next to the GlTextureCache and call
// draw(list, width, height) from Renderer::drawScene() while the frame target is bound.
#include <epoxy/gl.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/gfx/SceneDrawList.h"
#include "engine/gfx/gl/GlFrameTarget.h"
#include "engine/gfx/gl/GlProgram.h"
#include "engine/gfx/gl/GlTextureCache.h"

namespace vx {

class GlSceneRenderer {
public:
    // The context must be current; draw() and prepare() throw GlError when a shader cannot be
    // built.
    // Programs are kept in `programs` when given (see GlProgramCache).
    explicit GlSceneRenderer(GlTextureCache& textures, const GlProgramCache* programs = nullptr);
    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    // Clears colour and depth to the camera's background and draws every item (nothing
    // without a camera). Leaves depth test, culling and blending off for the GUI pass.
    // Returns what it submitted.
    RenderStats draw(const SceneDrawList& list, int width, int height);
    // Draws one triangle with material into a 1 x 1 target of the frame's formats: its textures
    // upload, and the driver builds the shader variant for its state (llvmpipe compiles one
    // per program, blend, depth and sampler state on first draw). Leaves that target bound.
    void prepare(const Material& material);
    // The same, later: queued behind the shader kinds' own, in order.
    void prepareLater(const Material& material) { waiting_.push_back(material); }
    // Prepares the first material waiting, if any.
    void prepareWaiting();

    size_t cachedMeshCount() const { return meshes_.size(); }

private:
    struct Vertex {
        float px, py, pz, nx, ny, nz, u, v, r, g, b, a;
    };
    struct MeshEntry {
        std::weak_ptr<const Mesh> owner;
        uint64_t version = 0;
        GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
        std::vector<std::pair<size_t, GLsizei>> subMeshes;  // byte offset, index count
    };
    struct Program;
    enum ProgramKind { kLit, kUnlit, kSky, kProgramCount };

    MeshEntry& meshFor(const std::shared_ptr<const Mesh>& mesh);
    void upload(const Mesh& mesh, MeshEntry& entry);
    void uploadInstances(const SceneDrawList& list);
    void pointInstances(uint32_t firstInstance);
    static void pointVertices();
    static void enableInstanceColumns();
    static void pointInstanceColumns(size_t base);
    const Program& useProgram(ShaderKind kind, const SceneDrawList& list);
    void useMaterial(const Program& program, const Material& material);
    void setFrameUniforms(const Program& program, const SceneDrawList& list);
    void setFrameState();
    void makeWarmTriangle();
    GLuint textureOrWhite(const TexturePtr& texture);
    void sweepMeshes();
    void restoreState();

    GlTextureCache& textures_;
    const GlProgramCache* programCache_;
    std::unique_ptr<Program> programs_[kProgramCount];
    bool programReady_[kProgramCount] = {};
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint white_ = 0;
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::deque<Material> waiting_;  // see prepareLater
    GlFrameTarget warmTarget_;
    GLuint warmVao_ = 0, warmVertices_ = 0, warmInstance_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace vx
