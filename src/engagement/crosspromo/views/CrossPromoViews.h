#pragma once

#include "core/lifecycle/Initialization.h"
#include "engagement/crosspromo/BraxilConfig.h"
#include "engine/base/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

namespace TarnwickGames::BraxilModule::Views {

/// Shows a promotion's picture on a raw image.
class CrossPromoImageView final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

    /// Whether a picture was found and is shown.
    bool LoadImage(const CrossPromo& crossPromo, Resolution resolution);
    /// Lets a downloaded picture go; the shared local one stays.
    void Unload();
    bool ShowsLocalImage() const { return _isLocalImage; }

private:
    Engine::Handle<Engine::RawImage> image;
    bool _isLocalImage = false;
};

/// Plays a promotion's video, looping, on a raw image through a texture of the video's size.
class CrossPromoVideoView final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

    /// False when the card must download the video first; true when it plays, prepares or has nothing to do.
    bool LoadVideo(const CrossPromo& crossPromo);
    void PrepareAndPlayVideo();
    void Stop();
    /// Waits for the module's download of the video, then prepares and plays it unless that is wanted already.
    Engine::Routine DownloadPrepareAndPlayRoutine(CrossPromo crossPromo);

    const std::string& VideoPath() const { return videoPath; }
    const std::shared_ptr<Engine::Texture>& VideoTexture() const { return videoTexture; }

    Engine::Event<> VideoReady;
    Engine::Event<const std::string&> VideoError;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnPrepared(Engine::VideoPlayer& player);
    void OnError(Engine::VideoPlayer& player, const std::string& message);

    Engine::Handle<Engine::RawImage> image;
    Engine::Handle<Engine::VideoPlayer> videoPlayer;
    bool play = false;
    std::string videoPath;
    std::shared_ptr<Engine::Texture> videoTexture;
};

/// A cross-promotion card in a screen. Enabled, it waits for the cross-promotion module, picks a promotion, shows its
/// title and its picture or video, and reveals its content once the media is there; each load sends one impression,
/// and the button opens the promotion. The game only switches card objects on and off.
class CrossPromoCard final : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

    /// For a card that loads manually: forgets what it showed and loads as soon as the module is ready.
    void Load();

    bool LoadManually() const { return loadManually; }
    Resolution GetResolution() const { return resolution; }
    void SetResolution(Resolution value) { resolution = value; }
    bool ShowPinnedPromo() const { return showPinnedPromo; }
    void SetShowPinnedPromo(bool value) { showPinnedPromo = value; }
    const std::string& PromoMap() const { return promoMap; }
    void SetPromoMap(std::string value) { promoMap = std::move(value); }
    bool PlayVideo() const { return playVideo; }
    void SetPlayVideo(bool value) { playVideo = value; }
    /// The promotion shown, if any.
    const std::optional<CrossPromo>& Current() const { return _current; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Follow();
    void StopFollowing();
    void OnStateChanged(bool init, const Orrin::InitializationResult& state);
    void LoadPromo();
    void LoadImage();
    void LoadVideo();
    Engine::Routine DownloadVideoRoutine(CrossPromo promo);
    void OnVideoReady();
    void OnVideoError(const std::string& message);
    void OnClick();
    void Reset();
    void SendImpressionOnce();
    void ShowContent(bool shown) const;

    Engine::Handle<Engine::SceneObject> content;
    Engine::Handle<CrossPromoImageView> image;
    Engine::Handle<CrossPromoVideoView> video;
    Engine::Handle<Engine::Text> titleText;
    Engine::Handle<Engine::Button> button;
    Resolution resolution = Resolution::HighResolution;
    bool loadManually = false;
    bool showPinnedPromo = false;
    bool playVideo = false;
    std::string promoMap;

    std::optional<CrossPromo> _current;
    bool _loaded = false;
    bool _showVideo = false;
    bool _sentImpression = false;
    bool _following = false;
    Engine::RoutineHandle _downloadRoutine;
};

} // namespace TarnwickGames::BraxilModule::Views
