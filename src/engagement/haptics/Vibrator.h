#pragma once

#include "core/debug/ModuleDebugger.h"
#include "core/lifecycle/Module.h"
#include "engagement/haptics/AndroidVibration.h"
#include "engagement/haptics/TapticEngine.h"

#include <map>

namespace Engine {

/// A map keyed by an enumeration is an object keyed by the members' names.
template <NamedEnum Key, class T>
struct Codec<std::map<Key, T>> {
    static void Read(std::map<Key, T>& map, const JsonReader& json) {
        map.clear();
        for (const JsonReader& member : json.Members()) {
            const auto key = ParseEnum<Key>(member.Key());
            if (!key) {
                member.Fail(fmt::format("\"{}\" is no {}", member.Key(), TypeName<Key>()));
            }
            ReadValue(map[*key], member);
        }
    }
    static void Write(const std::map<Key, T>& map, const JsonWriter& json) {
        json.SetEmptyObject();
        for (const auto& [key, value] : map) {
            WriteValue(value, json.AddMember(NameOf(key)));
        }
    }
};

} // namespace Engine

namespace TarnwickGames::VibrationModule {

enum class VibrationType : std::int32_t { Soft, Selection, Light, Medium, Rigid, Heavy };
constexpr auto NamesOf(VibrationType) {
    return Engine::SequentialNames<VibrationType>("Soft", "Selection", "Light", "Medium", "Rigid", "Heavy");
}

enum class VibrationPreset : std::int32_t { Warning, Error, Success };
constexpr auto NamesOf(VibrationPreset) {
    return Engine::SequentialNames<VibrationPreset>("Warning", "Error", "Success");
}

/// One haptic of a preset's pattern, `Delay` seconds after the one before.
struct VibrationSequence {
    VibrationType VibrationType = VibrationType::Soft;
    float Delay = 0;

    void Describe(Engine::Fields& fields);
};

/// Its `enabled` is also the first value of Vibrator::Enabled.
class VibratorConfig final : public Orrin::SwitchedModuleConfig {
public:
    void Describe(Engine::Fields& fields) override;
    bool InternetRequired() const override { return false; }

    std::map<VibrationType, iOS::ImpactFeedback> IOSImpactFeedbacks;
    std::map<VibrationPreset, iOS::NotificationFeedback> IOSNotificationFeedbacks;
    std::map<VibrationPreset, std::vector<VibrationSequence>> AndroidVibrationPresetFallbacks;
    std::map<VibrationType, Android::VibrationEffectConstants> AndroidVibrationEffectFallbacks;
    std::map<Android::VibrationEffectConstants, Android::HapticFeedbackConstants> AndroidHapticFeedbackFallbacks;
    /// In milliseconds: the one-shot that plays when nothing finer is available.
    std::int64_t DefaultVibrationDuration = 150;

    VibratorConfig();
};

class Vibrator;

/// Fires every kind, preset, predefined effect and haptic feedback constant by hand.
class VibratorDebugger final : public Orrin::ModuleDebugger<VibratorDebugger, Vibrator, VibratorConfig> {
private:
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override;
};

/// Short haptics of six kinds and patterns of three, in whatever form the platform offers. Works before and without
/// a start.
class Vibrator final : public Orrin::Module<Vibrator, VibratorConfig, VibratorDebugger> {
public:
    Utilities::Logger& Logger() override { return _logger; }

    /// The game's switch, first the configuration's Enabled; it lasts for the run and is not stored.
    static bool Enabled();
    static void SetEnabled(bool enabled);
    /// True on Android with a vibrator.
    static bool CanVibrate();
    static void Vibrate(VibrationType type);
    /// Returns at once; the pattern goes on in real time until it ends or the run does.
    static void VibratePreset(VibrationPreset preset);

private:
    enum class Platform { Android, iOS, Other };

    static Platform CurrentPlatform();
    static Engine::Routine PlaySequence(std::vector<VibrationSequence> sequence);
    void OnInitialize(Orrin::SetResult setResult) override;

    Utilities::Logger& _logger = Utilities::LogManager::GetLogger("Vibrator");
    std::optional<bool> _enabled;
};

} // namespace TarnwickGames::VibrationModule
