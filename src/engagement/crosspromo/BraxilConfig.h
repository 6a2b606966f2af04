#pragma once

#include "core/lifecycle/ModuleConfig.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TarnwickGames::BraxilModule {

/// Which image list of a promotion a card shows.
enum class Resolution : std::int32_t { LowResolution, MediumResolution, HighResolution };
constexpr auto NamesOf(Resolution) {
    return Engine::SequentialNames<Resolution>("LowResolution", "MediumResolution", "HighResolution");
}

/// One of the publisher's other games, as a card shows it.
struct CrossPromo {
    void Describe(Engine::Fields& fields);
    const std::vector<std::string>& ImagesOf(Resolution resolution) const;

    std::string title;
    std::string clickUrl;
    /// Requested once per card load, when the card shows the promotion.
    std::string impressionUrl;
    /// A resources path without the extension: the picture shown when no downloaded image serves.
    std::string localImagePath;
    std::vector<std::string> hrImages;
    std::vector<std::string> mrImages;
    std::vector<std::string> lrImages;
    std::string videoUrl;
    /// Given to the downloaded video's file, as ".mp4".
    std::string remoteVideoExtension;
    /// Relative to the streaming assets folder.
    std::string localVideoPath;
    /// Kept for the data's sake; this build never runs on iOS.
    std::int64_t iosAppID = 0;
    std::string iosDeeplinkUrl;
};

/// Promotions by id, in the order in which they were written.
class PromoMap {
public:
    using Entry = std::pair<std::string, CrossPromo>;

    /// Replaces the promotion of a known id in its place, else appends.
    void Set(std::string id, CrossPromo promo);
    CrossPromo* Find(std::string_view id);
    std::vector<Entry>& Entries() { return _entries; }
    const std::vector<Entry>& Entries() const { return _entries; }
    bool Empty() const { return _entries.empty(); }
    std::size_t Size() const { return _entries.size(); }

private:
    std::vector<Entry> _entries;
};

struct CrossPromoData {
    void Describe(Engine::Fields& fields);

    std::string PinnedPromoId;
    PromoMap Promos;
};

/// A string-to-string map written as two parallel arrays, "m_keys" and "m_values", as the stored formats have it.
/// Where the arrays differ in length, the pairs that both have are read.
struct KeyedStrings {
    std::map<std::string, std::string> entries;
};

/// Where each downloaded image and video lies, kept across launches.
struct ModuleData {
    void Describe(Engine::Fields& fields);

    KeyedStrings images;
    KeyedStrings videos;
};

/// The pictures and videos that ship with the game: remote address to a file of the streaming assets folder.
struct LocalCache {
    void Describe(Engine::Fields& fields);

    KeyedStrings streamingAssets;
};

class BraxilConfig final : public Orrin::SwitchedModuleConfig {
public:
    void Describe(Engine::Fields& fields) override;

    /// Promotions come from the network, so the start waits for it.
    bool InternetRequired() const override { return true; }

    /// While a promotion's video is not downloaded, its local video plays instead.
    bool UseLocalVideoWhileDownloading = true;
    CrossPromoData crossPromoData;
};

} // namespace TarnwickGames::BraxilModule

namespace Engine {

template <>
struct Codec<TarnwickGames::BraxilModule::PromoMap> {
    static void Read(TarnwickGames::BraxilModule::PromoMap& map, const JsonReader& json);
    static void Write(const TarnwickGames::BraxilModule::PromoMap& map, const JsonWriter& json);
};

template <>
struct Codec<TarnwickGames::BraxilModule::KeyedStrings> {
    static void Read(TarnwickGames::BraxilModule::KeyedStrings& map, const JsonReader& json);
    static void Write(const TarnwickGames::BraxilModule::KeyedStrings& map, const JsonWriter& json);
};

} // namespace Engine
