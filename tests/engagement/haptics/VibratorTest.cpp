/*
 * Checks the vibration module against a scripted Android runtime that writes each relevant Java
 * call down as text, so a test compares whole call sequences as strings. OnAndroid sets the API
 * level and starts a run, the test triggers a vibration, and TakeCalls returns what arrived since
 * it was last asked. The parameterized suite compares the paths across API levels; the other tests
 * cover the enabled switch, presets over time, argument checks, compositions, failures and
 * platforms other than Android. Handles given out as temporaries are counted until released, which
 * exposes leaks on normal and failing paths.
 */
#include "engagement/haptics/Vibrator.h"

#include "engine/runtime/Time.h"
#include "support/RuntimeTest.h"

#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include <set>

namespace Tests {
namespace {

using namespace TarnwickGames::VibrationModule;
using namespace TarnwickGames::VibrationModule::Android;
using Sdk::Android::JavaArgs;
using Sdk::Android::JavaError;
using Sdk::Android::JavaObject;
using Sdk::Android::JavaValue;

/// An Android runtime of a scripted device: it notes each call that reaches the vibrator or a view as text, and
/// counts the objects it hands out that nobody has released.
class ScriptedAndroid final : public Sdk::Android::IAndroidRuntime {
public:
    // Answers by field name alone; the class is ignored. A field other than the two tested here
    // gets the id at the end.
    JavaValue GetStatic(std::string_view, std::string_view field) override {
        if (field == "SDK_INT") {
            return std::int32_t{sdkVersion};
        }
        if (field == "currentActivity") {
            return Named("activity");
        }
        return std::int32_t{0x01020002}; // the content view's id
    }

    // A class lookup is answered without being noted. Other static calls are noted under the last
    // part of the class name: a.b.VibrationEffect becomes VibrationEffect, and a name without a
    // dot stays whole, since npos + 1 is 0.
    JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) override {
        if (method == "forName") {
            return Temporary("class");
        }
        Note(std::string(className.substr(className.rfind('.') + 1)), method, args);
        return Temporary(method == "startComposition" ? "composition" : "effect");
    }

    // Lookups, capability queries and casts are answered before Note is reached, so they don't
    // appear in the expected lists. An id that was never handed out makes at() throw.
    JavaValue Call(JavaObject object, std::string_view method, const JavaArgs& args) override {
        const std::string& target = _names.at(object.id);
        if (method == "getSystemService") {
            return Named("vibrator");
        }
        if (method == "findViewById") {
            return Temporary("content");
        }
        if (method == "getChildAt") {
            return Named("player");
        }
        if (method == "hasVibrator") {
            return hasVibrator;
        }
        if (method == "hasAmplitudeControl") {
            return hasAmplitudeControl;
        }
        // A cast yields a new handle named effect, so a composed effect reads as
        // vibrator.vibrate(effect), like one that was created directly.
        if (method == "cast") {
            return Temporary("effect");
        }
        // Noted before the scripted failure is thrown, so a failing call still appears in the
        // list. It also means that only noted methods can be made to fail.
        Note(target, method, args);
        if (method == failing) {
            throw JavaError("scripted failure");
        }
        if (method == "compose") {
            return Temporary("composed");
        }
        return method == "performHapticFeedback" ? JavaValue(feedbackPerformed) : JavaValue();
    }

    // Only the live set shrinks. The name stays in _names, and releasing a handle that is no
    // temporary changes nothing.
    void Release(JavaObject object) override { _live.erase(object.id); }

    // Empties the record as it returns it, so each expectation covers just the calls since the
    // previous one.
    Strings TakeCalls() { return std::exchange(_calls, {}); }
    std::size_t LiveTemporaries() const { return _live.size(); }

    // These settings are read at each call, so a test can change them in the middle of a run.
    int sdkVersion = 30;
    bool hasVibrator = true;
    bool hasAmplitudeControl = true;
    bool feedbackPerformed = true;
    std::string failing;

private:
    // Ids start at 1 and are not reused, because _names never loses an entry. Asking for the
    // vibrator twice gives two ids with the same name.
    JavaObject Named(const std::string& name) {
        const JavaObject object{static_cast<std::int64_t>(_names.size() + 1)};
        _names[object.id] = name;
        return object;
    }
    // A handle the caller has to release: it counts as live until Release gets its id.
    JavaObject Temporary(const std::string& name) {
        const JavaObject object = Named(name);
        _live.insert(object.id);
        return object;
    }

    // Builds entries such as vibrator.vibrate(150L). The first argument is recognised by its
    // address, so the comma goes only before later ones.
    void Note(const std::string& target, std::string_view method, const JavaArgs& args) {
        std::string call = target + '.' + std::string(method) + '(';
        for (const JavaValue& arg : args) {
            call += (&arg == args.data() ? "" : ",") + Text(arg);
        }
        _calls.push_back(call + ')');
    }

    // Keeps the Java types apart where overloads differ: a 64-bit 150 reads 150L, a 32-bit one
    // 150, and a float 0.5f. Objects read as their names and arrays as [10 20]. A bool reads as 0
    // or 1, just like an int.
    std::string Text(const JavaValue& value) {
        return std::visit(
            [this](const auto& held) -> std::string {
                using T = std::decay_t<decltype(held)>;
                if constexpr (std::same_as<T, JavaObject>) {
                    return _names.at(held.id);
                } else if constexpr (std::same_as<T, std::int64_t>) {
                    return std::to_string(held) + 'L';
                } else if constexpr (std::same_as<T, std::int32_t> || std::same_as<T, bool>) {
                    return std::to_string(held);
                } else if constexpr (std::same_as<T, float>) {
                    return fmt::format("{}f", held);
                } else if constexpr (std::same_as<T, std::vector<std::int64_t>> ||
                                     std::same_as<T, std::vector<std::int32_t>>) {
                    return fmt::format("[{}]", fmt::join(held, " "));
                } else {
                    return "?";
                }
            },
            value);
    }

    std::map<std::int64_t, std::string> _names;
    std::set<std::int64_t> _live;
    Strings _calls;
};

struct Haptics : RuntimeTest {
    // The level and the runtime are set before Start, so the run begins with both. A second call
    // in one test starts a new run on the same scripted device, whose ids and untaken calls carry
    // over.
    void OnAndroid(int level) {
        android->sdkVersion = level;
        platform.Provide<Sdk::Android::IAndroidRuntime>(android);
        Start();
    }

    std::shared_ptr<ScriptedAndroid> android = std::make_shared<ScriptedAndroid>();
};

// One API level with the exact calls, in order, that each kind of request should cause there.
struct Level {
    int level;
    Strings medium;            ///< Vibrate(Medium) when the view performs haptic feedback.
    Strings mediumWithoutView; ///< The same when it does not.
    Strings feedback;          ///< HapticFeedback with LONG_PRESS.
    Strings oneShot;           ///< VibrateOneShot(150, -1) on a device without amplitude control.
};

class ApiLevels : public Haptics, public testing::WithParamInterface<Level> {};

// The steps build on each other in one run: the view stops performing feedback after the first
// vibration, and amplitude control is taken away before the one-shot. Direct haptic feedback has
// no fallback, so its list stays at one call although the view refuses.
TEST_P(ApiLevels, EachKindTakesThePathsThatTheLevelOffers) {
    const Level& level = GetParam();
    OnAndroid(level.level);
    Vibrator::Vibrate(VibrationType::Medium);
    EXPECT_EQ(android->TakeCalls(), level.medium);
    android->feedbackPerformed = false;
    Vibrator::Vibrate(VibrationType::Medium);
    EXPECT_EQ(android->TakeCalls(), level.mediumWithoutView);
    HapticFeedback::Feedback(HapticFeedbackConstants::LONG_PRESS);
    EXPECT_EQ(android->TakeCalls(), level.feedback);
    android->hasAmplitudeControl = false;
    // Without amplitude control the default -1 is passed on as 255, as the lists from level 28 up
    // show; level 25 passes just the duration.
    VibrationEffect::VibrateOneShot(150, -1);
    EXPECT_EQ(android->TakeCalls(), level.oneShot);
    EXPECT_EQ(android->LiveTemporaries(), 0U) << "every effect and view is let go";
    // Predefined effects report success from level 29 up, so 25 and 28 expect false.
    EXPECT_EQ(VibrationEffect::VibratePredefined(VibrationEffectConstants::EFFECT_TICK), level.level > 28);
}

// Serves for both view cases from level 29 up, because Medium does not go through the view there.
const Strings Predefined = {"VibrationEffect.createPredefined(0)", "vibrator.vibrate(effect)"};
// The levels stand around the changes in behaviour. 25 has no effect objects, 28 creates one-shot
// effects, 29 brings predefined ones, and 33 drops the second argument of performHapticFeedback.
// 30 expects the same calls as 29.
INSTANTIATE_TEST_SUITE_P(Android, ApiLevels,
                         testing::Values(Level{25,
                                               {"player.performHapticFeedback(1,2)"},
                                               {"player.performHapticFeedback(1,2)", "vibrator.vibrate(150L)"},
                                               {"player.performHapticFeedback(0,2)"},
                                               {"vibrator.vibrate(150L)"}},
                                         Level{28,
                                               {"player.performHapticFeedback(1,2)"},
                                               {"player.performHapticFeedback(1,2)",
                                                "VibrationEffect.createOneShot(150L,-1)", "vibrator.vibrate(effect)"},
                                               {"player.performHapticFeedback(0,2)"},
                                               {"VibrationEffect.createOneShot(150L,255)", "vibrator.vibrate(effect)"}},
                                         Level{29,
                                               Predefined,
                                               Predefined,
                                               {"player.performHapticFeedback(0,2)"},
                                               {"VibrationEffect.createOneShot(150L,255)", "vibrator.vibrate(effect)"}},
                                         Level{30,
                                               Predefined,
                                               Predefined,
                                               {"player.performHapticFeedback(0,2)"},
                                               {"VibrationEffect.createOneShot(150L,255)", "vibrator.vibrate(effect)"}},
                                         Level{
                                             33,
                                             Predefined,
                                             Predefined,
                                             {"player.performHapticFeedback(0)"},
                                             {"VibrationEffect.createOneShot(150L,255)", "vibrator.vibrate(effect)"}}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(Haptics, WhenDisabledNoCallReachesThePlatformOnAnyPath) {
    OnAndroid(30);
    EXPECT_TRUE(Vibrator::Enabled()) << "the configuration's value until the game sets one";
    Vibrator::SetEnabled(false);
    // Going through the named values covers each vibration type without listing them here.
    for (const auto& [type, name] : NamesOf(VibrationType{})) {
        Vibrator::Vibrate(type);
    }
    Vibrator::VibratePreset(VibrationPreset::Error);
    // Gives the delayed entries of the preset time to come due; the last entry of Error is at 0.3
    // seconds.
    Run(1);
    EXPECT_THAT(android->TakeCalls(), testing::IsEmpty());

    SetAsset("Config/VibratorConfig.json", R"({"Enabled": false})");
    // The platform still provides the scripted runtime, so a plain Start is enough to read the
    // changed configuration. The SetEnabled call below then overrides its false.
    Start();
    EXPECT_FALSE(Vibrator::Enabled());
    Vibrator::SetEnabled(true);
    Vibrator::Vibrate(VibrationType::Heavy);
    EXPECT_EQ(android->TakeCalls(), (Strings{"VibrationEffect.createPredefined(5)", "vibrator.vibrate(effect)"}));
}

TEST_F(Haptics, WithoutItsConfigurationAssetTheDefaultsOfAFreshOneServe) {
    // Passing nullopt instead of text takes the asset away, so the module has to use default
    // values.
    SetAsset("Config/VibratorConfig.json", std::nullopt);
    OnAndroid(30);
    Vibrator::Vibrate(VibrationType::Medium);
    EXPECT_EQ(android->TakeCalls(), (Strings{"VibrationEffect.createPredefined(0)", "vibrator.vibrate(effect)"}));
    Vibrator::VibratePreset(VibrationPreset::Success);
    Run(0.2);
    // Each entry makes two calls, one to create the effect and one to vibrate, so two entries give
    // four.
    EXPECT_EQ(android->TakeCalls().size(), 4U) << "both entries of the pattern";
}

TEST_F(Haptics, APresetPlaysItsEntriesAtTheirOffsetsInRealTime) {
    OnAndroid(30);
    // With game time stopped, the later entries can come due only if their offsets follow real
    // time. The checks fall at 0.1, 0.2 and 0.35 seconds, on either side of the entries at 0.15
    // and 0.3.
    Time::SetTimeScale(0);
    Vibrator::VibratePreset(VibrationPreset::Error);
    EXPECT_EQ(android->TakeCalls(), (Strings{"VibrationEffect.createPredefined(5)", "vibrator.vibrate(effect)"}));
    Run(0.1);
    EXPECT_THAT(android->TakeCalls(), testing::IsEmpty());
    Run(0.1);
    EXPECT_EQ(android->TakeCalls().size(), 2U) << "the second at 0.15 s";
    Run(0.15);
    EXPECT_EQ(android->TakeCalls().size(), 2U) << "the third at 0.3 s";
    // The first entry plays at once, before the switch goes off. Its calls are thrown away, so
    // what remains to be seen is whether the later entry still plays.
    Vibrator::VibratePreset(VibrationPreset::Success);
    Vibrator::SetEnabled(false);
    android->TakeCalls();
    Run(0.5);
    EXPECT_THAT(android->TakeCalls(), testing::IsEmpty()) << "each entry tests the switch again";
}

TEST_F(Haptics, AmplitudesAreCheckedBeforeAnyPlatformCall) {
    OnAndroid(30);
    // The nearest values outside the range on each side; -1 and 255, its ends, are accepted
    // further down.
    for (const int amplitude : {256, -2}) {
        try {
            VibrationEffect::VibrateOneShot(100, amplitude);
            ADD_FAILURE() << amplitude;
        } catch (const std::out_of_range& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("amplitude must be between -1 and 255"));
        }
    }
    // The second amplitude is the bad one, so the check has to go past the first element.
    EXPECT_THROW(VibrationEffect::VibrateWaveform({10, 20}, {100, 300}, -1), std::out_of_range);
    EXPECT_THAT(android->TakeCalls(), testing::IsEmpty());
    EXPECT_TRUE(VibrationEffect::VibrateOneShot(100, -1));
    EXPECT_TRUE(VibrationEffect::VibrateOneShot(100, 255));
    EXPECT_EQ(android->TakeCalls(), (Strings{"VibrationEffect.createOneShot(100L,-1)", "vibrator.vibrate(effect)",
                                             "VibrationEffect.createOneShot(100L,255)", "vibrator.vibrate(effect)"}));

    // The same 300 that threw above passes now, because the call without amplitudes is used: only
    // the timings and the repeat index are sent.
    android->hasAmplitudeControl = false;
    VibrationEffect::VibrateWaveform({10, 20}, {100, 300}, 0);
    EXPECT_EQ(android->TakeCalls(), (Strings{"VibrationEffect.createWaveform([10 20],0)", "vibrator.vibrate(effect)"}))
        << "without amplitude control the amplitudes are dropped, unchecked";
}

TEST_F(Haptics, CompositionsNeedLevel30AndDropADelayWithoutAScale) {
    OnAndroid(29);
    using enum VibrationEffectComposition::VibrationEffectCompositionConstants;
    // Covers scale with delay, scale alone and delay alone. The last entry loses its 40, since a
    // delay can only follow a scale in the argument list, and becomes addPrimitive(2).
    const std::vector<VibrationEffectComposition::CompositeVibration> entries = {
        {PRIMITIVE_CLICK, 0.5f, 20}, {PRIMITIVE_TICK, 0.25f, std::nullopt}, {PRIMITIVE_THUD, std::nullopt, 40}};
    VibrationEffectComposition::VibrateComposite(entries);
    EXPECT_THAT(android->TakeCalls(), testing::IsEmpty());

    OnAndroid(30);
    VibrationEffectComposition::VibrateComposite(entries);
    EXPECT_EQ(android->TakeCalls(),
              (Strings{"VibrationEffect.startComposition()", "composition.addPrimitive(1,0.5f,20)",
                       "composition.addPrimitive(7,0.25f)", "composition.addPrimitive(2)", "composition.compose()",
                       "vibrator.vibrate(effect)"}));
    EXPECT_EQ(android->LiveTemporaries(), 0U);

    // Vibrating is the last step, so the composition and effect handles already exist when it
    // throws and have to be released on the way out.
    android->failing = "vibrate";
    EXPECT_THROW(VibrationEffectComposition::VibrateComposite(entries), JavaError);
    EXPECT_THROW(VibrationEffect::VibrateOneShot(100, 10), JavaError) << "the bridge's errors reach the caller";
    EXPECT_EQ(android->LiveTemporaries(), 0U) << "released also when the call fails";
}

TEST_F(Haptics, AFailedHapticFeedbackIsLoggedAndCountsAsNotPerformed) {
    OnAndroid(28);
    // The view's call throws after being noted, so it heads the list, and the vibration then falls
    // back to a one-shot effect as if the view had refused.
    android->failing = "performHapticFeedback";
    Vibrator::Vibrate(VibrationType::Soft);
    EXPECT_EQ(android->TakeCalls(), (Strings{"player.performHapticFeedback(0,2)",
                                             "VibrationEffect.createOneShot(150L,-1)", "vibrator.vibrate(effect)"}));
    EXPECT_EQ(log->Count("Error occurred while calling \"performHapticFeedback\""), 1);
}

TEST_F(Haptics, OffAndroidItOnlyLogs) {
    Start();
    // Set after Start and before the vibrations, so that their debug messages are let through to
    // be counted.
    TarnwickGames::Utilities::LogManager::SetGlobalLevel(TarnwickGames::Utilities::LogLevel::Debug);
    Vibrator::Vibrate(VibrationType::Heavy);
    Vibrator::VibratePreset(VibrationPreset::Warning);
    EXPECT_EQ(log->Count("Vibrated: Heavy"), 1);
    EXPECT_EQ(log->Count("Vibration preset: Warning"), 1);
    EXPECT_FALSE(Vibrator::CanVibrate());
    // Initialization completes even where the device cannot vibrate, so code waiting for Ready is
    // not held up.
    Vibrator::Instance().Initialize();
    EXPECT_TRUE(Vibrator::Instance().Ready());
}

} // namespace
} // namespace Tests
