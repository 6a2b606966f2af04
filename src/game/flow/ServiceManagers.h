#pragma once

#include "core/lifecycle/Singletons.h"
#include "engine/assets/Fields.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Game::Managers {

/// The gameplay music and the music and sound-effect switches of the settings menus.
class SoundManager final : public TarnwickGames::Orrin::SingletonBehaviour<SoundManager> {
public:
    /// The volume preset of the group "Music" is at silence.
    static bool IsMusicMute();
    /// The same for the group "SFX".
    static bool IsSfxMute();

    /// Loops "GamePlayMusic" under the manager; its stop goes into GamePlayMusicStop.
    void PlayGamePlayMusic();
    /// Silences the music at its maximum, and brings it to the maximum from any other volume. Saved at once.
    void ToggleGamePlayMusic();
    void ToggleSound();

    /// Stops the gameplay music; empty until the music starts.
    Engine::Action<> GamePlayMusicStop;
    /// Nothing fills it.
    Engine::Action<> MenuMusicStop;

protected:
    void OnStart() override;
};

/// Turns the banner on and off for the game's screens.
class AdsManager final : public TarnwickGames::Orrin::SingletonBehaviour<AdsManager> {
public:
    /// Lets every later load show the banner too, then shows it.
    void ShowBanner();
    /// Keeps later loads from showing it, then hides it.
    void HideBanner();
};

/// The game's own analytics events.
class AnalyticsManager final : public TarnwickGames::Orrin::SingletonBehaviour<AnalyticsManager> {
public:
    using Parameters = std::map<std::string, std::string>;

    /// The parameters of the next custom event: whoever sends next takes them along and clears them.
    static std::optional<Parameters>& FirebaseParams();
    /// Sends `eventName` with the pending parameters, then clears them.
    static void FireBaseSendCustom(const std::string& eventName);
    /// Sends "level" + the player's level + "_" + `eventType` to attribution; an empty type only logs.
    static void SendAdjustCustomEvent(const std::string& eventType);
    /// The name SendAdjustCustomEvent sends.
    static std::string AdjustEventName(const std::string& eventType);
};

} // namespace Game::Managers

namespace Game::Models {

/// The sound ids offered to the game's content.
class SoundDatabase final : public Engine::Asset {
public:
    void Describe(Engine::Fields& fields) override { fields.Add("SoundList", SoundList); }

    std::vector<std::string> SoundList;
};

} // namespace Game::Models
