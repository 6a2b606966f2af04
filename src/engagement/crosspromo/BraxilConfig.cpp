/*
 * Maps promotion settings and stored file maps to named JSON fields, and looks up promotions and
 * image lists in them. Each Describe passes its members to Engine::Fields under fixed names, while
 * the two map types are read and written by the Codec specialisations at the end. The names are
 * the keys of stored and remote data, so values saved under an old name are not found after a
 * rename. Reading a map discards what it held before.
 */
#include "engagement/crosspromo/BraxilConfig.h"

#include <algorithm>

namespace TarnwickGames::BraxilModule {

using Json = Engine::RemoteSettingAttribute::Parser;

void CrossPromo::Describe(Engine::Fields& fields) {
    fields.Add("title", title);
    fields.Add("clickUrl", clickUrl);
    fields.Add("impressionUrl", impressionUrl);
    fields.Add("localImagePath", localImagePath);
    fields.Add("hrImages", hrImages);
    fields.Add("mrImages", mrImages);
    fields.Add("lrImages", lrImages);
    fields.Add("videoUrl", videoUrl);
    fields.Add("remoteVideoExtension", remoteVideoExtension);
    fields.Add("localVideoPath", localVideoPath);
    fields.Add("iosAppID", iosAppID);
    fields.Add("iosDeeplinkUrl", iosDeeplinkUrl);
}

// The result refers to the promotion's own list, so it lasts only as long as the promotion. A
// value outside the three enumerators also gets hrImages.
const std::vector<std::string>& CrossPromo::ImagesOf(Resolution resolution) const {
    switch (resolution) {
    case Resolution::LowResolution:
        return lrImages;
    case Resolution::MediumResolution:
        return mrImages;
    case Resolution::HighResolution:
        break;
    }
    return hrImages;
}

// Appending can reallocate the vector, so a pointer from an earlier Find may not outlive this
// call.
void PromoMap::Set(std::string id, CrossPromo promo) {
    if (CrossPromo* known = Find(id)) {
        *known = std::move(promo);
    } else {
        _entries.emplace_back(std::move(id), std::move(promo));
    }
}

CrossPromo* PromoMap::Find(std::string_view id) {
    const auto found = std::ranges::find(_entries, id, &Entry::first);
    return found == _entries.end() ? nullptr : &found->second;
}

void CrossPromoData::Describe(Engine::Fields& fields) {
    fields.Add("PinnedPromoId", PinnedPromoId);
    fields.Add("Promos", Promos);
}

void ModuleData::Describe(Engine::Fields& fields) {
    fields.Add("images", images);
    fields.Add("videos", videos);
}

void LocalCache::Describe(Engine::Fields& fields) {
    fields.Add("streamingAssets", streamingAssets);
}

void BraxilConfig::Describe(Engine::Fields& fields) {
    ModuleConfig::Describe(fields);
    fields.Add("Enabled", enabled).Remote("crossPromoEnabled");
    fields.Add("UseLocalVideoWhileDownloading", UseLocalVideoWhileDownloading)
        .Remote("crossPromoUseLocalVideoWhileDownloading");
    fields.Add("CrossPromoData", crossPromoData).Remote("crossPromoData", Json::JSON);
}

} // namespace TarnwickGames::BraxilModule

namespace Engine {

using TarnwickGames::BraxilModule::CrossPromo;
using TarnwickGames::BraxilModule::KeyedStrings;
using TarnwickGames::BraxilModule::PromoMap;

void Codec<PromoMap>::Read(PromoMap& map, const JsonReader& json) {
    map = {};
    for (const JsonReader& member : json.Members()) {
        // Starts afresh for each member, so a field missing from one promotion does not keep the
        // previous one's value.
        CrossPromo promo;
        ReadValue(promo, member);
        // Where an id comes twice, the later promotion takes the earlier one's place: A, B, A
        // leaves the second A, then B.
        map.Set(std::string(member.Key()), std::move(promo));
    }
}

void Codec<PromoMap>::Write(const PromoMap& map, const JsonWriter& json) {
    json.SetEmptyObject();
    for (const auto& [id, promo] : map.Entries()) {
        WriteValue(promo, json.AddMember(id));
    }
}

void Codec<KeyedStrings>::Read(KeyedStrings& map, const JsonReader& json) {
    map.entries.clear();
    std::vector<std::string> keys;
    std::vector<std::string> values;
    if (const auto found = json.Find("m_keys")) {
        ReadValue(keys, *found);
    }
    if (const auto found = json.Find("m_values")) {
        ReadValue(values, *found);
    }
    // A repeated key keeps its last value: keys a, b, a with values 1, 2, 3 give a=3 and b=2.
    for (std::size_t i = 0; i < std::min(keys.size(), values.size()); ++i) {
        map.entries.insert_or_assign(std::move(keys[i]), std::move(values[i]));
    }
}

void Codec<KeyedStrings>::Write(const KeyedStrings& map, const JsonWriter& json) {
    json.SetEmptyObject();
    const JsonWriter keys = json.AddMember("m_keys");
    keys.SetEmptyArray();
    for (const auto& [key, value] : map.entries) {
        keys.AddElement().SetString(key);
    }
    const JsonWriter values = json.AddMember("m_values");
    values.SetEmptyArray();
    // Walks the unchanged map in the same key order as the loop above, which keeps each value at
    // its key's index.
    for (const auto& [key, value] : map.entries) {
        values.AddElement().SetString(value);
    }
}

} // namespace Engine
