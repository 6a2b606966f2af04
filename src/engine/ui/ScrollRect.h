#pragma once

#include "engine/base/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

/// What happens when the content is pulled past its edges: nothing stops it, it springs back, or it stops there.
enum class MovementType { Unrestricted, Elastic, Clamped };
constexpr auto NamesOf(MovementType) {
    return SequentialNames<MovementType>("Unrestricted", "Elastic", "Clamped");
}

/// Lets a finger drag its content within its viewport, which is its own element unless set, with inertia after the
/// finger lifts and a spring back from the edges.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    void Describe(Fields& fields) override;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    RectTransform* Viewport() const;
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool horizontal) { _horizontal = horizontal; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool vertical) { _vertical = vertical; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    /// Seconds, roughly, that the spring back takes.
    float Elasticity() const { return _elasticity; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool inertia) { _inertia = inertia; }
    /// The share of the velocity kept after one second.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    /// In canvas units a second.
    Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Vec2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = Vec2(0); }
    bool Dragging() const { return _dragging; }

    /// 0 shows the content's left or bottom edge, 1 its right or top edge.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float position);

    /// Raised with the normalised position whenever the content moves.
    Event<Vec2>& OnValueChanged() { return _onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void LateUpdate() override;

    /// The content's rectangle and the viewport's, both in the viewport's units.
    std::pair<Rect, Rect> Bounds() const;
    /// How far the content must move to lie within the viewport's bounds along the allowed axes.
    Vec2 Overshoot(Vec2 contentShift) const;
    void MoveContent(Vec2 position);

private:
    Vec2 PointerInViewport(Vec2 screen) const;

    Handle<RectTransform> _content;
    Handle<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1;
    Vec2 _velocity{0};
    bool _dragging = false;
    Vec2 _pointerStart{0};
    Vec2 _contentStart{0};
    Vec2 _previousPosition{0};
    Vec2 _lastNormalized{-1};
    Event<Vec2> _onValueChanged;
};

} // namespace Engine
