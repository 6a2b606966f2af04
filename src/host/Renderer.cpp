/*
 * Renders a frame's DrawList with OpenGL ES in a fixed order: views by depth, then the quads, then
 * the result in framebuffer 0. Each view first fills the one shared shadow map, then clears, and
 * draws sky and meshes into the screen buffers or into a texture. The sample count chosen at
 * construction decides the rest of the path: several samples are resolved through a second buffer,
 * while a single one goes through an edge-smoothing pass. GL state is shared by all the passes, so
 * each sets what it depends on and mostly puts back what it changed.
 */
#include "host/Renderer.h"

#include "host/Shaders.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Host {
namespace {

/// GL takes an offset into the bound buffer where it asks for a pointer.
const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr)
}

using Engine::Mat4;
using Engine::Vec3;
using Engine::Vec4;

/// How far from the camera shadows reach.
constexpr float ShadowDistance = 45;

Vec3 Rgb(const Engine::Color& color) {
    return {color.r, color.g, color.b};
}

// Undoes the display gamma with a power of 2.2, so that light is added and multiplied in linear
// terms: 0.5 becomes about 0.22. The mesh shaders get their light colours this way, while the sky
// gets plain Rgb values.
Vec3 Linear(const Engine::Color& color) {
    return glm::pow(Rgb(color), Vec3(2.2f));
}

// Turns a share of the target (x, y, width, height) into whole pixels. It rounds the edges rather
// than the width, so neighbours meet without a gap: on 101 pixels, the halves become 0 to 51 and
// 51 to 101. Clamping both edges cuts off what lies outside, which may leave a width or height of
// zero.
glm::ivec4 PixelsOf(const Vec4& share, glm::ivec2 size) {
    const auto x = static_cast<int>(std::lround(share.x * static_cast<float>(size.x)));
    const auto y = static_cast<int>(std::lround(share.y * static_cast<float>(size.y)));
    const auto right = static_cast<int>(std::lround((share.x + share.z) * static_cast<float>(size.x)));
    const auto top = static_cast<int>(std::lround((share.y + share.w) * static_cast<float>(size.y)));
    const int left = std::clamp(x, 0, size.x);
    const int bottom = std::clamp(y, 0, size.y);
    return {left, bottom, std::clamp(right, 0, size.x) - left, std::clamp(top, 0, size.y) - bottom};
}

/// The planes of a clip-space box, to leave out what lies wholly outside it.
class Frustum {
public:
    explicit Frustum(const Mat4& clip) {
        // glm stores columns, so the transpose makes the rows reachable by index. A point is
        // inside when each clip coordinate lies between -w and w, and each of those six conditions
        // is the last row plus or minus one other row.
        const Mat4 rows = glm::transpose(clip);
        for (int axis = 0; axis < 3; ++axis) {
            _planes[axis * 2] = rows[3] + rows[axis];
            _planes[axis * 2 + 1] = rows[3] - rows[axis];
        }
        for (Vec4& plane : _planes) {
            // With a normal of length one, the dot product in Touches is a distance in world units
            // and can be compared with a radius.
            plane /= glm::length(Vec3(plane));
        }
    }

    /// Whether any of the sphere may lie inside.
    bool Touches(const Vec3& centre, float radius) const {
        // The planes face inwards, so a sphere is out once its centre lies more than a radius
        // behind one of them. Near a corner a sphere may pass although it is outside; that only
        // costs a needless draw.
        return std::ranges::all_of(
            _planes, [&](const Vec4& plane) { return glm::dot(Vec3(plane), centre) + plane.w >= -radius; });
    }

private:
    Vec4 _planes[6];
};

/// The sphere round a mesh's vertices, where its pose puts it.
struct Bounds {
    Vec3 centre;
    float radius;
};

// The radius grows by the longest of the three axes, so that the sphere still holds a mesh
// stretched unevenly: with scales 1, 2 and 3, a radius of 0.5 becomes 1.5.
Bounds WorldBounds(const Engine::DrawMesh& mesh, const GpuMesh& gpu) {
    const float scale = std::max(
        {glm::length(Vec3(mesh.world[0])), glm::length(Vec3(mesh.world[1])), glm::length(Vec3(mesh.world[2]))});
    return {Vec3(mesh.world * Vec4(gpu.centre, 1)), gpu.radius * scale};
}

/// Mesa's renderers that run on the processor, where each sample costs as much as a pixel.
bool IsSoftware() {
    // glGetString gives null when it fails, as without a current context, and a string_view must
    // not be built from null. An empty name counts as hardware.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    return renderer.find("llvmpipe") != std::string_view::npos || renderer.find("softpipe") != std::string_view::npos;
}

} // namespace

// The check runs before any member is built, because the sources of the lit programs already
// depend on its answer.
Renderer::Renderer() : Renderer(IsSoftware()) {}

Renderer::Renderer(bool software)
    : _lit(Shaders::MeshSource(false, software).c_str(), Shaders::LitSource(false, software).c_str()),
      _litTextured(Shaders::MeshSource(true, software).c_str(), Shaders::LitSource(true, software).c_str()),
      _depth(Shaders::Depth, Shaders::Empty),
      _sky(Shaders::FullScreen, Shaders::Sky),
      _quad(Shaders::Quad, Shaders::QuadColor),
      _smooth(Shaders::FullScreen, Shaders::SmoothEdges) {
    glGenVertexArrays(1, &_emptyArray);
    // The driver's limit is read first and then cut to four or replaced by zero. Zero is more than
    // a count: ResizeScreen and Draw take it as the sign for the path with a texture and a
    // smoothing pass.
    glGetIntegerv(GL_MAX_SAMPLES, &_samples);
    // On the processor four samples cost nearly what four pixels do: there one sample is taken, and the edges are
    // smoothed afterwards from the picture. Each texel of the shadow map costs there too, and three quarters of the
    // width leave the shadows as they look with the whole.
    _samples = software ? 0 : std::min(_samples, 4);
    if (software) {
        // 2048 becomes 1536. This has to come before the texture is allocated, and later code
        // reads _shadowSize for its viewport and texel size, so the field must match the real map.
        _shadowSize = _shadowSize * 3 / 4;
    }

    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    _shadowSize = std::min(_shadowSize, static_cast<int>(largest));
    glGenTextures(1, &_shadowMap);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, _shadowSize, _shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With a compare mode, sampling gives the result of a depth test instead of the depth itself.
    // Together with the linear filters, neighbouring results can be blended, which softens the
    // edge of a shadow.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowMap, 0);
    // The shadow framebuffer has depth alone, so colour output and reading are switched off for
    // it.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &_quadArray);
    glBindVertexArray(_quadArray);
    glGenBuffers(1, &_quadVertices);
    glGenBuffers(1, &_quadIndices);
    // Each glVertexAttribPointer below takes the array buffer bound at that moment, so the vertex
    // buffer must be bound before them. The index buffer's binding is kept in the vertex array
    // itself, which is why DrawQuads does not bind it again.
    glBindBuffer(GL_ARRAY_BUFFER, _quadVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndices);
    constexpr GLsizei Stride = sizeof(Engine::UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, Stride, BufferOffset(offsetof(Engine::UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, Stride, BufferOffset(offsetof(Engine::UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, Stride, BufferOffset(offsetof(Engine::UiVertex, color)));
    glBindVertexArray(0);

    // Bound for quads that have no texture. One pixel is the whole mipmap chain of a texture this
    // size, so it is complete without any filter being set.
    const std::uint32_t white = 0xFFFFFFFF;
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
}

// The context must still be current here. Names that were never created are zero, which the delete
// calls ignore, so both sample paths share this list.
Renderer::~Renderer() {
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_quadVertices);
    glDeleteBuffers(1, &_quadIndices);
    glDeleteVertexArrays(1, &_quadArray);
    glDeleteFramebuffers(1, &_shadowFramebuffer);
    glDeleteTextures(1, &_shadowMap);
    glDeleteFramebuffers(1, &_screenFramebuffer);
    glDeleteRenderbuffers(1, &_screenColor);
    glDeleteTextures(1, &_screenTexture);
    glDeleteRenderbuffers(1, &_screenDepth);
    glDeleteFramebuffers(1, &_resolveFramebuffer);
    glDeleteRenderbuffers(1, &_resolveColor);
    glDeleteVertexArrays(1, &_emptyArray);
}

// Rebuilds the buffers that depend on the window's size, and only when it changes. The stored size
// starts at zero and Draw turns away empty sizes, so the first call always builds them.
void Renderer::ResizeScreen(glm::ivec2 size) {
    if (size == _screenSize) {
        return;
    }
    _screenSize = size;
    glDeleteFramebuffers(1, &_screenFramebuffer);
    glDeleteRenderbuffers(1, &_screenColor);
    glDeleteTextures(1, &_screenTexture);
    glDeleteRenderbuffers(1, &_screenDepth);
    glDeleteFramebuffers(1, &_resolveFramebuffer);
    glDeleteRenderbuffers(1, &_resolveColor);
    // Only one of the two paths below creates these again. A stale name left here could later be
    // given by GL to another object, which the next resize or the destructor would then delete.
    _screenColor = _screenTexture = _resolveFramebuffer = _resolveColor = 0;
    glGenRenderbuffers(1, &_screenDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _screenDepth);
    // Zero samples ask for ordinary storage, so this call serves both paths. Depth and colour must
    // have the same sample count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &_screenFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _screenFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _screenDepth);
    if (_samples > 0) {
        glGenRenderbuffers(1, &_screenColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _screenColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _screenColor);
        glGenRenderbuffers(1, &_resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glGenFramebuffers(1, &_resolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveColor);
        return;
    }
    // One sample a pixel, in a texture that the smoothing pass reads.
    glGenTextures(1, &_screenTexture);
    glBindTexture(GL_TEXTURE_2D, _screenTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _screenTexture, 0);
}

// Draws the whole frame. An empty size ends it before anything is touched, including the Sweep at
// the end.
void Renderer::Draw(const Engine::DrawList& list, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    ResizeScreen(size);
    glBindFramebuffer(GL_FRAMEBUFFER, _screenFramebuffer);
    glViewport(0, 0, size.x, size.y);
    // A clear obeys the scissor box and the write masks, so these are reset first; otherwise
    // leftover state could keep part of the old picture.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(list.background.r, list.background.g, list.background.b, 1);
    // This stays the depth for the clears in DrawView and DrawShadows as well, which do not set
    // their own.
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::vector<const Engine::DrawView*> views;
    views.reserve(list.views.size());
    for (const Engine::DrawView& view : list.views) {
        views.push_back(&view);
    }
    // Views are sorted through pointers, lowest depth first, so that later ones draw over earlier
    // ones. The sort is stable: views of equal depth keep the order of the list.
    std::ranges::stable_sort(views, {}, [](const Engine::DrawView* view) { return view->depth; });
    for (const Engine::DrawView* view : views) {
        if (!view->target) {
            DrawView(*view, {_screenFramebuffer, size, false});
        } else if (const GpuTexture* texture = _resources.FindTarget(view->target)) {
            // A view whose target is not found is left out, rather than drawn to the screen by
            // mistake.
            DrawView(*view, {texture->framebuffer, texture->size, true});
        }
    }

    if (_samples > 0) {
        // Samples resolve only between buffers of one format, which the window's need not have.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _screenFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
        // A resolve cannot scale, so both rectangles must be the same. It covers colour only, as
        // the quads drawn next use no depth.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // The interface lies on whole pixels and its glyphs carry their own coverage, so it is drawn over the
        // resolved scene, one sample a pixel, rather than blended into every sample.
        glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
        DrawQuads(list.quads, size);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        // With one sample, the smoothed scene and the interface go straight into the window's framebuffer.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        SmoothEdges(size);
        DrawQuads(list.quads, size);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Comes after the frame's last lookup, since the passes above hold pointers that _resources
    // handed out.
    _resources.Sweep();
}

// Writes to whichever framebuffer is bound, which must not be the one that holds _screenTexture,
// as that is read here. It covers every pixel, so the target needs no clear.
void Renderer::SmoothEdges(glm::ivec2 size) {
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _smooth.Use();
    _smooth.Set("uScene", 0);
    // The step from one pixel to the next in texture coordinates: 0.00125 across a width of 800.
    _smooth.Set("uTexel", Engine::Vec2(1.f / static_cast<float>(size.x), 1.f / static_cast<float>(size.y)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _screenTexture);
    // This array has no attributes enabled, so the vertex shader has only the vertex number to
    // tell the three corners apart.
    glBindVertexArray(_emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Depth writes are turned back on because a later depth clear would otherwise do nothing.
    glDepthMask(GL_TRUE);
}

void Renderer::DrawView(const Engine::DrawView& view, const Target& target) {
    const glm::ivec4 pixels = PixelsOf(view.viewport, target.size);
    if (pixels.z <= 0 || pixels.w <= 0) {
        return;
    }
    // A texture's first row is its top, so the picture is drawn upside down into it.
    const Mat4 projection = target.flipped ? glm::scale(Mat4(1), Vec3(1, -1, 1)) * view.projection : view.projection;
    // Must come before the target is bound: the shadow pass binds its own framebuffer and
    // viewport, and both are set anew below.
    const auto lightMatrix = DrawShadows(view, projection);

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    // The viewport has to be turned over along with the projection. In a texture 100 high, a view
    // at the bottom with height 25 starts at row 75.
    const int y = target.flipped ? target.size.y - pixels.y - pixels.w : pixels.y;
    glViewport(pixels.x, y, pixels.z, pixels.w);
    // The viewport does not limit glClear, the scissor does. Without it, a view on part of the
    // target would wipe the others' pixels.
    glScissor(pixels.x, y, pixels.z, pixels.w);
    glEnable(GL_SCISSOR_TEST);
    GLbitfield clear = 0;
    if (view.clear) {
        glClearColor(view.clear->r, view.clear->g, view.clear->b, view.clear->a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepth) {
        glDepthMask(GL_TRUE);
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) {
        glClear(clear);
    }
    const Mat4 viewProjection = projection * view.view;
    // Where the depth holds this view's meshes alone, the sky fills only what they leave free, after them.
    const bool skyBehind = view.sky && view.clearDepth;
    // Where the view keeps earlier depth, a sky tested against it would have gaps, so it is
    // painted first over the whole viewport and leaves the depth alone.
    if (view.sky && !skyBehind) {
        DrawSky(view, viewProjection, false);
    }
    DrawMeshes(view, viewProjection, target.flipped, lightMatrix, skyBehind);
    glDisable(GL_SCISSOR_TEST);
}

// Fits a box around what the camera sees within ShadowDistance, as seen from the sun, and draws
// the casters' depth into it. There is one map, overwritten for each view that has shadows, so the
// view's meshes must be drawn before the next call.
std::optional<Mat4> Renderer::DrawShadows(const Engine::DrawView& view, const Mat4& projection) {
    if (!view.light.shadows ||
        std::ranges::none_of(view.meshes, [](const Engine::DrawMesh& mesh) { return mesh.castsShadow; })) {
        return std::nullopt;
    }
    // A sphere round the part of the view's frustum that shadows reach.
    const Mat4 inverse = glm::inverse(projection * view.view);
    const Vec4 reach = projection * Vec4(0, 0, ShadowDistance, 1);
    // The clip depth that lies ShadowDistance ahead of the camera. A view that ends sooner gives a
    // value above 1, which the clamp brings back to its own far plane.
    const float farDepth = std::clamp(reach.z / reach.w, -1.f, 1.f);
    Vec3 corners[8];
    Vec3 centre(0);
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: 5, binary 101, is right, bottom and far. The result has
        // to be divided by w to be a position.
        const Vec4 point = inverse * Vec4(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? farDepth : -1.f, 1);
        corners[i] = Vec3(point) / point.w;
        centre += corners[i] / 8.f;
    }
    float radius = 0;
    for (const Vec3& corner : corners) {
        radius = std::max(radius, glm::length(corner - centre));
    }
    // A radius of 12.1 becomes 12.25.
    radius = std::ceil(radius * 4) / 4; // steps, so that the map does not swim as the camera turns

    const Vec3 direction = Engine::Normalized(view.light.direction);
    // A usable direction has length 1 after normalising. Anything this short gives no side to look
    // from, so the view goes without shadows.
    if (glm::length(direction) < 0.5f) {
        return std::nullopt;
    }
    // lookAt needs an up vector that is not parallel to the view direction, so a sun almost
    // straight above or below uses another axis.
    const Vec3 up = std::abs(direction.y) > 0.99f ? Engine::Axis::Forward : Engine::Axis::Up;
    // Looking from the world's origin, not from the sphere, keeps this matrix the same while the
    // sun stands still. That holds the texel grid below fixed to the world.
    const Mat4 lightView = glm::lookAt(Vec3(0), direction, up);
    Vec3 middle = Vec3(lightView * Vec4(centre, 1));
    // The width of one shadow texel in world units. The centre is moved to a whole number of them,
    // so that shadow edges do not shimmer as the camera moves: with radius 16 and 2048 texels one
    // is 0.015625, and 0.05 becomes 0.046875.
    const float texel = 2 * radius / static_cast<float>(_shadowSize);
    middle.x = std::floor(middle.x / texel) * texel;
    middle.y = std::floor(middle.y / texel) * texel;
    const float behind = 150; // casters between the sun and the sphere
    // The box is the sphere's square seen from the sun, lengthened on the near side only. Casters
    // outside the camera's view can then still throw shadows into it.
    Mat4 lightMatrix = glm::ortho(middle.x - radius, middle.x + radius, middle.y - radius, middle.y + radius,
                                  middle.z - radius - behind, middle.z + radius) *
                       lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glViewport(0, 0, _shadowSize, _shadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Of a closed mesh, the faces towards the sun are the nearest to it: the others would only be hidden.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the sun, more on steep faces, so that a lit
    // surface does not shadow itself through rounding.
    glPolygonOffset(1.5f, 3);
    _depth.Use();
    // What lies outside the map's box casts no shadow into the view.
    const Frustum box(lightMatrix);
    for (const Engine::DrawMesh& mesh : view.meshes) {
        // Transparent meshes cast nothing, even when marked as casters. If all are skipped, the
        // map stays cleared and the matrix is still returned, which gives a view without shadows.
        if (!mesh.castsShadow || !mesh.mesh || mesh.transparent || (mesh.layerMask & view.cullingMask) == 0) {
            continue;
        }
        const GpuMesh* gpu = _resources.Find(mesh.mesh);
        if (!gpu) {
            continue;
        }
        if (const Bounds bounds = WorldBounds(mesh, *gpu); box.Touches(bounds.centre, bounds.radius)) {
            // Meshes are wound clockwise, and a world matrix with a negative determinant mirrors
            // them. Without the switch, culling would remove the wrong side.
            glFrontFace(glm::determinant(glm::mat3(mesh.world)) < 0 ? GL_CCW : GL_CW);
            _depth.Set("uToMap", lightMatrix * mesh.world);
            glBindVertexArray(gpu->vertexArray);
            glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    // A uniform belongs to its program, so both get the values. They are set here because the
    // texel size depends on this view's radius; DrawMeshes sets the rest. The offset is one and a
    // half texels in world units.
    for (GlProgram* lit : {&_lit, &_litTextured}) {
        lit->Use();
        lit->Set("uShadowTexel", 1.f / static_cast<float>(_shadowSize));
        lit->Set("uNormalOffset", texel * 1.5f);
    }
    return lightMatrix;
}

// Leaves the depth mask, the depth test, culling and the current program changed, which the caller
// has to allow for.
void Renderer::DrawSky(const Engine::DrawView& view, const Mat4& viewProjection, bool behindMeshes) {
    if (behindMeshes) {
        glEnable(GL_DEPTH_TEST); // it lies on the far plane, where nothing has been drawn
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // The sky never writes depth, so it cannot hide meshes drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _sky.Use();
    _sky.Set("uInverseViewProjection", glm::inverse(viewProjection));
    _sky.Set("uCamera", view.position);
    _sky.Set("uTop", Rgb(view.skyTop));
    _sky.Set("uHorizon", Rgb(view.skyHorizon));
    _sky.Set("uLightDirection", Engine::Normalized(view.light.direction));
    // The intensity is capped at 1 here, while DrawMeshes uses it in full: at 1.5 the meshes get
    // brighter and the sky's light colour does not.
    _sky.Set("uLightColor", Rgb(view.light.color) * std::min(view.light.intensity, 1.f));
    glBindVertexArray(_emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void Renderer::DrawMeshes(const Engine::DrawView& view, const Mat4& viewProjection, bool flipped,
                          const std::optional<Mat4>& lightMatrix, bool skyBetween) {
    // Both programs get the view's values up front, since the choice between them is made mesh by
    // mesh.
    for (GlProgram* lit : {&_lit, &_litTextured}) {
        lit->Use();
        lit->Set("uViewProjection", viewProjection);
        lit->Set("uCamera", view.position);
        lit->Set("uLightDirection", Engine::Normalized(view.light.direction));
        lit->Set("uLightColor", Linear(view.light.color) * view.light.intensity);
        lit->Set("uAmbient", Linear(view.light.ambient));
        lit->Set("uHorizonLinear", Linear(view.skyHorizon));
        lit->Set("uShadows", lightMatrix ? 1 : 0);
        // Without shadows the matrix is only a filler, and uShadows is 0.
        lit->Set("uLightMatrix", lightMatrix.value_or(Mat4(1)));
        lit->Set("uFogStart", 40.f);
        lit->Set("uFogRange", 400.f);
        lit->Set("uTexture", 0);
        lit->Set("uShadowMap", 1);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    // Unit 0 must be the active one from here on: the draw step below binds mesh textures without
    // choosing a unit, and would otherwise replace the shadow map on unit 1.
    glActiveTexture(GL_TEXTURE0);

    struct Item {
        const Engine::DrawMesh* mesh;
        const GpuMesh* gpu;
        float distance;
    };
    std::vector<Item> opaque;
    std::vector<Item> transparent;
    const Frustum frustum(viewProjection);
    for (const Engine::DrawMesh& mesh : view.meshes) {
        if (!mesh.mesh || (mesh.layerMask & view.cullingMask) == 0) {
            continue;
        }
        const GpuMesh* gpu = _resources.Find(mesh.mesh);
        if (!gpu) {
            continue;
        }
        // A mesh wholly outside the view would still have each of its vertices worked out.
        if (const Bounds bounds = WorldBounds(mesh, *gpu); frustum.Touches(bounds.centre, bounds.radius)) {
            // The distance to the centre of the bounding sphere stands for the whole mesh in both
            // sorts.
            const float distance = glm::length(bounds.centre - view.position);
            (mesh.transparent ? transparent : opaque).push_back({&mesh, gpu, distance});
        }
    }
    // Near to far, so that the depth test rejects what is hidden before it is lit, as it is on a phone's GPU.
    std::ranges::stable_sort(opaque, {}, &Item::distance);
    // Far to near, because blending puts each mesh over what is already there. Equal distances
    // keep the order of the list.
    std::ranges::stable_sort(transparent, std::greater{}, &Item::distance);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Remembers which program is in use, to save switches. It starts empty so that the first mesh
    // always calls Use.
    GlProgram* current = nullptr;
    const auto draw = [&](const Item& item) {
        const Engine::DrawMesh& mesh = *item.mesh;
        const glm::mat3 linear(mesh.world);
        // Meshes are wound clockwise; a mirroring pose or an upside-down target turns that round.
        const bool mirrored = (glm::determinant(linear) < 0) != flipped;
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        // A mesh whose texture is not found is still drawn, in its tint alone. DrawQuads differs:
        // it leaves such quads out.
        const GpuTexture* texture = mesh.texture ? _resources.Find(mesh.texture) : nullptr;
        GlProgram& lit = texture ? _litTextured : _lit;
        if (&lit != current) {
            lit.Use();
            current = &lit;
        }
        lit.Set("uWorld", mesh.world);
        // The inverse transpose keeps normals at right angles to the surface when a mesh is
        // stretched unevenly. A scale of 2 along x halves the normal's x part instead of doubling
        // it.
        lit.Set("uNormalMatrix", glm::transpose(glm::inverse(linear)));
        lit.Set("uTint", Vec4(mesh.tint.r, mesh.tint.g, mesh.tint.b, mesh.tint.a));
        lit.Set("uUnlit", mesh.unlit ? 1 : 0);
        if (texture) {
            glBindTexture(GL_TEXTURE_2D, texture->texture);
        }
        glBindVertexArray(item.gpu->vertexArray);
        glDrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    };
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    std::ranges::for_each(opaque, draw);
    if (skyBetween) {
        DrawSky(view, viewProjection, true);
        // DrawSky has put its own program in use. Without the reset, the next mesh could take its
        // program for the current one, skip Use and draw with the sky's.
        current = nullptr;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
    }
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target ends up with the right coverage. Half-opaque
    // over an empty pixel gives alpha 0.5; the colour factors would give 0.25. This matters for
    // views drawn into textures.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent meshes are tested against the opaque ones but write no depth, so they do not cut
    // each other out.
    glDepthMask(GL_FALSE);
    std::ranges::for_each(transparent, draw);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

// Gathers the visible quads into one vertex and one index buffer, then draws them in list order,
// which is the order they are painted in.
void Renderer::DrawQuads(const std::vector<Engine::DrawQuad>& all, glm::ivec2 size) {
    // A quad without opacity at any corner leaves every pixel as it is, yet costs a blend over its area: screens keep
    // transparent full-screen images to catch touches.
    std::vector<const Engine::DrawQuad*> quads;
    quads.reserve(all.size());
    for (const Engine::DrawQuad& quad : all) {
        if (std::ranges::any_of(quad.corners, [](const Engine::UiVertex& corner) { return corner.color.a > 0; })) {
            quads.push_back(&quad);
        }
    }
    if (quads.empty()) {
        return;
    }
    std::vector<Engine::UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    vertices.reserve(quads.size() * 4);
    indices.reserve(quads.size() * 6);
    for (const Engine::DrawQuad* quad : quads) {
        // Each quad adds four vertices and six indices. The third starts at vertex 8 and gives the
        // triangles 8, 9, 10 and 8, 10, 11, so the corners must run round the edge.
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), quad->corners.begin(), quad->corners.end());
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    glBindVertexArray(_quadArray);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Engine::UiVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    // Goes to _quadIndices, whose binding came with _quadArray. Without that array bound, it would
    // fill some other buffer or fail.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);

    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    _quad.Use();
    _quad.Set("uScreen", Engine::Vec2(size));
    _quad.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);

    // Quads that share a texture and a clip go in one call.
    for (std::size_t start = 0; start < quads.size();) {
        // Only neighbours are joined, because gathering quads from further on would change what
        // lies over what. Textures A, A, B, A under one clip take three calls.
        std::size_t end = start + 1;
        while (end < quads.size() && quads[end]->texture == quads[start]->texture &&
               quads[end]->clip == quads[start]->clip) {
            ++end;
        }
        const Engine::DrawQuad& quad = *quads[start];
        const GpuTexture* texture = quad.texture ? _resources.Find(quad.texture) : nullptr;
        // Passes quads that have no texture and those whose texture was found.
        if (!quad.texture || texture) {
            // The edges are clamped to the screen, not the size: an unbounded clip starts far left and is wide.
            const Vec4& clip = quad.clip;
            // The clip is x, y, width and height in pixels. Its edges are rounded outwards, so
            // partly covered pixels are kept: 10.4 to 20.2 becomes 10 to 21.
            const auto left = static_cast<GLint>(std::floor(std::clamp(clip.x, 0.f, static_cast<float>(size.x))));
            const auto bottom = static_cast<GLint>(std::floor(std::clamp(clip.y, 0.f, static_cast<float>(size.y))));
            const auto right =
                static_cast<GLint>(std::ceil(std::clamp(clip.x + clip.z, 0.f, static_cast<float>(size.x))));
            const auto top =
                static_cast<GLint>(std::ceil(std::clamp(clip.y + clip.w, 0.f, static_cast<float>(size.y))));
            // A clip that is empty or wholly off the screen has no area left after clamping. Its
            // run is skipped, and glScissor never gets a negative size.
            if (right > left && top > bottom) {
                glScissor(left, bottom, right - left, top - bottom);
                _quad.Set("uMode", texture ? (texture->coverage ? 2 : 1) : 0);
                glBindTexture(GL_TEXTURE_2D, texture ? texture->texture : _white);
                // The offset is in bytes, with six indices of four bytes for each quad: a run that
                // starts at quad 3 begins at byte 72.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                               BufferOffset(start * 6 * sizeof(std::uint32_t)));
            }
        }
        start = end;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Reads framebuffer 0, so it belongs after Draw and before the window presents the frame, when the
// back buffer's content may be lost.
std::vector<std::uint8_t> Renderer::ReadPixels(glm::ivec2 size) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
        pixels[alpha] = 255; // the window's alpha means nothing
    }
    // GL hands over the bottom row first, so rows are swapped in pairs from the outside in. With a
    // height of 5, rows 0 and 4 and rows 1 and 3 change places and the middle one stays.
    for (int y = 0; y < size.y / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * row));
    }
    return pixels;
}

} // namespace Host
