#pragma once

#include "core/debug/ModuleDebugger.h"
#include "core/lifecycle/Module.h"
#include "engagement/crosspromo/BraxilConfig.h"
#include "engine/render/Texture.h"

#include <memory>
#include <set>

namespace TarnwickGames::BraxilModule {

/// A file download that a card can wait for.
struct Download {
    bool isDone = false;
    /// Only a download that succeeded has a file.
    bool succeeded = false;
    std::string path;
};

/// A picture for a card: a downloaded one, which the caller owns, or the shared local one.
struct LoadedImage {
    std::shared_ptr<const Engine::Texture> texture;
    bool isLocal = false;
};

class Braxil;

class BraxilDebugger final : public Orrin::ModuleDebugger<BraxilDebugger, Braxil, BraxilConfig> {
private:
    void InitializeOptionalParameters() override;
};

/// Cross-promotion: the publisher's other games, shown by cards. Its start waits for remote configuration, maps the
/// pictures that ship with the game onto their addresses, downloads every promotion image once into the data folder
/// and remembers where each lies across launches. The cards ask it what to show, and it sends their impressions and
/// opens their addresses. Promotion data comes from outside: nothing in it leads a file out of its folder.
class Braxil final : public Orrin::Module<Braxil, BraxilConfig, BraxilDebugger> {
public:
    /// The download map, as JSON.
    static constexpr std::string_view PersistentDataKey = "persistentData";
    /// Set to 1 once an older download map has been converted.
    static constexpr std::string_view MigrationKey = "braxil_toPersistentData";
    /// In the streaming assets folder: the shipped pictures and videos by address.
    static constexpr std::string_view LocalCacheFile = "/braxil-cache.json";
    /// The largest picture or video downloaded; a longer answer fails as a download.
    static constexpr std::size_t MaxDownloadBytes = std::size_t{32} << 20;

    Utilities::Logger& Logger() override { return _logger; }

    /// The load hook: the debug page, the configuration for remote settings, and the start when it is asked for.
    static void Inject();

    /// Ready, with at least one promotion.
    static bool CanShowCrossPromo();
    /// Null without a configuration.
    static CrossPromoData* GetCrossPromoData();

    // A promotion lives in the configuration: keep a copy rather than the pointer.
    static const CrossPromo* GetPinnedPromo();
    /// The promotion of that id, or else a random one.
    static const CrossPromo* GetMappedPromo(std::string_view map);
    static const CrossPromo* GetRandomPromo();

    static LoadedImage LoadRandomImage(const CrossPromo& promo, Resolution resolution);
    static LoadedImage LoadImage(const CrossPromo& promo, Resolution resolution, int index);
    static LoadedImage LoadLocalImage(const CrossPromo& promo);

    /// The video has been downloaded.
    static bool IsVideoAvailable(const CrossPromo& promo);
    static std::optional<std::string> GetVideoPath(const CrossPromo& promo);
    static std::optional<std::string> GetLocalVideoPath(const CrossPromo& promo);
    /// Null when there is no video or it is downloaded already; the running download when one is.
    static std::shared_ptr<const Download> DownloadVideo(const CrossPromo& promo);

    static void SendImpression(const CrossPromo& promo);
    static void Click(const CrossPromo& promo);

    /// Converts the bare address-to-file map of older versions, once an installation.
    static void MigrateToPersistentData();
    /// Writes the local cache into the streaming assets folder, for the build that prepares it.
    static void WriteLocalCache(const LocalCache& cache);

    const ModuleData& Data() const { return _data; }

private:
    void OnInitialize(Orrin::SetResult setResult) override;
    void Continue();
    void OnTimeout();
    void ImportLocalCache();
    static Engine::Routine DownloadImages(std::vector<std::string> addresses);
    void FinishStart();
    void SaveData();
    /// Fetches the address, or reads it from the streaming assets when the local cache put it there, and keeps a
    /// successful answer in a new file of the data folder.
    void DownloadFile(const std::string& address, const std::string& extension,
                      std::function<void(const std::string& path, bool succeeded)> onDone);
    void StoreDownload(const std::string& path, const std::string& bytes,
                       const std::function<void(const std::string& path, bool succeeded)>& onDone);

    Utilities::Logger& _logger = Utilities::LogManager::GetLogger("Braxil");
    Orrin::SetResult _setResult;
    ModuleData _data;
    std::map<std::string, std::shared_ptr<Download>> _videoDownloads;
    std::set<std::string> _imageDownloads;
    /// The addresses that the local cache rewrote into files of the streaming assets.
    std::set<std::string> _localAddresses;
};

namespace Migrations {

/// The conversions of stored data that a new version needs; each runs once an installation.
void Apply();

} // namespace Migrations

namespace BraxilUtility {

/// Whether a path relative to a folder stays inside it: not absolute, and without "..".
bool IsInsideFolder(std::string_view relative);
/// Whether the file lies inside the folder, following links.
bool LiesIn(const std::string& file, const std::string& folder);
/// Empty, or a dot with letters and digits.
bool IsFileExtension(std::string_view extension);
/// A new random GUID in its 36-character hyphenated form.
std::string NewGuid();

void WriteLocalCache(const LocalCache& cache);

} // namespace BraxilUtility
} // namespace TarnwickGames::BraxilModule
