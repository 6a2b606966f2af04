/*
 * Converts points between world, viewport and screen, and packs a camera's settings into a
 * DrawView. Screen conversions go through viewport shares, using the pixel rectangle that
 * PixelRect derives from the target's size. Matrices and rectangles are computed at each call from
 * the owner's pose and the current fields, so nothing has to be refreshed after a change.
 */
#include "engine/render/Camera.h"

#include "engine/assets/Fields.h"
#include "engine/platform/Screen.h"
#include "engine/render/Drawing.h"
#include "engine/scene/SceneObject.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Engine {

Camera* Camera::Main() {
    // Of several tagged cameras the first in the list wins.
    const auto& cameras = Drawing::Cameras();
    for (Camera* camera : cameras) {
        if (camera->Owner().Tag() == "MainCamera") {
            return camera;
        }
    }
    return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Camera*> Camera::AllCameras() {
    return Drawing::Cameras();
}

// The target texture is not among the fields; only SetTargetTexture sets it.
void Camera::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("fieldOfView", _fieldOfView);
    fields.Add("nearClipPlane", _near);
    fields.Add("farClipPlane", _far);
    fields.Add("depth", _depth);
    fields.Add("rect", _rect);
    fields.Add("clearFlags", _clearFlags);
    fields.Add("backgroundColor", _background);
    fields.Add("skyTop", _skyTop);
    fields.Add("skyHorizon", _skyHorizon);
    fields.Add("cullingMask", _cullingMask);
}

Vec2 Camera::TargetSize() const {
    if (_target) {
        return {static_cast<float>(_target->width), static_cast<float>(_target->height)};
    }
    return Screen::Instance().size;
}

Vec4 Camera::PixelRect() const {
    const Vec2 size = TargetSize();
    // On a screen of 540 by 960, the right half {0.5, 0, 0.5, 1} becomes {270, 0, 270, 960}.
    return {_rect.x * size.x, _rect.y * size.y, _rect.z * size.x, _rect.w * size.y};
}

float Camera::Aspect() const {
    const Vec4 pixels = PixelRect();
    // A rectangle without height counts as square, which avoids a division by zero.
    return pixels.w > 0 ? pixels.z / pixels.w : 1;
}

Mat4 Camera::WorldToCameraMatrix() const {
    const SceneObject& owner = Owner();
    // The owner's scale is left out, so distances in camera space stay in world units.
    return glm::inverse(Compose(owner.Position(), owner.Rotation(), Vec3(1)));
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(_fieldOfView), Aspect(), _near, _far);
}

Vec2 Camera::ScreenToViewport(const Vec2& point) const {
    const Vec4 pixels = PixelRect();
    // The lower bound keeps an empty rectangle from dividing by zero. In the right half of a 540
    // pixel wide screen, x = 405 gives (405 - 270) / 270 = 0.5.
    return {(point.x - pixels.x) / std::max(pixels.z, 1e-6f), (point.y - pixels.y) / std::max(pixels.w, 1e-6f)};
}

Ray Camera::ScreenPointToRay(const Vec2& point) const {
    return ViewportPointToRay(ScreenToViewport(point));
}

Ray Camera::ViewportPointToRay(const Vec2& point) const {
    const Vec3 nearPoint = ViewportToWorldPoint({point, _near});
    // The direction runs from the camera to the point on the near plane, so _near must not be 0.
    return {nearPoint, Normalized(nearPoint - Owner().Position())};
}

Vec3 Camera::WorldToViewportPoint(const Vec3& point) const {
    const Vec4 local = WorldToCameraMatrix() * Vec4(point, 1);
    const Vec4 clip = ProjectionMatrix() * local;
    // Keeps the division finite for points level with the camera.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // z comes from camera space, not from clip space, so it is a distance that
    // ViewportToWorldPoint takes back.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& point) const {
    const Vec3 viewport = WorldToViewportPoint(point);
    const Vec4 pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.z, pixels.y + viewport.y * pixels.w, viewport.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& point) const {
    const float halfHeight = std::tan(glm::radians(_fieldOfView) * 0.5f);
    // Undoes the projection by hand. At 60 degrees and aspect 1, halfHeight is about 0.577, so the
    // viewport point (1, 0.5) at distance 10 lies at (5.77, 0, 10) before the owner's pose is
    // applied.
    const Vec3 local{(point.x * 2 - 1) * halfHeight * Aspect() * point.z, (point.y * 2 - 1) * halfHeight * point.z,
                     point.z};
    return Owner().Position() + Owner().Rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& point) const {
    return ViewportToWorldPoint({ScreenToViewport(point), point.z});
}

DrawView Camera::ToView() const {
    DrawView view;
    view.view = WorldToCameraMatrix();
    view.projection = ProjectionMatrix();
    view.position = Owner().Position();
    view.viewport = _rect;
    view.depth = _depth;
    view.sky = _clearFlags == CameraClearFlags::Skybox;
    // For Depth and Nothing, clear stays empty and earlier colours remain. Skybox sets the
    // background colour as well as the sky.
    if (_clearFlags == CameraClearFlags::Skybox || _clearFlags == CameraClearFlags::SolidColor) {
        view.clear = _background;
    }
    view.clearDepth = _clearFlags != CameraClearFlags::Nothing;
    view.skyTop = _skyTop;
    view.skyHorizon = _skyHorizon;
    view.cullingMask = _cullingMask;
    view.target = _target;
    return view;
}

// Pairs with OnDisable, so that the list holds enabled cameras only.
void Camera::OnEnable() {
    Drawing::Enlist(*this);
}

void Camera::OnDisable() {
    Drawing::Dismiss(*this);
}

} // namespace Engine
