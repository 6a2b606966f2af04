#pragma once

#include "host/GlProgram.h"
#include "host/GpuResources.h"

#include <memory>
#include <vector>

namespace Host {

/// Draws a frame's DrawList: each view lit by its sun with shadows, over its sky, and then the quads over all.
/// The scene is drawn smoothed with several samples a pixel, and the result lands in the window's framebuffer.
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
    struct Target {
        GLuint framebuffer;
        glm::ivec2 size;
        bool flipped; ///< A texture, whose rows run from the top down as those of loaded pictures do.
    };

    void ResizeScreen(glm::ivec2 size);
    void DrawView(const Engine::DrawView& view, const Target& target);
    /// Fills the shadow map for the view; returns the matrix from the world into it, or null without shadows.
    std::optional<Engine::Mat4> DrawShadows(const Engine::DrawView& view, const Engine::Mat4& projection);
    void DrawSky(const Engine::DrawView& view, const Engine::Mat4& viewProjection);
    void DrawMeshes(const Engine::DrawView& view, const Engine::Mat4& viewProjection, bool flipped,
                    const std::optional<Engine::Mat4>& lightMatrix);
    void DrawQuads(const std::vector<Engine::DrawQuad>& quads, glm::ivec2 size);

    GlProgram _lit;
    GlProgram _depth;
    GlProgram _sky;
    GlProgram _quad;
    GpuResources _resources;

    GLuint _emptyArray = 0;
    GLuint _screenFramebuffer = 0;
    GLuint _screenColor = 0;
    GLuint _screenDepth = 0;
    GLuint _resolveFramebuffer = 0; ///< One sample a pixel, of the same format, for the window to copy from.
    GLuint _resolveColor = 0;
    glm::ivec2 _screenSize{0};
    GLint _samples = 0;

    GLuint _shadowFramebuffer = 0;
    GLuint _shadowMap = 0;
    int _shadowSize = 2048;

    GLuint _quadArray = 0;
    GLuint _quadVertices = 0;
    GLuint _quadIndices = 0;
    GLuint _white = 0;
};

} // namespace Host
