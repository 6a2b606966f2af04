#pragma once

#include "engine/render/DrawList.h"

#include <GLES3/gl3.h>

#include <unordered_map>

namespace Host {

/// A mesh's copy on the GPU.
struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    Engine::Vec3 centre{0}; ///< Of a sphere round all its vertices, in its own space.
    float radius = 0;
};

/// A texture's copy on the GPU; one that cameras draw into also has a framebuffer.
struct GpuTexture {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    GLuint depth = 0;
    glm::ivec2 size{0};
    bool coverage = false; ///< An Alpha texture, whose red channel is the coverage.
};

/// The GPU's copies of meshes and textures, made on first use and renewed when their version changes.
/// A copy goes once nothing refers to its original any more.
class GpuResources {
public:
    GpuResources() = default;
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    /// Null for a mesh whose lists do not fit together.
    const GpuMesh* Find(const std::shared_ptr<const Engine::Mesh>& mesh);
    /// Null for a texture whose pixels do not fit its size.
    const GpuTexture* Find(const std::shared_ptr<const Engine::Texture>& texture);
    /// For a camera's target: a texture of its size with a framebuffer. Null for an empty size.
    const GpuTexture* FindTarget(const std::shared_ptr<const Engine::Texture>& texture);

    /// Lets go of the copies of originals that are gone.
    void Sweep();

private:
    template <class Original, class Copy>
    struct Entry {
        std::weak_ptr<const Original> original;
        std::uint32_t version = 0;
        bool valid = false;
        Copy copy;
    };

    static void Release(GpuMesh& mesh);
    static void Release(GpuTexture& texture);
    static bool Upload(const Engine::Mesh& mesh, GpuMesh& copy);
    static bool Upload(const Engine::Texture& texture, GpuTexture& copy, bool target);

    template <class Original, class Copy>
    Entry<Original, Copy>& Lookup(std::unordered_map<const Original*, Entry<Original, Copy>>& entries,
                                  const std::shared_ptr<const Original>& original, bool& renew);

    std::unordered_map<const Engine::Mesh*, Entry<Engine::Mesh, GpuMesh>> _meshes;
    std::unordered_map<const Engine::Texture*, Entry<Engine::Texture, GpuTexture>> _textures;
};

} // namespace Host
