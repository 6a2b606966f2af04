/*
 * Reaches Android's vibrator and haptic feedback through the host's Java bridge. CommonClasses
 * fetches the activity, the game's view, the vibrator service and the API level on first use and
 * keeps them in one per-run record that the other functions share. Each kind of vibration checks
 * the API level before it calls a platform method that older levels lack, and one-shots and plain
 * waveforms fall back to the service's older calls. Effects made for a single call are held by
 * Temporaries and released when that call ends. Apart from CommonClasses::Runtime, the code
 * requires the bridge to be present, so callers check for Android first.
 */
#include "engagement/haptics/AndroidVibration.h"

#include "core/logging/Extensions.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace TarnwickGames::VibrationModule::Android {

using Sdk::Android::JavaArgs;
using Sdk::Android::JavaObject;

namespace {

/// What CommonClasses keeps for the run.
struct Handles {
    JavaObject activity;
    JavaObject player;
    JavaObject vibratorService;
    // Empty until the class has been found, so a failed lookup is tried again.
    std::optional<JavaObject> vibrationEffectClass;
    std::optional<int> sdkVersion;
};

Handles& Held() {
    return Engine::PerRun<Handles>();
}

Sdk::Android::IAndroidRuntime& Bridge() {
    return Engine::Runtime::Current().Require<Sdk::Android::IAndroidRuntime>();
}

/// Releases the platform objects it holds when the call that made them ends, however it ends.
class Temporaries {
public:
    Temporaries() = default;
    // A copy would release the same objects a second time.
    Temporaries(const Temporaries&) = delete;
    Temporaries& operator=(const Temporaries&) = delete;
    ~Temporaries() {
        for (const JavaObject object : _objects) {
            Bridge().Release(object);
        }
    }

    JavaObject Keep(const Sdk::Android::JavaValue& value) {
        const JavaObject object = Sdk::Android::AsObject(value);
        // Null results are passed on to the caller but not recorded, so the destructor releases
        // real objects only.
        if (object) {
            _objects.push_back(object);
        }
        return object;
    }

private:
    std::vector<JavaObject> _objects;
};

void CheckAmplitude(int amplitude) {
    // Both ends are allowed: -1 is DEFAULT_AMPLITUDE and 255 the strongest, while -2 and 256
    // throw.
    if (amplitude < -1 || amplitude > 255) {
        throw std::out_of_range("amplitude must be between -1 and 255 (Parameter 'amplitude')");
    }
}

} // namespace

Sdk::Android::IAndroidRuntime* CommonClasses::Runtime() {
    return Engine::Runtime::Current().Find<Sdk::Android::IAndroidRuntime>();
}

JavaObject CommonClasses::EngineCurrentActivity() {
    Handles& held = Held();
    if (!held.activity) {
        held.activity = Sdk::Android::AsObject(Bridge().GetStatic(EnginePlayerClass, "currentActivity"));
    }
    return held.activity;
}

JavaObject CommonClasses::EnginePlayer() {
    Handles& held = Held();
    if (!held.player) {
        Temporaries temporaries;
        const auto content = Bridge().GetStatic("android.R$id", "content");
        // The content view is needed only to reach its child, so it is released on return; the
        // child is kept for the run.
        const JavaObject view = temporaries.Keep(Bridge().Call(EngineCurrentActivity(), "findViewById", {content}));
        held.player = Sdk::Android::AsObject(Bridge().Call(view, "getChildAt", {std::int32_t{0}}));
    }
    return held.player;
}

JavaObject CommonClasses::VibratorService() {
    Handles& held = Held();
    if (!held.vibratorService) {
        held.vibratorService = Sdk::Android::AsObject(
            Bridge().Call(EngineCurrentActivity(), "getSystemService", {std::string("vibrator")}));
    }
    return held.vibratorService;
}

std::optional<JavaObject> CommonClasses::VibrationEffectClass() {
    Handles& held = Held();
    // Below level 26 the class does not exist, so the lookup is skipped and the result stays
    // empty.
    if (!held.vibrationEffectClass && SDKVersion() >= 26) {
        const JavaObject found = Sdk::Android::AsObject(
            Bridge().CallStatic("java.lang.Class", "forName", {std::string(VibrationEffectClassName)}));
        if (found) {
            held.vibrationEffectClass = found;
        }
    }
    return held.vibrationEffectClass;
}

int CommonClasses::SDKVersion() {
    Handles& held = Held();
    if (!held.sdkVersion) {
        held.sdkVersion = Sdk::Android::AsInt(Bridge().GetStatic("android.os.Build$VERSION", "SDK_INT"));
    }
    return *held.sdkVersion;
}

bool CommonClasses::SupportVibrationEffect() {
    // The same bound as the 26 tested elsewhere: 25 gives false, 26 gives true.
    return SDKVersion() > 25;
}

bool CommonClasses::SupportPredefinedEffect() {
    // Predefined effects begin at level 29, so 28 gives false.
    return SDKVersion() > 28;
}

bool CommonClasses::SupportVibrationCompositionEffect() {
    return SDKVersion() >= 30;
}

bool CommonClasses::SupportOverrideGlobalSetting() {
    return SDKVersion() <= 32;
}

// Asks the service on every call; the answer is not kept, unlike the service object itself.
bool CommonClasses::HasVibrator() {
    return Sdk::Android::AsBool(Bridge().Call(VibratorService(), "hasVibrator", {}));
}

bool CommonClasses::HasAmplitudeControl() {
    // The order matters: hasAmplitudeControl exists from level 26, so the level is tested before
    // the method is called.
    return SDKVersion() >= 26 && HasVibrator() &&
           Sdk::Android::AsBool(Bridge().Call(VibratorService(), "hasAmplitudeControl", {}));
}

bool VibrationEffect::CanVibrate() {
    return CommonClasses::HasVibrator();
}

// The common path of one-shot, waveform and predefined effects. False means that nothing was
// played, which lets the callers try the older calls instead.
bool VibrationEffect::VibrateInternal(std::string_view function, const JavaArgs& args) {
    if (CommonClasses::SDKVersion() < 26 || !CommonClasses::HasVibrator()) {
        return false;
    }
    Temporaries temporaries;
    // Dropping the local effect after vibrate is enough, as the service has been given it by then.
    const JavaObject effect =
        temporaries.Keep(Bridge().CallStatic(CommonClasses::VibrationEffectClassName, function, args));
    Bridge().Call(CommonClasses::VibratorService(), "vibrate", {effect});
    return true;
}

bool VibrationEffect::VibratePredefined(VibrationEffectConstants effectID) {
    if (CommonClasses::SDKVersion() <= 28) {
        return false;
    }
    VibrateInternal("createPredefined", {static_cast<std::int32_t>(effectID)});
    // The result tells about the API level alone, so a caller that treats false as a cue for a
    // fallback gets none from level 29 on.
    return true;
}

bool VibrationEffect::VibrateOneShot(std::int64_t milliseconds, int amplitude) {
    CheckAmplitude(amplitude);
    // Without amplitude control the request becomes 255. On level 24, for example, 80 turns into
    // 255, VibrateInternal answers false, and the older call then plays the duration without an
    // amplitude.
    const std::int32_t given = CommonClasses::HasAmplitudeControl() ? amplitude : 255;
    return VibrateInternal("createOneShot", {milliseconds, given}) || LegacyVibration::VibrateInternal(milliseconds);
}

bool VibrationEffect::VibrateWaveform(const std::vector<std::int64_t>& timings, int repeat) {
    // The timings alternate between pause and vibration, starting with a pause; repeat is the
    // index to loop from, or -1 for playing once.
    return VibrateInternal("createWaveform", {timings, std::int32_t{repeat}}) ||
           LegacyVibration::VibrateInternal(timings, repeat);
}

bool VibrationEffect::VibrateWaveform(const std::vector<std::int64_t>& timings,
                                      const std::vector<std::int32_t>& amplitudes, int repeat) {
    // Amplitudes are checked only on the path that uses them. Amplitude control already implies
    // level 26 and a vibrator, so the call below needs no older fallback.
    if (!CommonClasses::HasAmplitudeControl()) {
        return VibrateWaveform(timings, repeat);
    }
    std::ranges::for_each(amplitudes, CheckAmplitude);
    return VibrateInternal("createWaveform", {timings, amplitudes, std::int32_t{repeat}});
}

void VibrationEffect::Cancel() {
    Bridge().Call(CommonClasses::VibratorService(), "cancel", {});
}

bool HapticFeedback::Feedback(HapticFeedbackConstants key) {
    try {
        const auto constant = static_cast<std::int32_t>(key);
        // Up to level 32 a second argument, 2, goes along with the constant; from 33 the constant
        // goes alone. SupportOverrideGlobalSetting draws the same line.
        const JavaArgs args = CommonClasses::SDKVersion() > 32 ? JavaArgs{constant} : JavaArgs{constant, 2};
        // Returns the view's own answer, so false can also mean that the feedback was not
        // performed, without any error.
        return Sdk::Android::AsBool(Bridge().Call(CommonClasses::EnginePlayer(), "performHapticFeedback", args));
    } catch (const std::exception& exception) {
        Utilities::Extensions::Log(exception, "Error occurred while calling \"performHapticFeedback\"");
        return false;
    }
}

bool LegacyVibration::VibrateInternal(std::int64_t milliseconds) {
    if (!CommonClasses::HasVibrator()) {
        return false;
    }
    // The 64-bit value selects the service's overload for a single duration; the one below selects
    // the pattern overload.
    Bridge().Call(CommonClasses::VibratorService(), "vibrate", {milliseconds});
    return true;
}

bool LegacyVibration::VibrateInternal(const std::vector<std::int64_t>& pattern, int repeat) {
    if (!CommonClasses::HasVibrator()) {
        return false;
    }
    Bridge().Call(CommonClasses::VibratorService(), "vibrate", {pattern, std::int32_t{repeat}});
    return true;
}

} // namespace TarnwickGames::VibrationModule::Android

namespace TarnwickGames::VibrationModule {

void VibrationEffectComposition::VibrateComposite(const std::vector<CompositeVibration>& compositeVibrations) {
    using namespace Android;
    // Compositions begin at level 30; below it the call does nothing and no simpler vibration
    // takes its place.
    if (CommonClasses::SDKVersion() < 30) {
        return;
    }
    Temporaries temporaries;
    const JavaObject composition =
        temporaries.Keep(Bridge().CallStatic(CommonClasses::VibrationEffectClassName, "startComposition", {}));
    for (const CompositeVibration& entry : compositeVibrations) {
        JavaArgs args{static_cast<std::int32_t>(entry.PrimitiveID)};
        // The arguments are positional, so a delay can only follow a scale. PRIMITIVE_CLICK with
        // scale 0.5 and delay 100 passes (1, 0.5, 100); without the scale it passes (1) and the
        // delay is dropped.
        if (entry.scale) {
            args.emplace_back(*entry.scale);
            if (entry.delay) {
                args.emplace_back(*entry.delay);
            }
        }
        Bridge().Call(composition, "addPrimitive", args);
    }
    const JavaObject composed = temporaries.Keep(Bridge().Call(composition, "compose", {}));
    const JavaObject effectClass = temporaries.Keep(
        Bridge().CallStatic("java.lang.Class", "forName", {std::string(CommonClasses::VibrationEffectClassName)}));
    // Class.cast checks that the composed object is a VibrationEffect and returns it under that
    // type for the vibrate call.
    const JavaObject effect = temporaries.Keep(Bridge().Call(effectClass, "cast", {composed}));
    Bridge().Call(CommonClasses::VibratorService(), "vibrate", {effect});
}

} // namespace TarnwickGames::VibrationModule
