#pragma once

#include "engine/base/Names.h"
#include "sdk/android/AndroidRuntime.h"

#include <optional>

namespace TarnwickGames::VibrationModule::Android {

/// The platform's predefined effects.
enum class VibrationEffectConstants : std::int32_t {
    EFFECT_CLICK = 0,
    EFFECT_DOUBLE_CLICK = 1,
    EFFECT_TICK = 2,
    EFFECT_HEAVY_CLICK = 5
};
constexpr auto NamesOf(VibrationEffectConstants) {
    using enum VibrationEffectConstants;
    return std::to_array<Engine::EnumName<VibrationEffectConstants>>({{EFFECT_CLICK, "EFFECT_CLICK"},
                                                                      {EFFECT_DOUBLE_CLICK, "EFFECT_DOUBLE_CLICK"},
                                                                      {EFFECT_TICK, "EFFECT_TICK"},
                                                                      {EFFECT_HEAVY_CLICK, "EFFECT_HEAVY_CLICK"}});
}

/// The platform's haptic feedback constants of a view. KEYBOARD_TAP is KEYBOARD_PRESS under its older name.
enum class HapticFeedbackConstants : std::int32_t {
    LONG_PRESS = 0,
    VIRTUAL_KEY = 1,
    CONTEXT_CLICK = 2,
    KEYBOARD_PRESS = 3,
    KEYBOARD_TAP = 3,
    CLOCK_TICK = 4,
    KEYBOARD_RELEASE = 7,
    VIRTUAL_KEY_RELEASE = 8,
    TEXT_HANDLE_MOVE = 9,
    GESTURE_START = 12,
    GESTURE_END = 13,
    CONFIRM = 16,
    REJECT = 17
};
constexpr auto NamesOf(HapticFeedbackConstants) {
    using enum HapticFeedbackConstants;
    return std::to_array<Engine::EnumName<HapticFeedbackConstants>>({{LONG_PRESS, "LONG_PRESS"},
                                                                     {VIRTUAL_KEY, "VIRTUAL_KEY"},
                                                                     {CONTEXT_CLICK, "CONTEXT_CLICK"},
                                                                     {KEYBOARD_PRESS, "KEYBOARD_PRESS"},
                                                                     {CLOCK_TICK, "CLOCK_TICK"},
                                                                     {KEYBOARD_RELEASE, "KEYBOARD_RELEASE"},
                                                                     {VIRTUAL_KEY_RELEASE, "VIRTUAL_KEY_RELEASE"},
                                                                     {TEXT_HANDLE_MOVE, "TEXT_HANDLE_MOVE"},
                                                                     {GESTURE_START, "GESTURE_START"},
                                                                     {GESTURE_END, "GESTURE_END"},
                                                                     {CONFIRM, "CONFIRM"},
                                                                     {REJECT, "REJECT"}});
}

/// The platform objects and facts that every vibration needs, each fetched on first use and kept for the run.
namespace CommonClasses {

/// The engine's player class on Android, whose static field "currentActivity" is the game's activity.
inline constexpr std::string_view EnginePlayerClass = "com.vantari.player.VantariPlayer";
inline constexpr std::string_view VibrationEffectClassName = "android.os.VibrationEffect";

/// The host's bridge, or null off Android.
Sdk::Android::IAndroidRuntime* Runtime();
Sdk::Android::JavaObject EngineCurrentActivity();
/// The content view's first child: the view that the game draws in.
Sdk::Android::JavaObject EnginePlayer();
Sdk::Android::JavaObject VibratorService();
/// From API level 26; asked again while it is absent.
std::optional<Sdk::Android::JavaObject> VibrationEffectClass();
int SDKVersion();
bool SupportVibrationEffect();
bool SupportPredefinedEffect();
bool SupportVibrationCompositionEffect();
bool SupportOverrideGlobalSetting();
bool HasVibrator();
bool HasAmplitudeControl();

} // namespace CommonClasses

/// Vibrations through the platform's effect class, with the older calls as the fallback.
namespace VibrationEffect {

inline constexpr int DEFAULT_AMPLITUDE = -1;

bool CanVibrate();
/// Makes an effect with the static method `function` and plays it. False below API level 26 or without a vibrator.
bool VibrateInternal(std::string_view function, const Sdk::Android::JavaArgs& args);
/// Whether the level has predefined effects (29 and above), even when the device has no vibrator.
bool VibratePredefined(VibrationEffectConstants effectID);
/// Throws std::out_of_range for an amplitude outside -1 to 255.
bool VibrateOneShot(std::int64_t milliseconds, int amplitude);
bool VibrateWaveform(const std::vector<std::int64_t>& timings, int repeat);
/// Without amplitude control the amplitudes are dropped.
bool VibrateWaveform(const std::vector<std::int64_t>& timings, const std::vector<std::int32_t>& amplitudes, int repeat);
void Cancel();

} // namespace VibrationEffect

namespace HapticFeedback {

/// On the game's view; a platform error is logged and counts as not performed.
bool Feedback(HapticFeedbackConstants key);

} // namespace HapticFeedback

/// The vibrator service's own calls, from before the effect class.
namespace LegacyVibration {

bool VibrateInternal(std::int64_t milliseconds);
bool VibrateInternal(const std::vector<std::int64_t>& pattern, int repeat);

} // namespace LegacyVibration

} // namespace TarnwickGames::VibrationModule::Android

namespace TarnwickGames::VibrationModule {

/// Primitives composed into one effect, from API level 30.
namespace VibrationEffectComposition {

enum class VibrationEffectCompositionConstants : std::int32_t {
    PRIMITIVE_CLICK = 1,
    PRIMITIVE_THUD,
    PRIMITIVE_SPIN,
    PRIMITIVE_QUICK_RISE,
    PRIMITIVE_SLOW_RISE,
    PRIMITIVE_QUICK_FALL,
    PRIMITIVE_TICK,
    PRIMITIVE_LOW_TICK
};

struct CompositeVibration {
    VibrationEffectCompositionConstants PrimitiveID = VibrationEffectCompositionConstants::PRIMITIVE_CLICK;
    std::optional<float> scale;
    /// In milliseconds; ignored without a scale.
    std::optional<std::int32_t> delay;
};

void VibrateComposite(const std::vector<CompositeVibration>& compositeVibrations);

} // namespace VibrationEffectComposition
} // namespace TarnwickGames::VibrationModule
