#pragma once

#include "engine/render/Meshes.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Draws a mesh at its object's pose: a primitive, a mesh asset, or one set by code, in that order of precedence
/// from last to first.
class MeshRenderer final : public Component {
public:
    void Describe(Fields& fields) override;

    /// What it draws, or null for nothing.
    std::shared_ptr<const Mesh> GetMesh() const;
    /// Wins over the primitive and the asset. Null goes back to them.
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }
    PrimitiveType Primitive() const { return _primitive; }
    void SetPrimitive(PrimitiveType primitive) {
        _primitive = primitive;
        _model = nullptr;
        _mesh = nullptr;
    }

    /// Multiplies the vertex colours. Below full alpha it is drawn see-through.
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    bool CastsShadow() const { return _castsShadow; }
    void SetCastsShadow(bool casts) { _castsShadow = casts; }
    /// Drawn in its own colours, without light or shadow.
    bool Unlit() const { return _unlit; }
    void SetUnlit(bool unlit) { _unlit = unlit; }
    const std::shared_ptr<const Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<const Texture> texture) { _texture = std::move(texture); }

    /// How it is drawn this frame.
    DrawMesh ToDraw() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PrimitiveType _primitive = PrimitiveType::Cube;
    std::shared_ptr<MeshAsset> _model;
    std::shared_ptr<const Mesh> _mesh;
    std::shared_ptr<const Texture> _texture;
    Color _color;
    bool _castsShadow = true;
    bool _unlit = false;
};

} // namespace Engine
