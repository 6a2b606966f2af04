#include "engagement/crosspromo/CrossPromoFixture.h"
#include "engagement/crosspromo/Picture.h"

#include <png.h>
#include <stb/stb_image_write.h>

#include <array>

namespace Tests {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::Key;

struct Downloads : CrossPromoTest {
    Downloads() {
        for (const char* path : {"/a-hr.png", "/a-lr.png", "/b-hr.png"}) {
            server.Answer(path, Picture());
        }
        server.Answer("/missing.png", "not here", 404);
        server.Answer("/empty.png", "");
    }

    std::string TwoPromos() const {
        return fmt::format(R"("a": {{"hrImages": ["{}"], "lrImages": ["{}"]}}, "b": {{"hrImages": ["{}"]}})",
                           server.Url("/a-hr.png"), server.Url("/a-lr.png"), server.Url("/b-hr.png"));
    }
};

TEST_F(Downloads, EveryImageIsDownloadedOnceWithTheRefererAndItsFileIsDeletedWhenItsPromotionIsDropped) {
    SetPromos(TwoPromos());
    Launch();
    ASSERT_EQ(Braxil::Instance().State().Value(), InitializationResult::Initialized);
    EXPECT_THAT(server.Requests(), Each(Field(&PromoServer::Request::referer, "http://com.vantari.blitz.arena")));
    EXPECT_EQ(server.Requests().size(), 3u);
    const auto images = Images();
    ASSERT_EQ(images.size(), 3u);
    for (const auto& [address, path] : images) {
        EXPECT_EQ(std::filesystem::path(path).parent_path(), dataFolder.Path());
        EXPECT_EQ(std::filesystem::path(path).filename().string().size(), 36u) << "named by a GUID";
        EXPECT_EQ(FileSystem::Current().Read(path), Picture());
    }
    EXPECT_THAT(Preferences::GetString(Braxil::PersistentDataKey), testing::HasSubstr(R"("m_keys")"));

    Launch();
    EXPECT_EQ(server.Requests().size(), 3u) << "the downloads of the last launch are kept";
    EXPECT_EQ(Images(), images);

    // An empty address keeps every download, since it might stand for any of them.
    SetPromos(fmt::format(R"("a": {{"hrImages": ["{}", ""]}})", server.Url("/a-hr.png")));
    Launch();
    EXPECT_EQ(Images(), images);

    SetPromos(fmt::format(R"("a": {{"hrImages": ["{}"]}})", server.Url("/a-hr.png")));
    Launch();
    EXPECT_THAT(Images(), ElementsAre(Key(server.Url("/a-hr.png"))));
    EXPECT_TRUE(std::filesystem::exists(images.at(server.Url("/a-hr.png"))));
    EXPECT_FALSE(std::filesystem::exists(images.at(server.Url("/b-hr.png"))));
    EXPECT_FALSE(std::filesystem::exists(images.at(server.Url("/a-lr.png"))));
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(Downloads, AFailedDownloadIsNotRecordedAndIsTriedAgainAtTheNextStart) {
    SetPromos(fmt::format(R"("a": {{"hrImages": ["{}", "{}", "{}"]}})", server.Url("/missing.png"),
                          server.Url("/empty.png"), server.Url("/a-hr.png")));
    Launch();
    EXPECT_EQ(Braxil::Instance().State().Value(), InitializationResult::Initialized);
    EXPECT_THAT(Images(), ElementsAre(Key(server.Url("/a-hr.png"))));
    EXPECT_EQ(std::ranges::count_if(std::filesystem::directory_iterator(dataFolder.Path()),
                                    [](const auto& entry) { return entry.path().filename().string().size() == 36; }),
              1)
        << "no file for a failed download";
    Launch();
    EXPECT_EQ(server.Count("/missing.png"), 2);
    EXPECT_EQ(server.Count("/empty.png"), 2);
    EXPECT_EQ(server.Count("/a-hr.png"), 1);
}

TEST_F(Downloads, ShippedPicturesAreCopiedFromTheLocalCacheWithoutARequest) {
    SetPromos(fmt::format(R"("a": {{"hrImages": ["https://promo.test/a.png", "{}"]}})", server.Url("/a-hr.png")));
    SetLocalCache(R"({"streamingAssets": {"m_keys": ["https://promo.test/a.png"],
                                          "m_values": ["Braxil/skyline-drift-lr.png"]}})");
    Launch();
    const std::string rewritten = Resources::StreamingAssetsPath() + "/Braxil/skyline-drift-lr.png";
    EXPECT_EQ(Braxil::GetCrossPromoData()->Promos.Find("a")->hrImages[0], rewritten);
    ASSERT_TRUE(Images().contains(rewritten));
    EXPECT_TRUE(BraxilUtility::LiesIn(Images().at(rewritten), dataFolder.Path()));
    EXPECT_EQ(FileSystem::Current().Read(Images().at(rewritten)), Picture());
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(Downloads, TheShippedPromotionNeedsNoNetwork) {
    Launch();
    ASSERT_TRUE(Braxil::CanShowCrossPromo());
    EXPECT_EQ(Images().size(), 3u);
    const CrossPromo& promo = *Braxil::GetPinnedPromo();
    EXPECT_EQ(promo.title, "SKYLINE DRIFT");
    for (const auto resolution :
         {Resolution::LowResolution, Resolution::MediumResolution, Resolution::HighResolution}) {
        const LoadedImage image = Braxil::LoadImage(promo, resolution, 0);
        ASSERT_TRUE(image.texture);
        EXPECT_FALSE(image.isLocal);
        EXPECT_EQ(image.texture->width * 9, image.texture->height * 16);
    }
    EXPECT_TRUE(Braxil::LoadLocalImage(promo).texture);
    EXPECT_TRUE(std::filesystem::exists(*Braxil::GetLocalVideoPath(promo)));
    EXPECT_TRUE(server.Requests().empty());
}

/// A JPEG picture of one colour.
std::string Jpeg(int width, int height, std::array<std::uint8_t, 3> colour) {
    std::vector<std::uint8_t> pixels;
    for (int pixel = 0; pixel < width * height; ++pixel) {
        pixels.insert(pixels.end(), colour.begin(), colour.end());
    }
    std::string bytes;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
    };
    stbi_write_jpg_to_func(append, &bytes, width, height, 3, pixels.data(), 90);
    return bytes;
}

/// A PNG picture of one grey.
std::string Png(int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_GRAY;
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, 128);
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
    return bytes;
}

void PutBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int byte = 0; byte < size; ++byte) {
        bytes[at + byte] = static_cast<char>(value >> (8 * (size - 1 - byte)));
    }
}

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char each : bytes) {
        crc ^= static_cast<std::uint8_t>(each);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

/// The picture with the size that its header declares changed, the rest as it was.
std::string Claiming(std::string picture, std::uint32_t width, std::uint32_t height) {
    if (picture.starts_with("\x89PNG")) {
        PutBigEndian(picture, 16, width, 4); // in the header chunk, whose check sum follows it
        PutBigEndian(picture, 20, height, 4);
        PutBigEndian(picture, 29, Crc32(std::string_view(picture).substr(12, 17)), 4);
    } else {
        const std::size_t frame = picture.find("\xff\xc0"); // the frame: length, precision, height, width
        PutBigEndian(picture, frame + 5, height, 2);
        PutBigEndian(picture, frame + 7, width, 2);
    }
    return picture;
}

TEST_F(Downloads, PNGAndJPEGPicturesShowAndBrokenOrOversizedOnesFallBackToTheLocalPicture) {
    struct Case {
        const char* path;
        std::string bytes;
        int width; ///< 0: the local picture is shown instead
    };
    const std::string jpeg = Jpeg(32, 18, {200, 30, 40});
    const Case cases[] = {
        {"/p.png", Picture(), 320},
        {"/p.jpg", jpeg, 32},
        {"/largest.png", Png(1, MaxPictureSide), 1},
        {"/largest.jpg", Jpeg(MaxPictureSide, 2, {0, 0, 0}), MaxPictureSide},
        {"/wide.png", Png(MaxPictureSide + 1, 1), 0},
        {"/tall.jpg", Jpeg(1, MaxPictureSide + 1, {0, 0, 0}), 0},
        {"/huge.png", Claiming(Picture(), 1'000'000, 1'000'000), 0},
        {"/huge.jpg", Claiming(jpeg, 60'000, 60'000), 0},
        {"/cut.jpg", jpeg.substr(0, jpeg.size() / 2), 0},
        {"/cut.png", Picture().substr(0, 100), 0},
        {"/text.png", "<html>not found</html>", 0},
    };
    std::string addresses;
    for (const Case& test : cases) {
        server.Answer(test.path, test.bytes);
        addresses += fmt::format(R"({}"{}")", addresses.empty() ? "" : ", ", server.Url(test.path));
    }
    SetPromos(fmt::format(R"("a": {{"hrImages": [{}], "localImagePath": "CrossPromo/SkylineDrift"}})", addresses));
    Launch();
    const CrossPromo& promo = *Braxil::GetPinnedPromo();
    const auto local = Braxil::LoadLocalImage(promo).texture;
    ASSERT_TRUE(local);
    int index = 0;
    int fallbacks = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        const LoadedImage image = Braxil::LoadImage(promo, Resolution::HighResolution, index++);
        ASSERT_TRUE(image.texture);
        EXPECT_EQ(image.isLocal, test.width == 0);
        fallbacks += test.width == 0 ? 1 : 0;
        if (test.width == 0) {
            EXPECT_EQ(image.texture.get(), local.get());
            continue;
        }
        EXPECT_EQ(image.texture->width, test.width);
        EXPECT_EQ(image.texture->pixels.size(),
                  static_cast<std::size_t>(image.texture->width) * image.texture->height * 4);
    }
    EXPECT_EQ(log->Count("File is invalid. Local image will be used instead."), fallbacks);
    const auto red = Braxil::LoadImage(promo, Resolution::HighResolution, 1).texture->pixels;
    EXPECT_NEAR(red[0], 200, 8);
    EXPECT_NEAR(red[1], 30, 8);
    EXPECT_NEAR(red[2], 40, 8);
    EXPECT_EQ(red[3], 255);
}

/// Promotion data that would lead a file out of its folder.
struct Escape {
    const char* name;
    const char* promo;
    const char* logged;
};

class OutsideData : public Downloads, public testing::WithParamInterface<Escape> {};

TEST_P(OutsideData, CannotLeadOutOfItsFolders) {
    SetPromos(fmt::format(R"("a": {{"title": "A", {}}})", fmt::format(fmt::runtime(GetParam().promo), server.Url(""))));
    SetLocalCache(fmt::format(R"({{"streamingAssets": {{"m_keys": ["{}"], "m_values": ["../Config/x.png"]}}}})",
                              server.Url("/up.png")));
    Launch();
    const CrossPromo& promo = *Braxil::GetMappedPromo("a");
    EXPECT_FALSE(Braxil::LoadLocalImage(promo).texture);
    EXPECT_FALSE(Braxil::GetLocalVideoPath(promo));
    if (const auto download = Braxil::DownloadVideo(promo)) {
        ASSERT_TRUE(Await([download] { return download->isDone; }));
        EXPECT_EQ(download->succeeded, download->path.starts_with(dataFolder.Path()));
    }
    for (const auto& [address, path] : Braxil::Instance().Data().videos.entries) {
        EXPECT_EQ(std::filesystem::path(path).parent_path(), dataFolder.Path());
        EXPECT_EQ(std::filesystem::path(path).filename().string().size(), 36u) << "no extension";
    }
    for (const auto& [address, path] : Images()) {
        EXPECT_TRUE(BraxilUtility::LiesIn(path, dataFolder.Path())) << path;
    }
    EXPECT_GE(log->Count(GetParam().logged), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Promotions, OutsideData,
    testing::Values(Escape{"LocalPaths",
                           R"("localImagePath": "../../../etc/hostname", "localVideoPath": "../../x.mp4")",
                           "localImagePath is invalid"},
                    Escape{"AbsolutePaths", R"("localImagePath": "/etc/hostname", "localVideoPath": "/etc/hostname")",
                           "lies outside the streaming assets"},
                    Escape{"Extension", R"("videoUrl": "{}/a-hr.png", "remoteVideoExtension": "/../../../tmp/escaped")",
                           "is not a file extension"},
                    Escape{"CachedFile", R"("hrImages": ["{}/up.png"])", "lies outside the streaming assets"},
                    Escape{"NotTheWeb", R"("hrImages": ["file:///etc/hostname"], "videoUrl": "file:///etc/hostname")",
                           "Not an HTTP or HTTPS address"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Downloads, PruningDeletesNothingOutsideTheDataFolder) {
    const TemporaryFolder elsewhere;
    const std::string outside = elsewhere.Path() + "/keep.png";
    Start();
    FileSystem::Current().Replace(outside, "precious");
    ModuleData stored;
    stored.images.entries = {{"https://promo.test/old.png", outside},
                             {"https://promo.test/up.png", dataFolder.Path() + "/../keep.png"}};
    Preferences::SetString(Braxil::PersistentDataKey, ToJson(stored));
    Preferences::SetInt(Braxil::MigrationKey, 1);
    Preferences::Save();
    SetPromos(fmt::format(R"("a": {{"hrImages": ["{}"]}})", server.Url("/a-hr.png")));
    Launch();
    EXPECT_EQ(FileSystem::Current().Read(outside), "precious");
    EXPECT_THAT(Images(), ElementsAre(Key(server.Url("/a-hr.png"))));
    EXPECT_EQ(log->Count("lies outside the data folder and is not deleted"), 2);
}

TEST_F(Downloads, AnOlderBareMapIsConvertedOnceAnInstallation) {
    Start();
    Preferences::SetString(Braxil::PersistentDataKey, R"({"m_keys": ["a"], "m_values": ["/nowhere"]})");
    Braxil::MigrateToPersistentData();
    EXPECT_EQ(Preferences::GetString(Braxil::PersistentDataKey),
              R"({"images":{"m_keys":["a"],"m_values":["/nowhere"]},"videos":{"m_keys":[],"m_values":[]}})");
    EXPECT_EQ(Preferences::GetInt(Braxil::MigrationKey), 1);

    Preferences::DeleteKey(Braxil::MigrationKey);
    Preferences::SetString(Braxil::PersistentDataKey, "{}");
    Migrations::Apply(); // nothing to convert, and yet the flag is set
    Preferences::SetString(Braxil::PersistentDataKey, R"({"m_keys": ["b"], "m_values": ["/nowhere"]})");
    Braxil::MigrateToPersistentData();
    EXPECT_EQ(Preferences::GetString(Braxil::PersistentDataKey), R"({"m_keys": ["b"], "m_values": ["/nowhere"]})");
}

TEST_F(Downloads, RemoteConfigurationLateByMoreThanTheSharedTimeoutFailsTheStartUntilTheImagesAreIn) {
    SetPromos(fmt::format(R"("a": {{"hrImages": ["{}"]}})", server.Url("/a-hr.png")));
    Start();
    TarnwickGames::Orrin::Managers::InternetConnectionManager::Inject();
    TarnwickGames::Orrin::Managers::TimeoutManager::Instance()->StartListeningForTimeout(
        TarnwickGames::Orrin::Managers::TimeoutManager::InitializationContext, [] {});
    std::vector<InitializationResult> states;
    Braxil::Instance().Initialize();
    const_cast<TarnwickGames::Utilities::Subject<InitializationResult>&>(Braxil::Instance().State())
        .Subscribe([&states](bool, const InitializationResult& state) { states.push_back(state); });
    Run(11);
    EXPECT_EQ(Braxil::Instance().State().Value(), InitializationResult::Initializing) << "waiting for Skarn";
    TarnwickGames::SkarnModule::Skarn::Instance().Initialize();
    EXPECT_EQ(Braxil::Instance().FailureReason(), FailureReason::Timeout);
    ASSERT_TRUE(Await([] { return Braxil::Instance().Ready(); }));
    EXPECT_THAT(states, ElementsAre(InitializationResult::Initializing, InitializationResult::FailedToInitialize,
                                    InitializationResult::Initialized));
}

TEST_F(Downloads, StartedOfflineTheModuleStartsLateOnceTheConnectionReturns) {
    SetPromos(fmt::format(R"("a": {{"hrImages": ["{}"]}})", server.Url("/a-hr.png")));
    SetOnline(false);
    Launch();
    EXPECT_EQ(Braxil::Instance().FailureReason(), FailureReason::NoInternet);
    EXPECT_TRUE(server.Requests().empty());
    SetOnline(true);
    Run(3);
    ASSERT_TRUE(Await([] { return Braxil::Instance().Ready(); }));
    EXPECT_TRUE(Braxil::Instance().LateInitialized());
    EXPECT_THAT(Images(), ElementsAre(Key(server.Url("/a-hr.png"))));
}

TEST_F(Downloads, APromotionIsPinnedMappedOrRandom) {
    SetPromos(R"("a": {"title": "A"}, "b": {"title": "B"}, "c": {"title": "C"})", R"(, "Enabled": true)");
    Launch();
    EXPECT_EQ(Braxil::GetMappedPromo("b")->title, "B");
    std::set<std::string> drawn;
    for (int i = 0; i < 60; ++i) {
        drawn.insert(Braxil::GetMappedPromo("unknown")->title);
        drawn.insert(Braxil::GetPinnedPromo()->title);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"A", "B", "C"}));
    EXPECT_EQ(log->Count("PinnedPromoId is invalid! Selecting random."), 60);
    EXPECT_EQ(log->Count("No promotion data found for unknown. Selecting random."), 60);
    Braxil::GetCrossPromoData()->PinnedPromoId = "gone";
    EXPECT_NE(Braxil::GetPinnedPromo(), nullptr);
    EXPECT_EQ(log->Count("No promotion data found for pinned promo id gone. Selecting random."), 1);
    Braxil::GetCrossPromoData()->PinnedPromoId = "c";
    EXPECT_EQ(Braxil::GetPinnedPromo()->title, "C");
    Braxil::GetCrossPromoData()->Promos = {};
    EXPECT_EQ(Braxil::GetPinnedPromo(), nullptr);
    EXPECT_FALSE(Braxil::CanShowCrossPromo());
}

TEST_F(Downloads, RemoteDataKeepsTheOrderOfItsPromotionsAndIsCachedAsItReads) {
    Start();
    BraxilConfig config;
    const Fields fields = Fields::Of(config);
    const Engine::Field& data = *fields.Find("CrossPromoData");
    EXPECT_EQ(data.RemoteSetting()->Name, "crossPromoData");
    const std::string remote = R"({"PinnedPromoId": "z", "Promos": {"z": {"title": "Z", "iosAppID": 1234567890123},
        "a": {"title": "A", "hrImages": ["h"], "unknown": 1}, "m": {"title": "M"}}})";
    data.Assign(JsonReader::Parse(remote, "remote"));
    Strings ids;
    for (const auto& [id, promo] : config.crossPromoData.Promos.Entries()) {
        ids.push_back(id);
    }
    EXPECT_THAT(ids, ElementsAre("z", "a", "m"));
    EXPECT_EQ(config.crossPromoData.Promos.Find("z")->iosAppID, 1234567890123);
    const JsonWriter written;
    data.Write(written);
    BraxilConfig again;
    Fields::Of(again).Find("CrossPromoData")->Assign(JsonReader::Parse(written.Text(), "cache"));
    EXPECT_EQ(ToJson(again.crossPromoData), ToJson(config.crossPromoData));
    EXPECT_EQ(again.crossPromoData.Promos.Entries()[1].second.hrImages, Strings{"h"});
}

} // namespace
} // namespace Tests
