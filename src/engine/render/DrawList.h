#pragma once

#include "engine/base/Math.h"
#include "engine/render/Texture.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

/// Triangles in memory, with a colour for each vertex. The host keeps a copy for drawing for as long as it lives.
struct Mesh : Receiver {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;          ///< One for each position.
    std::vector<Color> colors;          ///< Empty, or one for each position.
    std::vector<Vec2> uvs;              ///< Empty, or one for each position.
    std::vector<std::uint32_t> indices; ///< Three for each triangle, wound clockwise as seen from outside.
    /// Raise it after changing anything above, so that the host renews its copy.
    std::uint32_t version = 0;
};

/// One mesh of the world, in the pose it has this frame.
struct DrawMesh {
    std::shared_ptr<const Mesh> mesh;
    Mat4 world{1};
    Color tint;                             ///< Multiplies the vertex colours.
    std::shared_ptr<const Texture> texture; ///< Null for none.
    bool castsShadow = true;
    bool unlit = false;          ///< Drawn in its own colours, without light or shadow.
    bool transparent = false;    ///< Drawn after the opaque ones, farthest first, without depth writes.
    std::uint32_t layerMask = 1; ///< The bit of its object's layer.
};

/// The sun of a view.
struct DrawLight {
    Vec3 direction = Normalized(Vec3(0.3f, -1, 0.5f)); ///< The way the light travels.
    Color color;
    float intensity = 1;
    Color ambient{0.45f, 0.5f, 0.6f, 1};
    bool shadows = true;
};

/// What one camera sees: drawn in the order of `depth`, each over the one before.
struct DrawView {
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 position;
    /// The part of the target it covers, from the bottom left, as shares of its width and height.
    Vec4 viewport{0, 0, 1, 1};
    float depth = 0;
    std::optional<Color> clear; ///< Null keeps what earlier views drew.
    bool clearDepth = true;     ///< False also keeps their depth, so that it draws among what they drew.
    bool sky = true;            ///< A gradient from `skyHorizon` to `skyTop` behind everything.
    Color skyTop{0.36f, 0.62f, 0.95f, 1};
    Color skyHorizon{0.85f, 0.93f, 1, 1};
    std::uint32_t cullingMask = ~0u;
    std::shared_ptr<Texture> target; ///< Null for the screen; otherwise a texture without pixels that it draws into.
    DrawLight light;
    std::vector<DrawMesh> meshes;
};

/// A corner of a quad of the user interface: a point of the screen in pixels from the bottom left.
struct UiVertex {
    Vec2 position;
    Vec2 uv; ///< v = 0 is the bottom row of the texture: the last of its rows of pixels.
    Color color;
};

/// A textured quad over everything, in the order of the list. Canvases give their images and glyphs this way.
struct DrawQuad {
    /// Bottom left, bottom right, top right, top left.
    std::array<UiVertex, 4> corners;
    /// Null draws the vertex colours alone. An Alpha texture gives coverage, as glyphs do.
    std::shared_ptr<const Texture> texture;
    /// Pixels outside it are not drawn: x, y of the bottom left, then width and height.
    Vec4 clip{-1e9f, -1e9f, 2e9f, 2e9f};
};

/// Everything that a frame shows, filled anew at every frame, and read by the host once the frame is over.
struct DrawList {
    static DrawList& Current();

    /// Empties the lists and keeps their memory, that of each view's meshes too.
    void Clear() {
        for (DrawView& view : views) {
            view.meshes.clear();
            _spareMeshes.push_back(std::move(view.meshes));
        }
        views.clear();
        quads.clear();
    }

    /// Adds a view, with the memory of the meshes of a view of an earlier frame.
    DrawView& AddView(DrawView view) {
        if (!_spareMeshes.empty()) {
            view.meshes = std::move(_spareMeshes.back());
            view.meshes.clear();
            _spareMeshes.pop_back();
        }
        return views.emplace_back(std::move(view));
    }

    Color background{0, 0, 0, 1};
    std::vector<DrawView> views;
    std::vector<DrawQuad> quads;

private:
    std::vector<std::vector<DrawMesh>> _spareMeshes;
};

} // namespace Engine
