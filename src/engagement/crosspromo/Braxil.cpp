/*
 * Fetches the images and videos of cross promotions, remembers where each file was saved, and
 * gives cards a promotion to show along with its picture or video. The start waits for Skarn,
 * migrates and reads the saved download map, swaps addresses for shipped files where the local
 * cache names them, and downloads the images still lacking; it is complete when none is pending.
 * Videos are fetched on request through a shared Download that callers can poll. The map, keyed by
 * address, links the two halves: downloads fill it and the loading methods look files up in it.
 * Paths and extensions that come from data are checked by BraxilUtility before they are used.
 */
#include "engagement/crosspromo/Braxil.h"

#include "core/managers/AdIdUtility.h"
#include "core/managers/RoutineManager.h"
#include "core/managers/TimeoutManager.h"
#include "engagement/crosspromo/Picture.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "engine/platform/AddressOpener.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Network.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/ui/Graphic.h"
#include "remoteconfig/Skarn.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

namespace TarnwickGames::BraxilModule {
namespace {

using Orrin::InitializationResult;
using Orrin::Managers::TimeoutManager;

// Text made up of nothing but whitespace counts as missing, for stored paths as well as addresses.
bool IsBlank(std::string_view text) {
    return Engine::Trim(text).empty();
}

Utilities::Logger& Log() {
    return Braxil::Instance().Logger();
}

std::string StreamingAssets() {
    return Engine::Resources::StreamingAssetsPath();
}

std::string DataFolder() {
    return Engine::Runtime::Current().Host().dataFolder;
}

// Nothing stored gives empty data, while text that cannot be parsed throws; Continue catches that
// and starts with an empty map.
ModuleData ReadModuleData() {
    const std::string stored = Engine::Preferences::GetString(Braxil::PersistentDataKey);
    if (IsBlank(stored)) {
        return {};
    }
    return Engine::FromJson<ModuleData>(stored, "the preference persistentData");
}

// Swaps an address in place for the path of its shipped copy and notes the new value in
// `rewritten`, which is how DownloadFile later knows to read a file instead of the network. An
// entry from address A to "images/a.png" turns A into the streaming assets folder followed by
// "/images/a.png". An address without an entry stays as it is.
void ReplaceCached(std::string& address, const LocalCache& cache, std::set<std::string>& rewritten) {
    const auto found = cache.streamingAssets.entries.find(address);
    if (found == cache.streamingAssets.entries.end()) {
        return;
    }
    if (!BraxilUtility::IsInsideFolder(found->second)) {
        Log().Error(fmt::format("The cached file {} lies outside the streaming assets; {} is fetched instead.",
                                found->second, address));
        return;
    }
    address = StreamingAssets() + "/" + found->second;
    rewritten.insert(address);
}

} // namespace

// The debug page

void BraxilDebugger::InitializeOptionalParameters() {
    AddOptionalButton(
        "Log JSON",
        [] {
            // Without a configuration there is no data, and the button does nothing.
            if (const CrossPromoData* data = Braxil::GetCrossPromoData()) {
                Log().Debug(Engine::ToJson(*data));
            }
        },
        0);
}

// The module's start

void Braxil::Inject() {
    Braxil& module = Instance();
    module.InitializeDebugger();
    if (const auto config = Config()) {
        // Registered before a start can begin, and also when AutoInitialize is off, so a later
        // manual start finds the configuration already known to Skarn.
        SkarnModule::Skarn::RegisterConfig(config);
        if (config->AutoInitialize) {
            module.Logger().Info("Auto Initializing");
            module.Initialize();
        }
    }
}

void Braxil::OnInitialize(Orrin::SetResult setResult) {
    // Kept in a member because the answer comes much later, from FinishStart, OnTimeout or the
    // failure path of Continue.
    _setResult = std::move(setResult);
    auto& remoteConfig = SkarnModule::Skarn::Instance();
    if (!remoteConfig.Ready()) {
        Logger().Warn("Skarn is required for Braxil. Will continue after Skarn initialization");
    }
    // The outcome of Skarn is ignored: the start goes on whether it succeeded or failed.
    remoteConfig.WhenReady({this, [this](InitializationResult) { Continue(); }});
}

// Runs once Skarn has answered, so the time spent waiting for it falls before this module begins
// to listen for the timeout. The steps depend on one another: the migration must precede the
// reading of the map, and the local cache must be imported before the addresses are collected.
void Braxil::Continue() {
    if (auto* timeouts = TimeoutManager::Instance()) {
        timeouts->StartListeningForTimeout(TimeoutManager::InitializationContext, {this, &Braxil::OnTimeout});
    }
    MigrateToPersistentData();
    try {
        try {
            _data = ReadModuleData();
        } catch (const std::exception& error) {
            // A damaged map costs new downloads but not the start, which is why it has a try block
            // of its own.
            Logger().Error("The download map cannot be read; every image is downloaded again.", error);
            _data = {};
        }
        _videoDownloads.clear();
        // This changes the addresses inside the configuration. Collected earlier, the list would
        // hold the old ones, and the downloads would be filed under keys that LoadImage no longer
        // looks for.
        ImportLocalCache();
        std::vector<std::string> addresses;
        for (const auto& [id, promo] : Config()->crossPromoData.Promos.Entries()) {
            for (const auto* list : {&promo.hrImages, &promo.mrImages, &promo.lrImages}) {
                addresses.insert(addresses.end(), list->begin(), list->end());
            }
        }
        Orrin::Routines::Extensions::Start(DownloadImages(std::move(addresses)));
    } catch (const std::exception& error) {
        Logger().Fatal("Exception occurred while initializing Braxil", error);
        if (auto* timeouts = TimeoutManager::Instance()) {
            timeouts->StopListeningForTimeout(TimeoutManager::InitializationContext, {this, &Braxil::OnTimeout});
        }
        // Set before the result, so that whoever receives the result can already read the reason.
        SetFailureReason(Orrin::FailureReason::Unknown);
        _setResult(InitializationResult::FailedToInitialize);
    }
}

void Braxil::OnTimeout() {
    SetFailureReason(Orrin::FailureReason::Timeout);
    _setResult(InitializationResult::FailedToInitialize);
}

// The older form under this key was one flat map from address to path; the present one has
// separate maps for images and videos. An older {"a": "b"} becomes an image entry from a to b,
// with no videos. The number under MigrationKey makes later calls return at once, which they must:
// data in the new form is not to be read as the old.
void Braxil::MigrateToPersistentData() {
    if (Engine::Preferences::GetInt(MigrationKey, 0) > 0) {
        return;
    }
    try {
        const KeyedStrings older = Engine::FromJson<KeyedStrings>(
            Engine::Preferences::GetString(PersistentDataKey, "{}"), "the preference persistentData");
        if (!older.entries.empty()) {
            ModuleData data;
            data.images = older;
            Engine::Preferences::SetString(PersistentDataKey, Engine::ToJson(data));
        }
    } catch (const std::exception& error) {
        Instance().Logger().Error("The older download map cannot be read", error);
    }
    // Set after a failure too, so an unreadable older map is reported once and not tried at every
    // start.
    Engine::Preferences::SetInt(MigrationKey, 1);
}

// A missing or unreadable cache file is logged and treated as an empty cache, which leaves the
// addresses as they are, to be fetched from the network.
void Braxil::ImportLocalCache() {
    LocalCache cache;
    const std::string file = StreamingAssets() + std::string(LocalCacheFile);
    try {
        if (const auto text = Engine::FileSystem::Current().Read(file)) {
            cache = Engine::FromJson<LocalCache>(*text, file);
        } else {
            Engine::Log::Error("Failed to load resource: " + file + "! The file does not exist");
        }
    } catch (const std::exception& error) {
        Engine::Log::Error("Failed to load resource: " + file + "! " + error.what());
        cache = {};
    }
    // Cleared before the loop, because ReplaceCached adds to this set.
    _localAddresses.clear();
    for (auto& [id, promo] : Config()->crossPromoData.Promos.Entries()) {
        for (auto* list : {&promo.hrImages, &promo.mrImages, &promo.lrImages}) {
            for (std::string& address : *list) {
                ReplaceCached(address, cache, _localAddresses);
            }
        }
        ReplaceCached(promo.videoUrl, cache, _localAddresses);
    }
}

// Brings the saved images in line with the wanted addresses. With A and B in the map and B and C
// wanted, A's file is deleted and its entry dropped, B is kept, and C is downloaded. The addresses
// are taken by value because the coroutine goes on after its caller has returned.
Engine::Routine Braxil::DownloadImages(std::vector<std::string> addresses) {
    Braxil& module = Instance();
    std::map<std::string, std::string>& images = module._data.images.entries;
    // One empty address is enough to suspend the clean-up: the list is then not taken as a full
    // account of what is wanted, and nothing is deleted.
    const bool keepAll = std::ranges::any_of(addresses, [](const std::string& address) { return address.empty(); });
    for (auto entry = images.begin(); entry != images.end();) {
        if (keepAll || std::ranges::find(addresses, entry->first) != addresses.end()) {
            ++entry;
            continue;
        }
        // The path comes from the stored map, so it is checked before anything is deleted.
        if (BraxilUtility::LiesIn(entry->second, DataFolder())) {
            // The error code overload does not throw, so a file that is already gone or cannot be
            // deleted does not stop the clean-up.
            std::error_code error;
            std::filesystem::remove(entry->second, error);
        } else {
            module.Logger().Error(fmt::format("{} lies outside the data folder and is not deleted", entry->second));
        }
        // The entry goes even when its file was left in place; erase returns the next iterator, as
        // the old one is no longer valid.
        entry = images.erase(entry);
    }
    for (const std::string& address : addresses) {
        if (address.empty()) {
            module.Logger().Warn("Image url shouldn't be null or empty.");
        } else if (images.contains(address)) {
            module.Logger().Debug("Already downloaded, skipping... (" + address + ")");
        } else if (module._imageDownloads.contains(address)) {
            module.Logger().Debug("Already downloading, skipping... (" + address + ")");
        } else {
            // Entered before the download begins, since the callback removes the address again. It
            // also makes an address listed twice, say by two promotions, download once.
            module._imageDownloads.insert(address);
            module.DownloadFile(address, "", [address](const std::string& path, bool succeeded) {
                Braxil& self = Instance();
                if (succeeded) {
                    self._data.images.entries.insert_or_assign(address, path);
                }
                // Removed after a failure as well. The wait below would otherwise not end because
                // of one missing image; LoadImage falls back to the local picture for it.
                self._imageDownloads.erase(address);
            });
        }
    }
    // Continues when no download is pending, whether the downloads succeeded or not.
    co_await Engine::WaitUntil{[] { return Instance()._imageDownloads.empty(); }};
    module.FinishStart();
}

// The listener must be removed with the same context and callback that Continue registered. The
// map is saved before the result is announced, so the new files are on record by the time others
// react.
void Braxil::FinishStart() {
    if (auto* timeouts = TimeoutManager::Instance()) {
        timeouts->StopListeningForTimeout(TimeoutManager::InitializationContext, {this, &Braxil::OnTimeout});
    }
    SaveData();
    _setResult(InitializationResult::Initialized);
}

void Braxil::SaveData() {
    Engine::Preferences::SetString(PersistentDataKey, Engine::ToJson(_data));
    Engine::Preferences::Save();
}

// Downloads

void Braxil::DownloadFile(const std::string& address, const std::string& extension,
                          std::function<void(const std::string& path, bool succeeded)> onDone) {
    // The name is chosen anew for each download and has nothing to do with the address, so two
    // addresses cannot claim the same file by their names. `extension` brings its own dot.
    const std::string path = fmt::format("{}/{}{}", DataFolder(), BraxilUtility::NewGuid(), extension);
    if (_localAddresses.contains(address)) {
        // A shipped file: read where the local cache put it, and answered in a later frame like a download.
        auto answer = Engine::OnMainThread([address, path, onDone](int) {
            Braxil& self = Instance();
            std::optional<std::string> bytes;
            try {
                // The address is a file path here, put in place by ReplaceCached. The bytes are
                // still copied to `path`, so shipped and downloaded files are treated alike
                // afterwards.
                bytes = Engine::FileSystem::Current().Read(address);
            } catch (const std::exception& error) {
                self.Logger().Error(fmt::format("Cannot read {}: {}", address, error.what()));
            }
            if (!bytes) {
                self.Logger().Error(fmt::format("Shipped file {} is missing", address));
                onDone(path, false);
                return;
            }
            self.StoreDownload(path, *bytes, onDone);
        });
        // Starts the wrapped callback; its argument carries no meaning.
        answer(0);
        return;
    }
    Engine::WebRequest request{.url = address, .headers = {}, .timeout = 60, .maxBytes = MaxDownloadBytes};
    request.headers["referer"] = "http://" + Engine::Runtime::Current().Host().application.identifier;
    Engine::Network::Send(
        request, {this, [this, address, path, onDone](const Engine::WebResponse& response) {
                      // An empty body counts as a failure even when the request succeeded, as
                      // there would be no picture or video in it.
                      if (!response.Succeeded() || response.body.empty()) {
                          Logger().Error(fmt::format("Download of {} failed: {}", address,
                                                     response.Succeeded() ? "the answer is empty" : response.error));
                          onDone(path, false);
                          return;
                      }
                      StoreDownload(path, response.body, onDone);
                  }});
}

void Braxil::StoreDownload(const std::string& path, const std::string& bytes,
                           const std::function<void(const std::string& path, bool succeeded)>& onDone) {
    // Asked before the write, because afterwards the file exists in either case. It decides
    // nothing but the wording of the log.
    const bool existed = std::filesystem::exists(path);
    try {
        Engine::FileSystem::Current().Replace(path, bytes);
    } catch (const std::exception& error) {
        Logger().Error(fmt::format("Cannot save {}: {}", path, error.what()));
        onDone(path, false);
        return;
    }
    Logger().Debug(existed ? "Saved file: " + path : "Created file : " + path);
    onDone(path, true);
}

// Null means there is nothing to wait for: either the promotion has no video address or the map
// already lists the video. Otherwise the caller gets a Download to poll, and a second request for
// an address still in progress gets the same object as the first.
std::shared_ptr<const Download> Braxil::DownloadVideo(const CrossPromo& promo) {
    Braxil& module = Instance();
    if (IsBlank(promo.videoUrl)) {
        module.Logger().Error("No video promotion available for " + promo.title);
        return nullptr;
    }
    if (module._data.videos.entries.contains(promo.videoUrl)) {
        return nullptr;
    }
    if (const auto running = module._videoDownloads.find(promo.videoUrl); running != module._videoDownloads.end()) {
        return running->second;
    }
    std::string extension = promo.remoteVideoExtension;
    // The extension comes from the promotion's data and becomes part of a file path, so one that
    // does not pass is dropped while the video is still fetched.
    if (!BraxilUtility::IsFileExtension(extension)) {
        module.Logger().Error(fmt::format("\"{}\" is not a file extension; the video of {} is saved without one",
                                          extension, promo.title));
        extension.clear();
    }
    auto download = std::make_shared<Download>();
    // Registered before the download begins, since the callback erases this entry. It does so
    // after a failure too, which lets a later request try again.
    module._videoDownloads.emplace(promo.videoUrl, download);
    module.DownloadFile(promo.videoUrl, extension,
                        [download, address = promo.videoUrl](const std::string& path, bool succeeded) {
                            Braxil& self = Instance();
                            self._videoDownloads.erase(address);
                            if (succeeded) {
                                self._data.videos.entries.insert_or_assign(address, path);
                                // Saved at once: the save in FinishStart belongs to the start, and
                                // videos arrive on their own schedule.
                                self.SaveData();
                                download->path = path;
                            }
                            download->succeeded = succeeded;
                            // Set last, so that a caller who polls `isDone` finds `path` and
                            // `succeeded` already filled in. The callback shares ownership of the
                            // Download, so it may finish after the caller has let go of it.
                            download->isDone = true;
                        });
    return download;
}

// What the cards ask

bool Braxil::CanShowCrossPromo() {
    const CrossPromoData* data = GetCrossPromoData();
    return Instance().Ready() && data && !data->Promos.Empty();
}

// Points into the configuration and is null without one. ImportLocalCache changes this same data.
CrossPromoData* Braxil::GetCrossPromoData() {
    const auto config = Config();
    return config ? &config->crossPromoData : nullptr;
}

namespace {

/// The promotion data when it holds a promotion; else logs why not.
CrossPromoData* DataWithPromos() {
    CrossPromoData* data = Braxil::GetCrossPromoData();
    if (!data) {
        Log().Error("PromoData is null!");
        return nullptr;
    }
    if (data->Promos.Empty()) {
        Log().Error("PromoData is empty!");
        return nullptr;
    }
    return data;
}

} // namespace

// A missing or unknown pinned id falls back to a random promotion, so null is returned just when
// there is no promotion at all.
const CrossPromo* Braxil::GetPinnedPromo() {
    CrossPromoData* data = DataWithPromos();
    if (!data) {
        return nullptr;
    }
    if (data->PinnedPromoId.empty()) {
        Log().Warn("PinnedPromoId is invalid! Selecting random.");
        return GetRandomPromo();
    }
    if (const CrossPromo* pinned = data->Promos.Find(data->PinnedPromoId)) {
        return pinned;
    }
    Log().Warn("No promotion data found for pinned promo id " + data->PinnedPromoId + ". Selecting random.");
    return GetRandomPromo();
}

// Checks for missing data alone. An empty collection finds no match and is reported by
// GetRandomPromo, which then returns null.
const CrossPromo* Braxil::GetMappedPromo(std::string_view map) {
    CrossPromoData* data = GetCrossPromoData();
    if (!data) {
        Log().Error("PromoData is null!");
        return nullptr;
    }
    if (map.empty()) {
        Log().Warn("Invalid map. Selecting random.");
    } else if (const CrossPromo* mapped = data->Promos.Find(map)) {
        return mapped;
    } else {
        Log().Warn(fmt::format("No promotion data found for {}. Selecting random.", map));
    }
    return GetRandomPromo();
}

const CrossPromo* Braxil::GetRandomPromo() {
    CrossPromoData* data = DataWithPromos();
    if (!data) {
        return nullptr;
    }
    // The upper bound is exclusive, and DataWithPromos has ruled out an empty collection: four
    // promotions give an index from 0 to 3. The pointer returned leads into that collection.
    const int index = Engine::Runtime::Current().Chance().Range(0, static_cast<int>(data->Promos.Size()));
    return &data->Promos.Entries()[static_cast<std::size_t>(index)].second;
}

LoadedImage Braxil::LoadRandomImage(const CrossPromo& promo, Resolution resolution) {
    const auto& list = promo.ImagesOf(resolution);
    if (list.empty()) {
        Log().Warn(
            fmt::format("imageUrls is empty for {}. Local image will be used instead.", Engine::NameOf(resolution)));
        return LoadLocalImage(promo);
    }
    return LoadImage(promo, resolution, Engine::Runtime::Current().Chance().Range(0, static_cast<int>(list.size())));
}

// Each obstacle on the way, from an empty list to bytes that do not decode, is logged and ends in
// the local image, so the caller needs no fallback of its own. The flag in the result is false for
// a downloaded picture and true for a local one.
LoadedImage Braxil::LoadImage(const CrossPromo& promo, Resolution resolution, int index) {
    const auto& list = promo.ImagesOf(resolution);
    if (list.empty()) {
        Log().Warn("imageUrls is empty! Local image will be used instead.");
        return LoadLocalImage(promo);
    }
    // An index out of range is replaced and not refused: 5 in a list of three becomes 0, 1 or 2.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log().Warn(fmt::format("imageUrls has less elements than {}. Random index will be used instead.", index));
        index = Engine::Runtime::Current().Chance().Range(0, static_cast<int>(list.size()));
    }
    const std::string& address = list[static_cast<std::size_t>(index)];
    if (address.empty()) {
        Log().Warn(fmt::format("imageUrl is invalid for index {}. Local image will be used instead.", index));
        return LoadLocalImage(promo);
    }
    const auto& images = Instance()._data.images.entries;
    // Found by the address as the configuration holds it after ImportLocalCache, the same text
    // under which DownloadImages filed the path.
    const auto entry = images.find(address);
    if (entry == images.end() || IsBlank(entry->second)) {
        Log().Warn("imagePath is invalid. Local image will be used instead.");
        return LoadLocalImage(promo);
    }
    std::optional<std::string> bytes;
    try {
        bytes = Engine::FileSystem::Current().Read(entry->second);
    } catch (const std::exception&) {
        // A read that throws is treated like a file that is not there.
        bytes.reset();
    }
    if (!bytes) {
        Log().Warn("File on \"" + entry->second + "\" doesn't exist. Local image will be used instead.");
        return LoadLocalImage(promo);
    }
    auto texture = bytes->empty() ? nullptr : DecodePicture(*bytes);
    if (!texture) {
        Log().Warn("File is invalid. Local image will be used instead.");
        return LoadLocalImage(promo);
    }
    return {std::move(texture), false};
}

// The path must be relative and is given without its extension: "promo/card" loads
// "promo/card.png". A path that is refused gives no texture and a false flag.
LoadedImage Braxil::LoadLocalImage(const CrossPromo& promo) {
    if (promo.localImagePath.empty() || !BraxilUtility::IsInsideFolder(promo.localImagePath)) {
        Log().Error("localImagePath is invalid");
        return {nullptr, false};
    }
    return {Engine::LoadTexture(promo.localImagePath + ".png"), true};
}

// Makes the checks of GetVideoPath without logging, so it can be asked freely before a card
// decides what to show. The file itself is looked for as well, because an entry in the map can
// outlast it.
bool Braxil::IsVideoAvailable(const CrossPromo& promo) {
    if (IsBlank(promo.videoUrl)) {
        return false;
    }
    const auto& videos = Instance()._data.videos.entries;
    const auto entry = videos.find(promo.videoUrl);
    return entry != videos.end() && !IsBlank(entry->second) && std::filesystem::exists(entry->second);
}

// Logs the reason for each refusal, so it suits callers who expect the video to be there.
std::optional<std::string> Braxil::GetVideoPath(const CrossPromo& promo) {
    if (IsBlank(promo.videoUrl)) {
        Log().Error("No video promotion available for " + promo.title);
        return std::nullopt;
    }
    const auto& videos = Instance()._data.videos.entries;
    const auto entry = videos.find(promo.videoUrl);
    if (entry == videos.end()) {
        Log().Error("Video path for " + promo.title + " is invalid.");
        return std::nullopt;
    }
    if (IsBlank(entry->second)) {
        Log().Error("Video path for " + promo.title + " is invalid");
        return std::nullopt;
    }
    if (!std::filesystem::exists(entry->second)) {
        Log().Error("Video file for " + promo.title + " doesn't exist");
        return std::nullopt;
    }
    return entry->second;
}

// Checks the form of the path but does not look for the file.
std::optional<std::string> Braxil::GetLocalVideoPath(const CrossPromo& promo) {
    if (IsBlank(promo.localVideoPath)) {
        Log().Error("No local video promotion available for " + promo.title);
        return std::nullopt;
    }
    if (!BraxilUtility::IsInsideFolder(promo.localVideoPath)) {
        Log().Error(fmt::format("The local video {} of {} lies outside the streaming assets", promo.localVideoPath,
                                promo.title));
        return std::nullopt;
    }
    return StreamingAssets() + "/" + promo.localVideoPath;
}

void Braxil::SendImpression(const CrossPromo& promo) {
    if (IsBlank(promo.impressionUrl)) {
        Log().Debug("No impression address for " + promo.title);
        return;
    }
    Log().Debug("Sending impression: " + promo.impressionUrl + ".");
    // The address is copied into the callback, because the promotion may no longer exist when the
    // answer arrives.
    Engine::Network::Send({.url = promo.impressionUrl},
                          {&Instance(), [address = promo.impressionUrl](const Engine::WebResponse&) {
                               Log().Debug("Sent impression: " + address);
                           }});
}

void Braxil::Click(const CrossPromo& promo) {
    Log().Debug("Clicked cross promo link: " + promo.clickUrl + ".");
    const auto open = [](const std::string& address) { Engine::OpenAddress(address); };
    // Outside iOS the address opens at once. On iOS it opens from the callback of FetchAndDo, with
    // the identifier added if there is one and unchanged if not.
    if (Engine::Runtime::Current().Host().device.operatingSystem != "iOS") {
        open(promo.clickUrl);
        return;
    }
    Orrin::AdIdUtility::FetchAndDo(
        {&Instance(), [open, address = promo.clickUrl](const std::optional<std::string>& identifier) mutable {
             if (identifier && !IsBlank(*identifier)) {
                 address += "?idfa=" + *identifier;
             }
             Log().Debug("Opening " + address + "...");
             open(address);
         }});
}

void Braxil::WriteLocalCache(const LocalCache& cache) {
    BraxilUtility::WriteLocalCache(cache);
}

void Migrations::Apply() {
    Braxil::MigrateToPersistentData();
}

// Utilities

namespace BraxilUtility {

// Judges the text alone and does not touch the disk. "images/a.png" passes; an empty or absolute
// path does not. A backslash is refused because some platforms read it as a separator, and a null
// character because it would end the path early in calls that take C strings.
bool IsInsideFolder(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos ||
        relative.find('\0') != std::string_view::npos) {
        return false;
    }
    for (const auto& part : std::filesystem::path(relative)) {
        // Whole parts are compared, so "a..b" passes, while "a/../b" is refused although it would
        // end up inside.
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// Unlike IsInsideFolder this resolves both paths on the disk, symbolic links included, and then
// compares them; the file itself need not exist. For the folder "/data", "/data/x" leaves "x" and
// passes, "/other/x" leaves "../other/x" and fails, and the folder itself leaves "." and fails. A
// path that cannot be resolved counts as outside.
bool LiesIn(const std::string& file, const std::string& folder) {
    std::error_code error;
    const auto base = std::filesystem::weakly_canonical(folder, error);
    if (error) {
        return false;
    }
    const auto target = std::filesystem::weakly_canonical(file, error);
    if (error) {
        return false;
    }
    const auto relative = target.lexically_relative(base);
    // The generic form separates with forward slashes on every platform; native backslashes would
    // be refused by IsInsideFolder.
    return !relative.empty() && relative != "." && IsInsideFolder(relative.generic_string());
}

// Empty is allowed and means no extension. Otherwise there must be a dot followed by 1 to 15
// letters or digits: ".mp4" passes, while "mp4", "." and ".tar.gz" do not.
bool IsFileExtension(std::string_view extension) {
    if (extension.empty()) {
        return true;
    }
    // The character is taken as unsigned because std::isalnum is undefined for negative values.
    return extension.size() <= 16 && extension.front() == '.' && extension.size() > 1 &&
           std::ranges::all_of(extension.substr(1), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Returns 36 characters in the usual 8-4-4-4-12 grouping. Each thread has its own generator, so no
// lock is needed.
std::string NewGuid() {
    // Names of files, not chance in the game: the seeded generator would give every run of one seed the same ones.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        // Two draws of 64 bits fill the 16 bytes, the lowest byte of each first.
        const std::uint64_t value = generator();
        for (std::size_t k = 0; k < 8; ++k) {
            bytes[i + k] = static_cast<std::uint8_t>(value >> (8 * k));
        }
    }
    // The low four bits stay random and the high four become 4: 0xA7 turns into 0x47.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    // The top two bits become 10 and the other six stay: 0xF3 turns into 0xB3.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // the standard variant
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += fmt::format("{:02x}", bytes[i]);
    }
    return text;
}

// Writes to the same place that ImportLocalCache reads, so the two must go on sharing
// LocalCacheFile and the JSON form of LocalCache.
void WriteLocalCache(const LocalCache& cache) {
    Engine::FileSystem::Current().Replace(StreamingAssets() + std::string(Braxil::LocalCacheFile),
                                          Engine::ToJson(cache));
}

} // namespace BraxilUtility
} // namespace TarnwickGames::BraxilModule
