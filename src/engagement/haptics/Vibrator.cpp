/*
 * Plays a haptic by type or by preset on whichever platform the game runs. Vibrate and
 * VibratePreset first check the enabled switch, then branch on the platform: iOS goes to the
 * taptic calls, Android to the Android functions, and anything else just logs. The configuration's
 * tables translate types and presets into platform effects, and a fresh configuration's defaults
 * serve while none is loaded. On Android a preset becomes a timed sequence whose entries go back
 * through Vibrate, so each follows the same chain of fallbacks as a single haptic.
 */
#include "engagement/haptics/Vibrator.h"

#include "core/managers/RoutineManager.h"
#include "engine/runtime/Time.h"

namespace TarnwickGames::VibrationModule {

using Android::HapticFeedbackConstants;
using Android::VibrationEffectConstants;

namespace {

/// The configuration, or the defaults of a fresh one while the asset is missing: a haptic needs no start.
std::shared_ptr<const VibratorConfig> Settings() {
    if (auto config = Vibrator::Config()) {
        return config;
    }
    // Built once per run, so repeated calls without an asset share one default configuration.
    struct Defaults {
        std::shared_ptr<const VibratorConfig> config = std::make_shared<VibratorConfig>();
    };
    return Engine::PerRun<Defaults>().config;
}

} // namespace

void VibrationSequence::Describe(Engine::Fields& fields) {
    fields.Add("VibrationType", VibrationType);
    fields.Add("Delay", Delay);
}

VibratorConfig::VibratorConfig() {
    for (const auto& [type, name] : NamesOf(VibrationType{})) {
        // Pairs the enums by spelling: VibrationType's Light finds ImpactFeedback's Light. The
        // result is dereferenced unchecked, so each name must exist in both enums, and the same
        // holds for the presets below.
        IOSImpactFeedbacks[type] = *Engine::ParseEnum<iOS::ImpactFeedback>(name);
    }
    for (const auto& [preset, name] : NamesOf(VibrationPreset{})) {
        IOSNotificationFeedbacks[preset] = *Engine::ParseEnum<iOS::NotificationFeedback>(name);
    }
    using enum VibrationType;
    // A delay is in seconds and counts from the entry before it, not from the start: the three
    // beats of Error fall at 0, 0.15 and 0.30.
    AndroidVibrationPresetFallbacks = {
        {VibrationPreset::Success, {{Light, 0}, {Heavy, 0.15f}}},
        {VibrationPreset::Warning, {{Heavy, 0}, {Light, 0.15f}}},
        {VibrationPreset::Error, {{Heavy, 0}, {Heavy, 0.15f}, {Heavy, 0.15f}}},
    };
    // Vibrate looks a type up with at, so every type needs an entry here.
    AndroidVibrationEffectFallbacks = {
        {Soft, VibrationEffectConstants::EFFECT_TICK},         {Selection, VibrationEffectConstants::EFFECT_TICK},
        {Light, VibrationEffectConstants::EFFECT_TICK},        {Medium, VibrationEffectConstants::EFFECT_CLICK},
        {Rigid, VibrationEffectConstants::EFFECT_HEAVY_CLICK}, {Heavy, VibrationEffectConstants::EFFECT_HEAVY_CLICK},
    };
    // The second step of the chain, keyed by the effect that the table above yields. An effect
    // used there must have an entry here too.
    AndroidHapticFeedbackFallbacks = {
        {VibrationEffectConstants::EFFECT_TICK, HapticFeedbackConstants::LONG_PRESS},
        {VibrationEffectConstants::EFFECT_DOUBLE_CLICK, HapticFeedbackConstants::VIRTUAL_KEY},
        {VibrationEffectConstants::EFFECT_CLICK, HapticFeedbackConstants::VIRTUAL_KEY},
        {VibrationEffectConstants::EFFECT_HEAVY_CLICK, HapticFeedbackConstants::VIRTUAL_KEY},
    };
}

void VibratorConfig::Describe(Engine::Fields& fields) {
    ModuleConfig::Describe(fields);
    fields.Add("Enabled", enabled);
    fields.Add("IOSImpactFeedbacks", IOSImpactFeedbacks);
    fields.Add("IOSNotificationFeedbacks", IOSNotificationFeedbacks);
    fields.Add("AndroidVibrationPresetFallbacks", AndroidVibrationPresetFallbacks);
    fields.Add("AndroidVibrationEffectFallbacks", AndroidVibrationEffectFallbacks);
    fields.Add("AndroidHapticFeedbackFallbacks", AndroidHapticFeedbackFallbacks);
    fields.Add("DefaultVibrationDuration", DefaultVibrationDuration);
}

void VibratorDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    AddRequiredView<bool>("CanVibrate", [] { return Vibrator::CanVibrate(); }, nullptr, Smallest + 5);
}

void VibratorDebugger::InitializeOptionalParameters() {
    int priority = 1;
    for (const auto& [type, name] : NamesOf(VibrationType{})) {
        // The init capture copies the value, since the button's callback runs long after the
        // loop's binding is gone.
        AddOptionalButton(fmt::format("Vibrate{}", name), [kind = type] { Vibrator::Vibrate(kind); }, priority++);
    }
    // Each group starts at its own round number, which keeps the groups apart in order: presets
    // take 10 to 12, effects 20 to 23 and feedbacks 30 to 41.
    priority = 10;
    for (const VibrationPreset preset : {VibrationPreset::Success, VibrationPreset::Warning, VibrationPreset::Error}) {
        AddOptionalButton(
            fmt::format("VibratePreset{}", Engine::NameOf(preset)), [preset] { Vibrator::VibratePreset(preset); },
            priority++);
    }
    priority = 20;
    using enum VibrationEffectConstants;
    for (const VibrationEffectConstants effect : {EFFECT_CLICK, EFFECT_TICK, EFFECT_HEAVY_CLICK, EFFECT_DOUBLE_CLICK}) {
        // These buttons and the feedback ones call the Android functions directly, so they bypass
        // the enabled switch and the fallback chain and test one effect alone.
        AddOptionalButton(
            std::string(Engine::NameOf(effect)), [effect] { Android::VibrationEffect::VibratePredefined(effect); },
            priority++);
    }
    priority = 30;
    using enum HapticFeedbackConstants;
    // Labels are written out because they carry a prefix and because KEYBOARD_PRESS is shown under
    // its other name.
    const std::pair<const char*, HapticFeedbackConstants> feedbacks[] = {
        {"HF_LONG_PRESS", LONG_PRESS},
        {"HF_VIRTUAL_KEY", VIRTUAL_KEY},
        {"HF_CONTEXT_CLICK", CONTEXT_CLICK},
        {"HF_KEYBOARD_TAP", KEYBOARD_PRESS},
        {"HF_CLOCK_TICK", CLOCK_TICK},
        {"HF_KEYBOARD_RELEASE", KEYBOARD_RELEASE},
        {"HF_TEXT_HANDLE_MOVE", TEXT_HANDLE_MOVE},
        {"HF_GESTURE_START", GESTURE_START},
        {"HF_GESTURE_END", GESTURE_END},
        {"HF_CONFIRM", CONFIRM},
        {"HF_REJECT", REJECT},
        {"HF_VIRTUAL_KEY_RELEASE", VIRTUAL_KEY_RELEASE},
    };
    for (const auto& [name, feedback] : feedbacks) {
        AddOptionalButton(name, [constant = feedback] { Android::HapticFeedback::Feedback(constant); }, priority++);
    }
}

bool Vibrator::Enabled() {
    auto& enabled = Instance()._enabled;
    // The first read copies the configured value; from then on the copy decides. A SetEnabled call
    // before that read means that the configuration is not asked at all.
    if (!enabled) {
        enabled = Settings()->Enabled();
    }
    return *enabled;
}

void Vibrator::SetEnabled(bool enabled) {
    Instance()._enabled = enabled;
}

bool Vibrator::CanVibrate() {
    // The platform is tested first, as HasVibrator needs the Android bridge.
    return CurrentPlatform() == Platform::Android && Android::CommonClasses::HasVibrator();
}

void Vibrator::Vibrate(VibrationType type) {
    if (!Enabled()) {
        return;
    }
    switch (CurrentPlatform()) {
    case Platform::iOS:
        iOS::TapticEngine::Impact(Settings()->IOSImpactFeedbacks.at(type));
        return;
    case Platform::Android: {
        // Holding the pointer keeps one configuration alive for all the lookups below.
        const auto config = Settings();
        const VibrationEffectConstants effect = config->AndroidVibrationEffectFallbacks.at(type);
        // Light maps to EFFECT_TICK. From level 29 the predefined effect ends the chain; on level
        // 28 it answers false and LONG_PRESS feedback is tried on the game's view. Only if that is
        // not performed does a one-shot of the default duration follow.
        if (Android::VibrationEffect::VibratePredefined(effect) ||
            Android::HapticFeedback::Feedback(config->AndroidHapticFeedbackFallbacks.at(effect))) {
            return;
        }
        Android::VibrationEffect::VibrateOneShot(config->DefaultVibrationDuration,
                                                 Android::VibrationEffect::DEFAULT_AMPLITUDE);
        return;
    }
    case Platform::Other:
        Instance().Logger().Debug(fmt::format("Vibrated: {}", Engine::NameOf(type)));
        return;
    }
}

void Vibrator::VibratePreset(VibrationPreset preset) {
    if (!Enabled()) {
        return;
    }
    switch (CurrentPlatform()) {
    case Platform::iOS:
        iOS::TapticEngine::Notify(Settings()->IOSNotificationFeedbacks.at(preset));
        return;
    case Platform::Android:
        // The sequence is passed by value, so the routine owns its entries while it waits,
        // whatever becomes of the configuration.
        Orrin::Routines::Extensions::Start(PlaySequence(Settings()->AndroidVibrationPresetFallbacks.at(preset)));
        return;
    case Platform::Other:
        Instance().Logger().Debug(fmt::format("Vibration preset: {}", Engine::NameOf(preset)));
        return;
    }
}

Vibrator::Platform Vibrator::CurrentPlatform() {
    // The bridge's presence decides for Android, before the operating system's name is looked at.
    if (Android::CommonClasses::Runtime()) {
        return Platform::Android;
    }
    return Engine::Runtime::Current().Host().device.operatingSystem == "iOS" ? Platform::iOS : Platform::Other;
}

Engine::Routine Vibrator::PlaySequence(std::vector<VibrationSequence> sequence) {
    // Each Vibrate call checks the switch again, so turning haptics off midway silences the
    // remaining entries.
    if (!Enabled()) {
        co_return;
    }
    // Each entry plays at its offset from the start, the sum of the delays up to it, so waits do not add up errors.
    const double start = Engine::Time::RealtimeSinceStartup();
    double offset = 0;
    for (const VibrationSequence& entry : sequence) {
        offset += entry.Delay;
        // With offsets 0, 0.15 and 0.30, a second beat that comes late at 0.17 leaves a wait of
        // 0.13 for the third. An entry whose time has already passed plays at once.
        if (const double wait = offset - (Engine::Time::RealtimeSinceStartup() - start); wait > 0) {
            co_await Engine::WaitForSecondsRealtime{wait};
        }
        Vibrate(entry.VibrationType);
    }
}

void Vibrator::OnInitialize(Orrin::SetResult setResult) {
    // Nothing has to be loaded, so success is reported at once.
    setResult(Orrin::InitializationResult::Initialized);
}

} // namespace TarnwickGames::VibrationModule
