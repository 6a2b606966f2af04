#pragma once

#include "ui/framework/AnimatedView.h"
#include "ui/framework/LerpView.h"

namespace TarnwickGames::PellamCore {

/// A ready-made view without handlers, for blockers and widgets that need no controller.
template <class Base>
class Standalone : public Base {
protected:
    void AddHandlers() override {}
    void RemoveHandlers() override {}
};

/// Instant.
class StandaloneEmptyView final : public Standalone<EmptyView<>> {};
/// Through the animator's triggers "Open" and "Close", idle in "Idle".
class StandaloneAnimatedView final : public Standalone<AnimatedView<>> {};
/// A linear fade over 0.5 s.
class StandaloneFadedView final : public Standalone<FadedView<>> {};
/// A linear scale over 0.5 s.
class StandaloneScaledView final : public Standalone<ScaledView<>> {};
/// A fade along a curve over 0.5 s.
class StandaloneCurveFadeView final : public Standalone<CurveFadeView<>> {};
/// A scale along a curve over 0.5 s.
class StandaloneCurveScaleView final : public Standalone<CurveScaleView<>> {};

} // namespace TarnwickGames::PellamCore
