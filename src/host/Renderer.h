#pragma once

#include "host/GlProgram.h"
#include "host/GpuResources.h"

#include <memory>
#include <vector>

namespace Host {

/// Draws a frame's DrawList: each view lit by its sun with shadows, over its sky, and then the quads over all.
/// The scene is drawn smoothed with several samples a pixel, or on a renderer that runs on the processor with one and
/// its edges smoothed from the picture; the result lands in the window's framebuffer.
class Renderer {
public:
    /// Needs a current OpenGL ES 3 context. Throws when the shaders cannot be built.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Draw(const Engine::DrawList& list, glm::ivec2 size);
    /// The window's framebuffer as RGBA rows from the top down.
    std::vector<std::uint8_t> ReadPixels(glm::ivec2 size) const;

private:
    /// With `software` for a renderer that runs on the processor.
    explicit Renderer(bool software);
    struct Target {
        GLuint framebuffer;
        glm::ivec2 size;
        bool flipped; ///< A texture, whose rows run from the top down as those of loaded pictures do.
    };

    void ResizeScreen(glm::ivec2 size);
    void DrawView(const Engine::DrawView& view, const Target& target);
    /// Fills the shadow map for the view; returns the matrix from the world into it, or null without shadows.
    std::optional<Engine::Mat4> DrawShadows(const Engine::DrawView& view, const Engine::Mat4& projection);
    /// Behind the meshes, it is drawn after the opaque ones, only where they left the far depth.
    void DrawSky(const Engine::DrawView& view, const Engine::Mat4& viewProjection, bool behindMeshes);
    /// With `skyBetween`, the sky is drawn between the opaque meshes and the transparent ones.
    void DrawMeshes(const Engine::DrawView& view, const Engine::Mat4& viewProjection, bool flipped,
                    const std::optional<Engine::Mat4>& lightMatrix, bool skyBetween);
    void DrawQuads(const std::vector<Engine::DrawQuad>& quads, glm::ivec2 size);
    /// Copies the scene of one sample a pixel into the resolve buffer, blending across the edges it finds.
    void SmoothEdges(glm::ivec2 size);

    GlProgram _lit;
    GlProgram _litTextured;
    GlProgram _depth;
    GlProgram _sky;
    GlProgram _quad;
    GlProgram _smooth;
    GpuResources _resources;

    GLuint _emptyArray = 0;
    GLuint _screenFramebuffer = 0;
    GLuint _screenColor = 0;   ///< With several samples.
    GLuint _screenTexture = 0; ///< With one.
    GLuint _screenDepth = 0;
    GLuint _resolveFramebuffer = 0; ///< With several samples: one a pixel, of the same format, for the window to copy.
    GLuint _resolveColor = 0;
    glm::ivec2 _screenSize{0};
    GLint _samples = 0; ///< None on a renderer that runs on the processor.

    GLuint _shadowFramebuffer = 0;
    GLuint _shadowMap = 0;
    int _shadowSize = 2048;

    GLuint _quadArray = 0;
    GLuint _quadVertices = 0;
    GLuint _quadIndices = 0;
    GLuint _white = 0;
};

} // namespace Host
