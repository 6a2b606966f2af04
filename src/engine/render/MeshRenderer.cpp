/*
 * Enlists itself with Drawing while enabled, and on request resolves its mesh and packs it with
 * pose and look into a DrawMesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/Fields.h"
#include "engine/render/Drawing.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void MeshRenderer::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("primitive", _primitive);
    fields.Add("mesh", _model);
    fields.Add("color", _color);
    fields.Add("castsShadow", _castsShadow);
    fields.Add("unlit", _unlit);
}

std::shared_ptr<const Mesh> MeshRenderer::GetMesh() const {
    // A mesh set by code hides the asset, and an asset hides the primitive even while its own mesh
    // is still null.
    if (_mesh) {
        return _mesh;
    }
    if (_model) {
        return _model->GetMesh();
    }
    return Meshes::Primitive(_primitive);
}

DrawMesh MeshRenderer::ToDraw() const {
    // Any alpha below 1, even 0.99, marks the mesh as transparent.
    return {.mesh = GetMesh(),
            .world = Owner().WorldMatrix(),
            .tint = _color,
            .texture = _texture,
            .castsShadow = _castsShadow,
            .unlit = _unlit,
            .transparent = _color.a < 1,
            .layerMask = 1u << Owner().Layer()};
}

void MeshRenderer::OnEnable() {
    Drawing::Enlist(*this);
}

void MeshRenderer::OnDisable() {
    Drawing::Dismiss(*this);
}

} // namespace Engine
