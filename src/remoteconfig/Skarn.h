#pragma once

#include "core/debug/ModuleDebugger.h"
#include "core/lifecycle/Module.h"
#include "core/storage/Cordel.h"

#include <map>

namespace TarnwickGames::SkarnModule {

/// A value as the remote-setting cache holds it: a boolean, an integer, a floating-point number or a text, of the
/// type that the provider answered; JSON fields travel as their text.
using RemoteValue = CordelModule::StoredValue;

/// The type of a marked field, as a provider is asked for it. JSON fields and texts are both Text.
enum class RemoteValueType { Boolean, Int32, Int64, Single, Double, Enum, Text };
constexpr auto NamesOf(RemoteValueType) {
    return Engine::SequentialNames<RemoteValueType>("Boolean", "Int32", "Int64", "Single", "Double", "Enum", "Text");
}

/// A provider of remote settings.
class IRemoteSettingsService : public Orrin::IAsyncInitialize {
public:
    virtual void Initialize() = 0;
    virtual bool Ready() const = 0;
    /// The value of the key for a field of that type: a value of the field's own type, or JSON text, or null.
    /// May throw.
    virtual RemoteValue GetValue(RemoteValueType type, const std::string& key) = 0;
};

/// A configuration asset named by its resource path, which ends in the asset's type name, as in "Config/GameConfig",
/// or in that name in words, as in "Data/Shop Database".
struct ConfigAsset {
    std::shared_ptr<Engine::Asset> asset;
};

/// Remote configuration's settings: which provider answers each remote key, and which assets are synced.
class SkarnConfig final : public Orrin::SwitchedModuleConfig {
public:
    void Describe(Engine::Fields& fields) override;

    bool InternetRequired() const override { return true; }

    /// Offered for new entries of the map when the asset is edited; not read at run time.
    std::string defaultProvider = "FirebaseRemoteConfigService";
    /// Remote key to provider name.
    std::map<std::string, std::string> settingProviderMap;
    /// Assets registered by code are appended.
    std::vector<ConfigAsset> ConfigLists;
};

class Skarn;

/// The page of remote configuration: a row per provider, and buttons that log the defaults and the cache.
class SkarnDebugger final : public Orrin::ModuleDebugger<SkarnDebugger, Skarn, SkarnConfig> {
protected:
    void InitializeRequiredParameters() override;

private:
    void InitializeOptionalParameters() override;
};

/// Fills the marked fields of the listed configuration assets: first from the cache of the last launch, then from
/// the providers, whose answers it caches for the next one. A value that cannot be applied is logged and leaves the
/// field as it was.
class Skarn final : public Orrin::Module<Skarn, SkarnConfig, SkarnDebugger> {
public:
    static constexpr std::string_view StoreId = "Skarn";
    static constexpr std::string_view VersionKey = "___version___";

    Utilities::Logger& Logger() override;

    /// Refuses null; an asset already listed is not added again.
    static void RegisterConfig(const std::shared_ptr<Engine::Asset>& config);
    /// The first provider of a name stays.
    static void RegisterService(const std::string& name, IRemoteSettingsService& service);
    static const std::vector<std::pair<std::string, IRemoteSettingsService*>>& Services();
    /// The assets that are synced, or null without a configuration.
    static std::vector<ConfigAsset>* ConfigList();

    /// For each marked field, its value once the cache was applied: the providers' defaults.
    const std::map<std::string, RemoteValue>& DefaultRemoteVariables() const { return _defaultRemoteVariables; }
    /// The cache, opened on first use.
    CordelModule::Cordel& Cordel();

    void LogDefaultVariables();
    void LogCachedVariables();

private:
    struct MarkedField {
        std::shared_ptr<Engine::Asset> asset;
        std::string fieldName;
        std::string key;
        std::string cacheId;
        bool json = false;
    };

    void OnInitialize(Orrin::SetResult setResult) override;
    void Continue();
    void WalkFields(const std::shared_ptr<Engine::Asset>& asset);
    void ApplyCache(const MarkedField& marked, const Engine::Field& field);
    IRemoteSettingsService* ProviderOf(const MarkedField& marked, bool late);
    void Sync(const MarkedField& marked);
    void LateSync(const MarkedField& marked);
    bool UpdateCache(const MarkedField& marked, const Engine::Field& field, IRemoteSettingsService& provider);
    void Finish();

    std::vector<std::pair<std::string, IRemoteSettingsService*>> _services;
    std::map<std::string, RemoteValue> _defaultRemoteVariables;
    std::unique_ptr<CordelModule::CordelPreferences> _cordel;
    std::vector<MarkedField> _syncHandlers;
    Orrin::SetResult _setResult;
    int _answerCount = 0;
};

} // namespace TarnwickGames::SkarnModule

namespace Engine {

template <>
struct Codec<TarnwickGames::SkarnModule::ConfigAsset> {
    static void Read(TarnwickGames::SkarnModule::ConfigAsset& value, const JsonReader& json);
    static void Write(const TarnwickGames::SkarnModule::ConfigAsset& value, const JsonWriter& json);
};

} // namespace Engine
