#pragma once

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace Engine {

/// What a camera puts behind what it draws.
enum class CameraClearFlags {
    Skybox,     ///< The sky's gradient.
    SolidColor, ///< The background colour.
    Depth,      ///< Keeps the colours of cameras drawn before it, but draws over all of them.
    Nothing,    ///< Keeps colours and depth alike.
};
constexpr auto NamesOf(CameraClearFlags) {
    return SequentialNames<CameraClearFlags>("Skybox", "SolidColor", "Depth", "Nothing");
}

/// Looks along its object's forward and draws, at the end of each frame, every enabled renderer whose layer it sees.
/// Screen points are pixels from the bottom left of the screen; viewport points are shares of the camera's rectangle.
class Camera final : public Component {
public:
    /// The enabled camera tagged "MainCamera", or else the first enabled one, or null.
    static Camera* Main();
    /// The enabled cameras in the order they were enabled.
    static std::vector<Camera*> AllCameras();

    void Describe(Fields& fields) override;

    /// The vertical angle of view, in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance) { _near = distance; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance) { _far = distance; }
    /// Cameras are drawn from the lowest depth up, each over the one before.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    /// The part of the screen it draws to, as shares from the bottom left: x, y, width and height.
    const Vec4& Rect() const { return _rect; }
    void SetRect(const Vec4& rect) { _rect = rect; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    /// The sky's gradient, from the horizon up, which also tints the distance.
    const Color& SkyTop() const { return _skyTop; }
    void SetSkyTop(const Color& color) { _skyTop = color; }
    const Color& SkyHorizon() const { return _skyHorizon; }
    void SetSkyHorizon(const Color& color) { _skyHorizon = color; }
    const Color& BackgroundColor() const { return _background; }
    void SetBackgroundColor(const Color& color) { _background = color; }
    /// One bit for each layer that it draws.
    std::uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
    /// Null draws to the screen. Otherwise a texture without pixels, whose size it takes.
    const std::shared_ptr<Texture>& TargetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<Texture> texture) { _target = std::move(texture); }

    /// Its rectangle on the screen or target, in pixels from the bottom left: x, y, width and height.
    Vec4 PixelRect() const;
    /// Width over height of its rectangle.
    float Aspect() const;
    /// From the world to the camera's own space, in which it looks along +Z with +Y up.
    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix() const;

    /// From the near plane through the point, away from the camera.
    Ray ScreenPointToRay(const Vec2& point) const;
    Ray ViewportPointToRay(const Vec2& point) const;
    /// Pixels from the bottom left, and in z the distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& point) const;
    Vec3 WorldToViewportPoint(const Vec3& point) const;
    /// The point that lies `point.z` in front of the camera, where the screen point is.
    Vec3 ScreenToWorldPoint(const Vec3& point) const;
    Vec3 ViewportToWorldPoint(const Vec3& point) const;

    /// What it sees this frame, meshes aside.
    DrawView ToView() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 TargetSize() const;
    Vec2 ScreenToViewport(const Vec2& point) const;

    float _fieldOfView = 60;
    float _near = 0.3f;
    float _far = 1000;
    float _depth = 0;
    Vec4 _rect{0, 0, 1, 1};
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    Color _background{0.19f, 0.3f, 0.47f, 1};
    Color _skyTop{0.36f, 0.62f, 0.95f, 1};
    Color _skyHorizon{0.85f, 0.93f, 1, 1};
    std::uint32_t _cullingMask = ~0u;
    std::shared_ptr<Texture> _target;
};

} // namespace Engine
