#pragma once

#include "core/managers/InternetConnectionManager.h"
#include "core/managers/TimeoutManager.h"
#include "engagement/crosspromo/Braxil.h"
#include "engagement/crosspromo/views/CrossPromoViews.h"
#include "engine/platform/Preferences.h"
#include "host/CurlHttpClient.h"
#include "host/FfmpegVideoDecoder.h"
#include "remoteconfig/Skarn.h"
#include "support/RuntimeTest.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace Tests {

using namespace TarnwickGames::BraxilModule;
using namespace TarnwickGames::BraxilModule::Views;
using TarnwickGames::Orrin::FailureReason;
using TarnwickGames::Orrin::InitializationResult;

/// The promotions' web server, on loopback: it answers the paths it was given and notes every request.
class PromoServer {
public:
    struct Request {
        std::string path;
        std::string referer;
    };

    PromoServer() {
        _server.set_keep_alive_max_count(1); // so that stopping does not wait for idle connections
        _url = "http://127.0.0.1:" + std::to_string(_server.bind_to_any_port("127.0.0.1"));
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) {
            std::this_thread::yield();
        }
    }
    ~PromoServer() {
        _server.stop();
        _thread.join();
    }

    /// The address of a path, as "http://127.0.0.1:port/a.png".
    std::string Url(std::string_view path) const { return _url + std::string(path); }

    void Answer(const std::string& path, std::string body, int status = 200) {
        _server.Get(
            path, [this, body = std::move(body), status](const httplib::Request& request, httplib::Response& response) {
                {
                    const std::lock_guard lock(_mutex);
                    _requests.push_back({request.path, request.get_header_value("referer")});
                }
                response.status = status;
                response.set_content(body, "application/octet-stream");
            });
    }

    std::vector<Request> Requests() const {
        const std::lock_guard lock(_mutex);
        return _requests;
    }
    int Count(std::string_view path) const {
        const auto requests = Requests();
        return static_cast<int>(std::ranges::count(requests, path, &Request::path));
    }

private:
    httplib::Server _server;
    std::thread _thread;
    std::string _url;
    mutable std::mutex _mutex;
    std::vector<Request> _requests;
};

/// A run with the cross-promotion module against a promotion server on loopback, with the real HTTP client and video
/// decoder of the desktop. Remote configuration has no provider, so it fails at once and the module goes on.
struct CrossPromoTest : RuntimeTest {
    CrossPromoTest() {
        platform.Provide<IHttpClient>(std::make_shared<Host::CurlHttpClient>());
        platform.Provide<IVideoDecoder>(std::make_shared<Host::FfmpegVideoDecoder>());
    }

    /// The bytes of a shipped file.
    static std::string Shipped(const std::string& file) {
        std::ifstream stream(SourcePath("assets/" + file), std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), {}};
    }
    static std::string Picture() { return Shipped("StreamingAssets/Braxil/skyline-drift-lr.png"); }

    /// Promotions as JSON members, as in R"("a": {"hrImages": ["..."]})".
    void SetPromos(const std::string& promos, const std::string& more = {}) {
        SetAsset("Config/BraxilConfig.json",
                 fmt::format(R"({{"CrossPromoData": {{"Promos": {{{}}}}}{}}})", promos, more));
    }
    void SetLocalCache(const std::string& addressToFile) {
        SetAsset("StreamingAssets/braxil-cache.json", addressToFile);
    }

    /// A new run on the same data folder whose cross-promotion module is started; waits for its first result.
    void Launch() {
        if (runtime) {
            runtime->Quit();
        }
        Start();
        StartModule();
    }

    /// Starts cross-promotion and remote configuration in the present run, and waits for the first result.
    void StartModule() {
        TarnwickGames::Orrin::Managers::InternetConnectionManager::Inject();
        Braxil::Inject();
        Braxil::Instance().Initialize();
        TarnwickGames::SkarnModule::Skarn::Instance().Initialize();
        ASSERT_TRUE(Await([] { return TarnwickGames::Orrin::IsDecided(Braxil::Instance().State().Value()); }));
    }

    static std::map<std::string, std::string> Images() { return Braxil::Instance().Data().images.entries; }

    /// A card whose picture and video views are both there, with more fields of its own as in R"("playVideo": true)".
    /// Made active, so it starts to follow the module at once.
    CrossPromoCard& MakeCard(std::string_view fields = {}) {
        const std::string name = fmt::format("Test/Card{}", ++_cards);
        SetAsset(name + ".json", fmt::format(R"({{"name": "Card",
            "CrossPromoCard": {{"content": "Content", "image": "Picture", "video": "Player", "titleText": "Title",
                                "button": "Content"{}{}}},
            "children": [
                {{"name": "Player", "VideoPlayer": {{}}, "CrossPromoVideoView": {{"image": "Movie", "videoPlayer": "."}}}},
                {{"name": "Content", "active": false, "Button": {{}}, "children": [
                    {{"name": "Picture", "RawImage": {{}}, "CrossPromoImageView": {{"image": "."}}}},
                    {{"name": "Movie", "RawImage": {{}}}}, {{"name": "Title", "Text": {{}}}}]}}]}})",
                                             fields.empty() ? "" : ", ", fields));
        return Instantiate(*Resources::LoadTemplate(name)->GetComponent<CrossPromoCard>());
    }
    static bool Shown(const CrossPromoCard& card) { return card.Owner().FindChild("Content")->ActiveSelf(); }

    PromoServer server;

private:
    int _cards = 0;
};

} // namespace Tests
