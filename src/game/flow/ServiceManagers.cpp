/*
 * Joins the game to its audio, analytics and advertising services. The sound switches read and set
 * the mixer group presets by name, and the music starts once the audio service is initialized. A
 * custom analytics event takes along the parameters left for it in per-run state, while an
 * attribution event carries the player's current level in its name.
 */
#include "game/flow/ServiceManagers.h"

#include "ads/core/Marlo.h"
#include "analytics/AnalyticsServices.h"
#include "analytics/Vistrel.h"
#include "engagement/audio/Rimsby.h"
#include "engine/platform/Log.h"
#include "game/flow/PlayerDataManager.h"

namespace Game::Managers {
namespace {

using TarnwickGames::RimsbyModule::AudioMixerGroupVolumePreset;
using TarnwickGames::RimsbyModule::Rimsby;

constexpr float Silence = -80;

// The comparison is exact, so a volume just above -80 is not silent; neither is a group without a
// preset.
bool IsSilent(std::string_view group) {
    const AudioMixerGroupVolumePreset* preset = Rimsby::FindAudioMixerGroupVolumePreset(group);
    return preset && preset->CurrentVolume() == Silence;
}

// Only a volume exactly at the maximum is silenced; a half-way one goes up first, so muting it
// takes two calls. A group without a preset is left alone.
void Toggle(std::string_view group) {
    AudioMixerGroupVolumePreset* preset = Rimsby::FindAudioMixerGroupVolumePreset(group);
    if (!preset) {
        return;
    }
    if (preset->CurrentVolume() != preset->MaxVolume()) {
        preset->SetVolume(preset->MaxVolume(), true);
    } else {
        preset->SetVolumeLinear(0, true);
    }
}

// Absent and empty differ: absent parameters are sent as none, an empty map as an empty set.
struct Pending {
    std::optional<AnalyticsManager::Parameters> parameters;
};

} // namespace

bool SoundManager::IsMusicMute() {
    return IsSilent("Music");
}

bool SoundManager::IsSfxMute() {
    return IsSilent("SFX");
}

void SoundManager::OnStart() {
    Rimsby::Instance().WhenInitialized({this, &SoundManager::PlayGamePlayMusic});
}

void SoundManager::PlayGamePlayMusic() {
    Rimsby::PlayLoopedAudio("GamePlayMusic", &Owner(), GamePlayMusicStop);
}

void SoundManager::ToggleGamePlayMusic() {
    Toggle("Music");
}

void SoundManager::ToggleSound() {
    Toggle("SFX");
}

std::optional<AnalyticsManager::Parameters>& AnalyticsManager::FirebaseParams() {
    return Engine::PerRun<Pending>().parameters;
}

void AnalyticsManager::FireBaseSendCustom(const std::string& eventName) {
    using namespace TarnwickGames::VistrelModule;
    // Taken out before the service is looked up, so that without a service they do not cling to a
    // later event.
    std::optional<Parameters> parameters = std::exchange(FirebaseParams(), std::nullopt);
    auto* service = Vistrel::Service<IFirebaseAnalyticsService>();
    if (!service) {
        return;
    }
    OptionalParameters sent;
    if (parameters) {
        sent.emplace();
        for (const auto& [key, value] : *parameters) {
            sent->Set(key, value);
        }
    }
    service->SendCustom(eventName, sent);
}

void AnalyticsManager::SendAdjustCustomEvent(const std::string& eventType) {
    if (eventType.empty()) {
        Engine::Log::Info("Level Complete Event Name is empty. Not sending any analytics");
        return;
    }
    using namespace TarnwickGames::VistrelModule;
    if (auto* service = Vistrel::Service<IAdjustAnalyticsService>()) {
        service->SendCustom(AdjustEventName(eventType), std::nullopt);
    }
}

// At level 7, "win" gives "level7_win". The level is read at the call, so raising it before the
// send changes the name.
std::string AnalyticsManager::AdjustEventName(const std::string& eventType) {
    return "level" + std::to_string(TarnwickGames::GameUtilities::Models::PlayerData::Level()) + "_" + eventType;
}

void AdsManager::ShowBanner() {
    using TarnwickGames::MarloModule::Marlo;
    if (const auto config = Marlo::Config()) {
        config->AutoShowBannerAfterLoad = true;
    }
    Marlo::Banner().Show({});
}

void AdsManager::HideBanner() {
    using TarnwickGames::MarloModule::Marlo;
    if (const auto config = Marlo::Config()) {
        config->AutoShowBannerAfterLoad = false;
    }
    Marlo::Banner().Hide();
}

} // namespace Game::Managers
