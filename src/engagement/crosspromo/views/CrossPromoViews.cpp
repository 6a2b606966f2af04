/*
 * Drives cross-promotion cards: a card follows the Braxil module's state, picks one promotion and
 * hands it to an image view or a video view, which puts the media on a raw image. The image path
 * finishes within one call. The video path ends later, when the player reports that it is prepared
 * and the view raises VideoReady, on which the card reveals its content. When the video view
 * answers false, the card runs a download routine and then asks the view again. Reset undoes a
 * load by stopping the media, the routine and the subscription; disabling a card and Load both go
 * through it.
 */
#include "engagement/crosspromo/views/CrossPromoViews.h"

#include "engagement/crosspromo/Braxil.h"
#include "engine/base/Strings.h"

namespace TarnwickGames::BraxilModule::Views {
namespace {

using Orrin::InitializationResult;

Utilities::Subject<InitializationResult>& ModuleState() {
    // The lifecycle hands its state out read-only, but following it takes a subscription.
    return const_cast<Utilities::Subject<InitializationResult>&>(Braxil::Instance().State());
}

} // namespace

// The image view

void CrossPromoImageView::Describe(Engine::Fields& fields) {
    fields.Add("image", image);
}

// Without a texture it returns before touching anything, so the earlier picture and its local flag
// stay. A missing raw image is no failure: the flag is still recorded and the result is true.
bool CrossPromoImageView::LoadImage(const CrossPromo& crossPromo, Resolution resolution) {
    LoadedImage loaded = Braxil::LoadRandomImage(crossPromo, resolution);
    if (!loaded.texture) {
        return false;
    }
    if (Engine::RawImage* raw = image.Get()) {
        raw->SetTexture(std::move(loaded.texture));
    }
    // Still readable after the move above, which took the texture member alone. Unload needs this
    // flag to tell a downloaded picture from the shared one.
    _isLocalImage = loaded.isLocal;
    return true;
}

void CrossPromoImageView::Unload() {
    Engine::RawImage* raw = image.Get();
    if (raw && !_isLocalImage) {
        raw->SetTexture(nullptr);
    }
}

// The video view

void CrossPromoVideoView::Describe(Engine::Fields& fields) {
    fields.Add("image", image);
    fields.Add("videoPlayer", videoPlayer);
}

void CrossPromoVideoView::OnCreate() {
    if (Engine::VideoPlayer* player = videoPlayer.Get()) {
        player->Prepared.Subscribe({this, &CrossPromoVideoView::OnPrepared});
        player->ErrorReceived.Subscribe({this, &CrossPromoVideoView::OnError});
    }
}

void CrossPromoVideoView::OnDestroy() {
    if (Engine::VideoPlayer* player = videoPlayer.Get()) {
        player->Prepared.Unsubscribe({this, &CrossPromoVideoView::OnPrepared});
        player->ErrorReceived.Unsubscribe({this, &CrossPromoVideoView::OnError});
        // A target that someone else has set on the player is left alone; the view detaches its
        // own texture before giving it up.
        if (player->TargetTexture() == videoTexture) {
            player->SetTargetTexture(nullptr);
        }
    }
    videoTexture.reset();
}

// Prefers the downloaded video and turns to the local one if the configuration allows it. False
// comes from that second case alone, when the local path is blank or does not resolve, and it
// makes the card start its download routine.
bool CrossPromoVideoView::LoadVideo(const CrossPromo& crossPromo) {
    if (Braxil::IsVideoAvailable(crossPromo)) {
        if (const auto path = Braxil::GetVideoPath(crossPromo); path && *path != videoPath) {
            videoPath = *path;
        }
        PrepareAndPlayVideo();
        return true;
    }
    const auto config = Braxil::Config();
    if (config && config->UseLocalVideoWhileDownloading) {
        if (Engine::Trim(crossPromo.localVideoPath).empty()) {
            return false;
        }
        const auto path = Braxil::GetLocalVideoPath(crossPromo);
        if (!path) {
            return false;
        }
        videoPath = *path;
        PrepareAndPlayVideo();
    }
    return true;
}

void CrossPromoVideoView::PrepareAndPlayVideo() {
    // Set before Prepare, because OnPrepared reads it to decide whether playback starts.
    play = true;
    Engine::VideoPlayer* player = videoPlayer.Get();
    if (!player) {
        return;
    }
    player->SetLooping(true);
    player->SetAddress(videoPath);
    // A player that is already prepared starts here; otherwise OnPrepared starts it once
    // preparation is done.
    if (player->IsPrepared()) {
        player->Play();
    } else {
        player->Prepare();
    }
}

void CrossPromoVideoView::Stop() {
    Engine::VideoPlayer* player = videoPlayer.Get();
    if (!player || !player->IsPrepared()) {
        // Preparation may still be under way; with the flag cleared, OnPrepared will not start
        // playback when it finishes.
        play = false;
    }
    if (player && player->IsPlaying()) {
        player->Stop();
    }
}

// Takes the promotion by value, since the routine outlives the call that started it.
Engine::Routine CrossPromoVideoView::DownloadPrepareAndPlayRoutine(CrossPromo crossPromo) {
    if (const auto download = Braxil::DownloadVideo(crossPromo)) {
        co_await Engine::WaitUntil{[download] { return download->isDone; }};
    }
    // A finished download is not proof of a usable file, so availability is asked again before the
    // path is dereferenced.
    if (!play && Braxil::IsVideoAvailable(crossPromo)) {
        videoPath = *Braxil::GetVideoPath(crossPromo);
        PrepareAndPlayVideo();
    }
}

void CrossPromoVideoView::OnPrepared(Engine::VideoPlayer& player) {
    VideoReady.Raise();
    // The texture is reused while the size matches. After a 1280x720 video another of that size
    // keeps it, while a 720x1280 one gets a new texture.
    if (!videoTexture || videoTexture->width != player.Width() || videoTexture->height != player.Height()) {
        videoTexture = std::make_shared<Engine::Texture>();
        videoTexture->width = player.Width();
        videoTexture->height = player.Height();
    }
    if (Engine::RawImage* raw = image.Get()) {
        raw->SetTexture(videoTexture);
    }
    player.SetTargetTexture(videoTexture);
    if (play) {
        player.Play();
    }
}

void CrossPromoVideoView::OnError(Engine::VideoPlayer&, const std::string& message) {
    VideoError.Raise(message);
}

// The card

void CrossPromoCard::Describe(Engine::Fields& fields) {
    fields.Add("content", content);
    fields.Add("image", image);
    fields.Add("video", video);
    fields.Add("titleText", titleText);
    fields.Add("button", button);
    fields.Add("resolution", resolution);
    fields.Add("loadManually", loadManually);
    fields.Add("showPinnedPromo", showPinnedPromo);
    fields.Add("playVideo", playVideo);
    fields.Add("promoMap", promoMap);
}

void CrossPromoCard::OnCreate() {
    if (CrossPromoVideoView* view = video.Get()) {
        view->VideoReady.Subscribe({this, &CrossPromoCard::OnVideoReady});
        view->VideoError.Subscribe({this, &CrossPromoCard::OnVideoError});
    }
    if (Engine::Button* target = button.Get()) {
        target->OnClick().Subscribe({this, &CrossPromoCard::OnClick});
    }
}

void CrossPromoCard::OnEnable() {
    if (_loaded) {
        return;
    }
    // A manual card stays hidden and unsubscribed until Load is called.
    if (loadManually) {
        ShowContent(false);
        return;
    }
    Follow();
}

void CrossPromoCard::OnDisable() {
    Reset();
}

void CrossPromoCard::OnDestroy() {
    StopFollowing();
    if (CrossPromoVideoView* view = video.Get()) {
        view->VideoReady.Unsubscribe({this, &CrossPromoCard::OnVideoReady});
        view->VideoError.Unsubscribe({this, &CrossPromoCard::OnVideoError});
    }
    if (Engine::Button* target = button.Get()) {
        target->OnClick().Unsubscribe({this, &CrossPromoCard::OnClick});
    }
}

void CrossPromoCard::Load() {
    Reset();
    if (loadManually) {
        Follow();
    }
}

// _showVideo chooses which view to stop or unload, so it must be read before it is cleared.
// Clearing _loaded lets the next OnEnable load again.
void CrossPromoCard::Reset() {
    if (_showVideo) {
        if (CrossPromoVideoView* view = video.Get()) {
            view->Stop();
        }
    } else if (CrossPromoImageView* view = image.Get()) {
        view->Unload();
    }
    _loaded = false;
    _showVideo = false;
    _downloadRoutine.Stop();
    StopFollowing();
}

void CrossPromoCard::Follow() {
    // OnEnable and Load can both lead here; the flag keeps the card to one subscription, which
    // StopFollowing then removes once.
    if (!_following) {
        _following = true;
        ModuleState().Subscribe({this, &CrossPromoCard::OnStateChanged});
    }
}

void CrossPromoCard::StopFollowing() {
    if (_following) {
        _following = false;
        ModuleState().Unsubscribe({this, &CrossPromoCard::OnStateChanged});
    }
}

void CrossPromoCard::OnStateChanged(bool, const InitializationResult& state) {
    if (state != InitializationResult::Initialized || !Braxil::CanShowCrossPromo()) {
        ShowContent(false);
        return;
    }
    LoadPromo();
}

void CrossPromoCard::LoadPromo() {
    // A pinned promotion goes before a mapped one, and a random one is the last choice. A promoMap
    // of blanks counts as none.
    const CrossPromo* promo = showPinnedPromo                   ? Braxil::GetPinnedPromo()
                              : !Engine::Trim(promoMap).empty() ? Braxil::GetMappedPromo(promoMap)
                                                                : Braxil::GetRandomPromo();
    if (!promo) {
        return;
    }
    // The card keeps its own copy for clicks, impressions and the download routine, and each new
    // pick may send one impression again.
    _current = *promo;
    _sentImpression = false;
    playVideo ? LoadVideo() : LoadImage();
}

void CrossPromoCard::LoadImage() {
    _loaded = true;
    _showVideo = false;
    if (Engine::Text* title = titleText.Get()) {
        title->SetText(_current->title);
    }
    CrossPromoImageView* view = image.Get();
    // Without a picture neither the impression nor the reveal happens.
    if (!view || !view->LoadImage(*_current, resolution)) {
        return;
    }
    SendImpressionOnce();
    ShowContent(true);
}

void CrossPromoCard::LoadVideo() {
    _loaded = true;
    _showVideo = true;
    if (Engine::Text* title = titleText.Get()) {
        title->SetText(_current->title);
    }
    ShowContent(false); // until the video is prepared, so that no frame of an earlier one shows
    CrossPromoVideoView* view = video.Get();
    if (view && !view->LoadVideo(*_current)) {
        // Stops an earlier download routine first, so it cannot load its older promotion over this
        // one.
        _downloadRoutine.Stop();
        _downloadRoutine = StartRoutine(DownloadVideoRoutine(*_current));
    }
}

Engine::Routine CrossPromoCard::DownloadVideoRoutine(CrossPromo promo) {
    if (const auto download = Braxil::DownloadVideo(promo)) {
        co_await Engine::WaitUntil{[download] { return download->isDone; }};
    } else {
        co_await Engine::NextFrame{};
    }
    // Waits one more frame after the download before asking the view. The answer is not used this
    // time, so a second failure starts no further download.
    co_await Engine::NextFrame{};
    if (CrossPromoVideoView* view = video.Get()) {
        view->LoadVideo(promo);
    }
}

void CrossPromoCard::OnVideoReady() {
    ShowContent(true);
    // Preparing the same promotion again raises the event again; the flag in SendImpressionOnce
    // holds back a second impression.
    SendImpressionOnce();
}

void CrossPromoCard::OnVideoError(const std::string& message) {
    Utilities::LogManager::GetLogger(Owner().Name()).Error(message);
}

void CrossPromoCard::OnClick() {
    if (_current) {
        Braxil::Click(*_current);
    }
}

void CrossPromoCard::SendImpressionOnce() {
    if (!_sentImpression && _current) {
        _sentImpression = true;
        Braxil::SendImpression(*_current);
    }
}

void CrossPromoCard::ShowContent(bool shown) const {
    if (Engine::SceneObject* object = content.Get()) {
        object->SetActive(shown);
    }
}

} // namespace TarnwickGames::BraxilModule::Views
