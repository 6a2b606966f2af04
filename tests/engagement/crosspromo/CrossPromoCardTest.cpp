/*
 * Checks a single promotion card built from a small template: when it appears, which picture or
 * video it shows, and which requests it causes. The tests set the promotions first, then launch
 * the module, then make the card, because the configuration has to be in place when the run
 * starts. The loopback server counts impressions and downloads, while the card's Content object
 * tells whether it is shown.
 */
#include "engagement/crosspromo/CrossPromoFixture.h"
#include "engine/video/ScriptedDecoder.h"

namespace Tests {
namespace {

struct Cards : CrossPromoTest {
    Cards() {
        server.Answer("/a.png", Picture());
        server.Answer("/impression", "");
        server.Answer("/trailer.mp4", Shipped("StreamingAssets/Braxil/skyline-drift.mp4"));
    }

    // Gives one member of the Promos object, not a whole JSON document; SetPromos adds the outer
    // braces. Doubled braces are fmt's escape for single ones. The text in more follows the last
    // member directly, so it has to begin with its own comma, as in , "videoUrl": "...".
    std::string Promo(std::string_view more = {}) const {
        return fmt::format(R"("a": {{"title": "Harbour Run", "clickUrl": "https://store.test/harbour",
                                   "impressionUrl": "{}", "hrImages": ["{}"], "localImagePath": "CrossPromo/SkylineDrift"{}}})",
                           server.Url("/impression"), server.Url("/a.png"), more);
    }

    static std::string Title(const CrossPromoCard& card) {
        return card.Owner().FindDescendant("Title")->GetComponent<Text>()->GetText();
    }
    static const RawImage& Raw(const CrossPromoCard& card, std::string_view view) {
        return *card.Owner().FindDescendant(view)->GetComponent<RawImage>();
    }
};

TEST_F(Cards, ACardShowsItsPromotionOnceTheModuleIsReadyAndSendsOneImpressionForEachLoad) {
    SetPromos(Promo());
    Start();
    CrossPromoCard& card = MakeCard();
    // The card exists before the module here, so it has to wait for the module's result rather
    // than find it ready.
    Frames(2);
    EXPECT_FALSE(Shown(card)) << "the module has not started";
    StartModule();
    ASSERT_TRUE(Await([&card] { return Shown(card); }));
    EXPECT_EQ(Title(card), "Harbour Run");
    EXPECT_TRUE(Raw(card, "Picture").GetTexture());
    EXPECT_FALSE(card.Owner().FindDescendant("Picture")->GetComponent<CrossPromoImageView>()->ShowsLocalImage());
    ASSERT_TRUE(Await([this] { return server.Count("/impression") == 1; }));

    // Switching the card off and on makes it load again, which is what brings the second
    // impression.
    card.Owner().SetActive(false);
    EXPECT_FALSE(Raw(card, "Picture").GetTexture()) << "a downloaded picture goes with the card";
    card.Owner().SetActive(true);
    ASSERT_TRUE(Await([this] { return server.Count("/impression") == 2; }));
    // Extra frames after the second impression, so that a repeated one would show up in the count.
    Frames(5);
    EXPECT_EQ(server.Count("/impression"), 2);

    card.Owner().FindChild("Content")->GetComponent<Button>()->OnClick().Raise();
    EXPECT_THAT(addresses->opened, testing::ElementsAre("https://store.test/harbour"));
}

TEST_F(Cards, APictureThatCannotBeShownFallsBackToTheLocalOneAndStillCounts) {
    SetPromos(Promo());
    Launch();
    // Launch has already fetched the picture. Emptying the stored file before the card is made
    // leaves the module with an entry whose content cannot be decoded, which is the case that
    // needs the fallback.
    FileSystem::Current().Replace(Images().begin()->second, "");
    CrossPromoCard& card = MakeCard();
    // No waiting is needed: the module has its result, so the card loads while MakeCard activates
    // it.
    ASSERT_TRUE(Shown(card));
    EXPECT_TRUE(card.Owner().FindDescendant("Picture")->GetComponent<CrossPromoImageView>()->ShowsLocalImage());
    EXPECT_EQ(log->Count("File is invalid. Local image will be used instead."), 1);
    card.Owner().SetActive(false);
    EXPECT_TRUE(Raw(card, "Picture").GetTexture()) << "the shared local picture stays";
    ASSERT_TRUE(Await([this] { return server.Count("/impression") == 1; }));
}

TEST_F(Cards, ACardStaysHiddenWithoutPromotionsOrWhenItLoadsManually) {
    SetPromos("");
    Launch();
    EXPECT_FALSE(Shown(MakeCard()));
    SetPromos(Promo());
    Launch();
    CrossPromoCard& manual = MakeCard(R"("loadManually": true)");
    // These frames give the card a chance to load by itself; only the explicit Load below may show
    // it.
    Frames(3);
    EXPECT_FALSE(Shown(manual));
    manual.Load();
    EXPECT_TRUE(Shown(manual));
}

TEST_F(Cards, AVideoCardDownloadsItsVideoOnceAndShowsItLoopingOnlyWhenItIsPrepared) {
    // No localVideoPath is given, so the cards have nothing to play until the download is there.
    SetPromos(Promo(fmt::format(R"(, "videoUrl": "{}", "remoteVideoExtension": ".mp4")", server.Url("/trailer.mp4"))));
    Launch();
    CrossPromoCard& first = MakeCard(R"("playVideo": true)");
    CrossPromoCard& second = MakeCard(R"("playVideo": true)");
    EXPECT_FALSE(Shown(first)) << "no local video to play meanwhile";
    ASSERT_TRUE(Await([&] { return Shown(first) && Shown(second); }));
    EXPECT_EQ(server.Count("/trailer.mp4"), 1) << "both cards wait for one download";
    // The entries are keyed by the full address of the video and hold the path of the stored file.
    const std::string path = Braxil::Instance().Data().videos.entries.at(server.Url("/trailer.mp4"));
    EXPECT_TRUE(path.ends_with(".mp4"));

    const auto* view = first.Owner().FindChild("Player")->GetComponent<CrossPromoVideoView>();
    const auto* player = first.Owner().FindChild("Player")->GetComponent<VideoPlayer>();
    EXPECT_EQ(view->VideoPath(), path);
    EXPECT_TRUE(player->IsLooping());
    ASSERT_TRUE(view->VideoTexture());
    EXPECT_GT(player->Width(), 0);
    EXPECT_EQ(view->VideoTexture()->width, player->Width()) << "a texture of the video's size";
    EXPECT_EQ(view->VideoTexture()->height, player->Height());
    EXPECT_EQ(Raw(first, "Movie").GetTexture(), view->VideoTexture());
    const auto version = view->VideoTexture()->version;
    // Each poll also runs the game for 0.05 seconds, so that playback moves on. From version 2 the
    // texture has to reach at least 6.
    ASSERT_TRUE(Await([&] {
        Run(0.05);
        return view->VideoTexture()->version > version + 3;
    })) << "frames are shown";
    Run(3);
    EXPECT_TRUE(player->IsPlaying()) << "past the end of a two-second video";
    EXPECT_TRUE(Await([this] { return server.Count("/impression") == 2; })) << "one for each card";
}

TEST_F(Cards, AVideoOfAnotherSizeGetsATextureOfItsOwnSize) {
    // Takes the place of the fixture's FFmpeg decoder and has to be provided before Launch. The
    // two files get different sizes, 4 by 2 and 8 by 6, so the texture's size tells which video it
    // belongs to.
    auto decoder = std::make_shared<ScriptedDecoder>();
    decoder->Add(platform.assetsFolder + "/StreamingAssets/small.mp4", 4, 2, 5, 25);
    decoder->Add(platform.assetsFolder + "/StreamingAssets/large.mp4", 8, 6, 5, 25);
    platform.Provide<IVideoDecoder>(decoder);
    SetPromos(R"("small": {"videoUrl": "https://promo.test/small.mp4", "localVideoPath": "small.mp4"},
                 "large": {"videoUrl": "https://promo.test/large.mp4", "localVideoPath": "large.mp4"})");
    Launch();
    CrossPromoCard& card = MakeCard(R"("playVideo": true, "promoMap": "small")");
    const auto* view = card.Owner().FindChild("Player")->GetComponent<CrossPromoVideoView>();
    ASSERT_TRUE(Await([&card] { return Shown(card); }));
    // Holding the first texture keeps it alive, so a new one cannot get the same address and the
    // pointer comparison below is reliable.
    const std::shared_ptr<Texture> small = view->VideoTexture();
    EXPECT_EQ(std::pair(small->width, small->height), std::pair(4, 2));

    // The map is changed while the card is off; switching it on again loads the promotion for the
    // new map.
    card.Owner().SetActive(false);
    card.SetPromoMap("large");
    card.Owner().SetActive(true);
    ASSERT_TRUE(Await([view, small] { return view->VideoTexture() != small; }));
    EXPECT_EQ(std::pair(view->VideoTexture()->width, view->VideoTexture()->height), std::pair(8, 6));
    EXPECT_EQ(Raw(card, "Movie").GetTexture(), view->VideoTexture());
    EXPECT_TRUE(server.Requests().empty()) << "the local videos play meanwhile; the downloads are not asked for";
}

TEST_F(Cards, TheShippedPromotionPlaysItsLocalVideoWithoutADownload) {
    // No SetPromos call comes before this, so the run reads the shipped configuration.
    Launch();
    CrossPromoCard& card = MakeCard(R"("playVideo": true, "showPinnedPromo": true)");
    ASSERT_TRUE(Await([&card] { return Shown(card); }));
    EXPECT_EQ(Title(card), "SKYLINE DRIFT");
    EXPECT_EQ(card.Owner().FindChild("Player")->GetComponent<CrossPromoVideoView>()->VideoPath(),
              Resources::StreamingAssetsPath() + "/Braxil/skyline-drift.mp4");
    EXPECT_TRUE(server.Requests().empty());
}

} // namespace
} // namespace Tests
