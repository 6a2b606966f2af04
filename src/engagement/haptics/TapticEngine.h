/*
 * Supplies the iOS feedback kinds that the vibrator's configuration maps to, with inline calls
 * that do nothing, so the iOS branch runs without a native library.
 */
#pragma once

#include "engine/base/Names.h"

#include <cstdint>

/// The iOS haptics. Their native calls are empty in this build.
namespace TarnwickGames::VibrationModule::iOS {

// Values count up from 0 (Soft) to 5 (Heavy), and the name list must keep this order.
// VibratorConfig parses these names from VibrationType's, so renaming one here breaks that match.
enum class ImpactFeedback : std::int32_t { Soft, Selection, Light, Medium, Rigid, Heavy };
constexpr auto NamesOf(ImpactFeedback) {
    return Engine::SequentialNames<ImpactFeedback>("Soft", "Selection", "Light", "Medium", "Rigid", "Heavy");
}

enum class NotificationFeedback : std::int32_t { Warning, Error, Success };
constexpr auto NamesOf(NotificationFeedback) {
    return Engine::SequentialNames<NotificationFeedback>("Warning", "Error", "Success");
}

namespace TapticEngine {

constexpr bool CanVibrate = false;

inline void NotificationFeedbackErrorInternal() {}
inline void NotificationFeedbackSuccessInternal() {}
inline void NotificationFeedbackWarningInternal() {}
inline void ImpactFeedbackLightInternal() {}
inline void ImpactFeedbackMediumInternal() {}
inline void ImpactFeedbackHeavyInternal() {}
inline void ImpactFeedbackSoftInternal() {}
inline void ImpactFeedbackRigidInternal() {}
inline void SelectionFeedbackInternal() {}

inline void Impact(ImpactFeedback) {}
inline void Notify(NotificationFeedback) {}

} // namespace TapticEngine
} // namespace TarnwickGames::VibrationModule::iOS
