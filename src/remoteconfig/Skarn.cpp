/*
 * Fills marked fields of registered config assets from named providers and keeps the values in a
 * cache between runs. `OnInitialize` waits for consent, then `Continue` checks the cache's
 * version, walks the assets and starts the services. `WalkFields` applies cached values and queues
 * a `MarkedField` for each marked field. Once all services have answered, `Finish` fetches each
 * queued value into the cache and, unless the start was late, into its field. Assets and services
 * must be registered before `Continue` runs to take part.
 */
#include "remoteconfig/Skarn.h"

#include "consent/DataUsageConsentManager.h"
#include "engine/assets/TypeRegistry.h"

#include <algorithm>

namespace Engine {

void Codec<TarnwickGames::SkarnModule::ConfigAsset>::Read(TarnwickGames::SkarnModule::ConfigAsset& value,
                                                          const JsonReader& json) {
    if (json.IsNull()) {
        value.asset = nullptr;
        return;
    }
    // A path without a slash is taken whole, since `npos + 1` wraps round to 0.
    const std::string& path = json.AsString();
    // The file's name is the type's, or the type's in words, as "Data/Shop Database" holds a ShopDatabase.
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::erase(name, ' ');
    const TypeInfo* type = PerRun<TypeRegistry>().Find(name);
    value.asset = Resources::LoadAsset(path, type);
}

void Codec<TarnwickGames::SkarnModule::ConfigAsset>::Write(const TarnwickGames::SkarnModule::ConfigAsset& value,
                                                           const JsonWriter& json) {
    // A null asset leaves the writer untouched.
    if (value.asset) {
        json.SetString(value.asset->AssetPath());
    }
}

} // namespace Engine

namespace TarnwickGames::SkarnModule {
namespace {

using DataUsageConsent::DataUsageConsentManager;
using Engine::Field;
using Orrin::InitializationResult;
using Parser = Engine::RemoteSettingAttribute::Parser;

// Holds for an empty text too. The parameter is an `unsigned char` because `isspace` is undefined
// for negative values, which bytes above 127 can be as plain `char`.
bool IsBlank(std::string_view text) {
    return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

/// The type under which a provider is asked for the field.
RemoteValueType TypeOf(const Field& field, bool json) {
    // A JSON field travels as text whatever its kind, so this comes before the kinds.
    if (json) {
        return RemoteValueType::Text;
    }
    switch (field.GetKind()) {
    case Field::Kind::Bool:
        return RemoteValueType::Boolean;
    case Field::Kind::Integer:
        return field.As<std::int32_t>() ? RemoteValueType::Int32 : RemoteValueType::Int64;
    case Field::Kind::Number:
        return field.As<float>() ? RemoteValueType::Single : RemoteValueType::Double;
    case Field::Kind::Enum:
        return RemoteValueType::Enum;
    default:
        return RemoteValueType::Text;
    }
}

std::string WrittenJson(const Field& field) {
    const Engine::JsonWriter writer;
    field.Write(writer);
    return writer.Text();
}

/// The field's value as the cache keeps it: an enumeration as its number, a JSON field as its text.
RemoteValue Extract(const Field& field, bool json) {
    if (json) {
        return WrittenJson(field);
    }
    // The field's exact type is tried first, so that the cached value has the type that
    // `OfFieldType` asks for when it is read back.
    if (const auto* value = field.As<bool>()) {
        return *value;
    }
    if (const auto* value = field.As<std::int32_t>()) {
        return *value;
    }
    if (const auto* value = field.As<std::int64_t>()) {
        return *value;
    }
    if (const auto* value = field.As<std::uint32_t>()) {
        return *value;
    }
    if (const auto* value = field.As<std::uint64_t>()) {
        return *value;
    }
    if (const auto* value = field.As<float>()) {
        return *value;
    }
    if (const auto* value = field.As<double>()) {
        return *value;
    }
    if (const auto* value = field.As<std::string>()) {
        return *value;
    }
    // What has no match above goes through its JSON. An enumeration written as `3` becomes the
    // `std::int32_t` 3, the type under which `ApplyCache` looks for it.
    std::string written = WrittenJson(field);
    if (field.GetKind() == Field::Kind::Enum || field.GetKind() == Field::Kind::Integer) {
        return static_cast<std::int32_t>(std::stoll(written));
    }
    return written;
}

/// The value as JSON, for Field::Assign.
std::string JsonOf(const RemoteValue& value) {
    const Engine::JsonWriter writer;
    std::visit(
        [&writer](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            // Tested before the integers, since `std::integral` holds for `bool` too and would
            // write true as a number.
            if constexpr (std::same_as<T, bool>) {
                writer.SetBool(held);
            } else if constexpr (std::same_as<T, float> || std::same_as<T, double>) {
                writer.SetNumber(held);
            } else if constexpr (std::integral<T>) {
                writer.SetInteger(static_cast<std::int64_t>(held));
            } else if constexpr (std::same_as<T, std::string>) {
                writer.SetString(held);
            } else {
                // Reached by held types without a JSON form here. Callers have to expect the
                // throw; `LogCachedVariables` shows the type's name instead.
                throw std::invalid_argument("the value is of no type that a field takes");
            }
        },
        value.Get());
    return writer.Text();
}

/// Whether the value is of the field's own type, as the cache must hold it.
bool OfFieldType(const Field& field, const RemoteValue& value) {
    // Field and value must both answer to the same C++ type. Nothing is widened: a `std::int32_t`
    // does not fit a `std::int64_t` field.
    return (field.As<bool>() && value.As<bool>()) || (field.As<std::int32_t>() && value.As<std::int32_t>()) ||
           (field.As<std::int64_t>() && value.As<std::int64_t>()) ||
           (field.As<std::uint32_t>() && value.As<std::uint32_t>()) ||
           (field.As<std::uint64_t>() && value.As<std::uint64_t>()) || (field.As<float>() && value.As<float>()) ||
           (field.As<double>() && value.As<double>()) || (field.As<std::string>() && value.As<std::string>());
}

void AssignJson(const Field& field, std::string_view json, std::string_view source) {
    field.Assign(Engine::JsonReader::Parse(json, std::string(source)));
}

/// A value of the field's own type, and nothing else, replaces the field's value.
void AssignDirect(const Field& field, const RemoteValue& value, std::string_view source) {
    // Checked before the value becomes JSON, where the difference is lost: a 32-bit 5 and a 64-bit
    // 5 are both written as `5`.
    if (!OfFieldType(field, value)) {
        throw std::invalid_argument(
            fmt::format("a value of type {} does not fit the field {}", value.Type().ToString(), field.Name()));
    }
    AssignJson(field, JsonOf(value), source);
}

/// The number of an enumeration's value, from a provider's integer.
std::optional<std::int64_t> EnumNumber(const RemoteValue& value) {
    // Only signed integers count. A text or a bool gives no number, which `Sync` turns into a
    // logged error.
    if (const auto* number = value.As<std::int32_t>()) {
        return *number;
    }
    if (const auto* number = value.As<std::int64_t>()) {
        return *number;
    }
    return std::nullopt;
}

} // namespace

void SkarnConfig::Describe(Engine::Fields& fields) {
    ModuleConfig::Describe(fields);
    fields.Add("Enabled", enabled);
    fields.Add("defaultProvider", defaultProvider);
    fields.Add("settingProviderMap", settingProviderMap);
    fields.Add("ConfigLists", ConfigLists);
}

void SkarnDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    // Each lambda copies the service's pointer, so it does not depend on the vector, which may
    // move its elements when a service is added. Services registered after this call get no view
    // from it.
    for (const auto& [name, service] : Skarn::Services()) {
        AddRequiredView<bool>(name, [service] { return service->Ready(); }, nullptr, Smallest + 5);
    }
}

void SkarnDebugger::InitializeOptionalParameters() {
    AddOptionalButton("Log Default Variables", [] { Skarn::Instance().LogDefaultVariables(); }, 1);
    AddOptionalButton("Log Cached Variables", [] { Skarn::Instance().LogCachedVariables(); }, 2);
}

Utilities::Logger& Skarn::Logger() {
    return Utilities::LogManager::GetLogger("Skarn");
}

CordelModule::Cordel& Skarn::Cordel() {
    // Made on first use and then kept, so that all reads and writes go to one table until `Finish`
    // saves it.
    if (!_cordel) {
        _cordel = CordelModule::Cordel::Preferences(std::string(StoreId), nullptr, false);
    }
    return *_cordel;
}

std::vector<ConfigAsset>* Skarn::ConfigList() {
    // Points into the config's own list instead of a copy, so that `RegisterConfig` adds to the
    // list that `Continue` walks.
    const auto config = Config();
    return config ? &config->ConfigLists : nullptr;
}

void Skarn::RegisterConfig(const std::shared_ptr<Engine::Asset>& config) {
    if (!config) {
        Instance().Logger().Error("You can't register a null object!");
        return;
    }
    std::vector<ConfigAsset>* list = ConfigList();
    // Assets are compared by identity, so registering one object twice keeps one entry. Without a
    // config the call is dropped without a message.
    if (!list || std::ranges::find(*list, config, &ConfigAsset::asset) != list->end()) {
        return;
    }
    list->push_back({config});
}

void Skarn::RegisterService(const std::string& name, IRemoteSettingsService& service) {
    Skarn& module = Instance();
    // `ProviderOf` finds a service by this name, so names must be unique; the first registration
    // wins.
    if (std::ranges::find(module._services, name, &std::pair<std::string, IRemoteSettingsService*>::first) !=
        module._services.end()) {
        module.Logger().Warn(name + " is already added to Skarn");
        return;
    }
    // Only the address is kept, so the service must outlive its use here.
    module._services.emplace_back(name, &service);
    module.Logger().Debug(name + " is registered to Skarn");
}

const std::vector<std::pair<std::string, IRemoteSettingsService*>>& Skarn::Services() {
    return Instance()._services;
}

void Skarn::OnInitialize(Orrin::SetResult setResult) {
    // Kept in a member because success is told much later, at the end of `Finish`.
    _setResult = std::move(setResult);
    if (_services.empty()) {
        Logger().Error("There is no service registered!");
        _setResult(InitializationResult::FailedToInitialize);
        return;
    }
    auto& consent = DataUsageConsentManager::Instance();
    if (!consent.Ready()) {
        Logger().Warn("DataUsageConsentManager is required for Skarn. Will continue after DataUsageConsentManager "
                      "initialization");
    }
    // The consent manager's result is not looked at: `Continue` runs whatever it is, and need not
    // run before this method returns.
    consent.WhenReady({this, [this](InitializationResult) { Continue(); }});
}

void Skarn::Continue() {
    CordelModule::Cordel& cache = Cordel();
    const std::string& version = Engine::Runtime::Current().Host().application.version;
    if (cache.Get<std::string>(VersionKey) != version) { // a version of another type is told, and no version
        // The whole table goes, so that values cached under one version are not applied in
        // another. With "1.0" stored and "1.1" running, only the new version is left, and
        // `WalkFields` then seeds the table from the fields.
        cache.StoredValues().clear();
        cache.StoredValues().insert_or_assign(std::string(VersionKey), RemoteValue(version));
    }
    // A copy, so that an asset registered during the walk cannot invalidate the loop.
    const std::vector<ConfigAsset> assets = Config()->ConfigLists;
    for (const ConfigAsset& config : assets) {
        if (config.asset) {
            Logger().InfoFormat("Starting configuration: {0}", config.asset->AssetName());
            WalkFields(config.asset);
        }
    }
    // Set back before any service is asked, since the callbacks below count up from here.
    _answerCount = 0;
    const auto services = _services;
    for (const auto& [name, service] : services) {
        service->Initialize();
        service->WhenReady({this, [this, name](InitializationResult result) {
                                ++_answerCount;
                                Logger().InfoFormat("{0}Initialized service {1}/{2}: {3}; Status: {4}",
                                                    LateInitialized() ? "Late " : "", _answerCount, _services.size(),
                                                    name, Engine::NameOf(result));
                                // Answers count whatever their status, so a service that failed
                                // does not hold up the others. With three services the third
                                // answer leads to `Finish`, in whichever order they come.
                                if (_answerCount == static_cast<int>(_services.size())) {
                                    Finish();
                                }
                            }});
    }
}

void Skarn::WalkFields(const std::shared_ptr<Engine::Asset>& asset) {
    const Engine::Fields fields = Engine::Fields::Of(*asset);
    for (const Field& field : fields.All()) {
        const auto& remote = field.RemoteSetting();
        if (!remote) {
            continue;
        }
        // The cache id is the remote name or, when that is blank, the asset's and field's names:
        // field `price` of asset `Shop` gets `Shop_price`. Fields with the same remote name share
        // one cache entry.
        MarkedField marked{.asset = asset,
                           .fieldName = std::string(field.Name()),
                           .key = std::string(remote->Name),
                           .cacheId = IsBlank(remote->Name) ? fmt::format("{}_{}", asset->AssetName(), field.Name())
                                                            : std::string(remote->Name),
                           .json = remote->ParserType == Parser::JSON};
        // Comes before `Extract`, so the value recorded below is the cached one where the cache
        // had a fitting entry.
        ApplyCache(marked, field);
        const RemoteValue value = Extract(field, marked.json);
        // The first field with a cache id sets the recorded value; a later one with the same id
        // replaces it only when marked `UseAsDefault`.
        if (!_defaultRemoteVariables.contains(marked.cacheId) || remote->UseAsDefault) {
            _defaultRemoteVariables.insert_or_assign(marked.cacheId, value);
        }
        Logger().DebugFormat(
            "Remote variable field \"{0} ({1} - cache id: {2})\" is waiting for configuration with default value: {3}",
            marked.key, marked.fieldName, marked.cacheId, JsonOf(_defaultRemoteVariables.at(marked.cacheId)));
        // Moved last, as the log line above still reads it.
        _syncHandlers.push_back(std::move(marked));
    }
}

void Skarn::ApplyCache(const MarkedField& marked, const Field& field) {
    CordelModule::StoredTable& table = Cordel().StoredValues();
    const auto found = table.find(marked.cacheId);
    if (found == table.end()) {
        // A first run seeds the cache with the field's own value. `Sync` relies on this entry: it
        // reads the table with `at`, even when the provider failed.
        table.emplace(marked.cacheId, Extract(field, marked.json));
        return;
    }
    RemoteValue entry = found->second;
    // Null counts as an empty text for a text field. For other plain fields it stays null and
    // fails the check in `AssignDirect`. Only the copy changes here, not the table.
    if (entry.IsNull() && field.GetKind() == Field::Kind::Text) {
        entry = std::string();
    }
    const std::string source = fmt::format("the cached value of \"{}\"", marked.key);
    if (marked.json) {
        const std::string* text = entry.As<std::string>();
        // Nothing to parse, so the field keeps its own value.
        if (!text || text->empty()) {
            return;
        }
        try {
            AssignJson(field, *text, source);
        } catch (const std::exception& error) {
            Logger().Fatal(fmt::format("Couldn't parse {0} : {1}", marked.fieldName, *text), error);
        }
        return;
    }
    try {
        if (field.GetKind() == Field::Kind::Enum) {
            if (const auto* number = entry.As<std::int32_t>()) {
                AssignJson(field, fmt::format("{}", *number), source);
            } else {
                // An entry that is no 32-bit integer is replaced by the field's current number,
                // and the field stays as it is.
                found->second = Extract(field, false);
            }
            return;
        }
        AssignDirect(field, entry, source);
    } catch (const std::exception& error) {
        Logger().Fatal(fmt::format("Re-adding {} to cache", marked.key), error);
        // A value that does not fit, say a text cached for a field that is now a bool, gives way
        // to the field's own value, so that the next read finds the right type.
        found->second = Extract(field, marked.json);
    }
}

IRemoteSettingsService* Skarn::ProviderOf(const MarkedField& marked, bool late) {
    const auto& map = Config()->settingProviderMap;
    // Goes from the remote name to a provider's name in the config's map, then from that name to a
    // registered service. A gap in either gives null, on which `Sync` and `LateSync` leave both
    // field and cache alone.
    const auto found = map.find(marked.key);
    if (found == map.end() || IsBlank(found->second)) {
        Logger().Error(fmt::format("Remote setting field \"{}\" doesn't have a provider", marked.key));
        return nullptr;
    }
    const auto service =
        std::ranges::find(_services, found->second, &std::pair<std::string, IRemoteSettingsService*>::first);
    if (service == _services.end()) {
        Logger().Error(fmt::format("Remote setting field \"{}\" has an invalid provider! (provider: {})", marked.key,
                                   found->second));
        return nullptr;
    }
    Logger().Debug(fmt::format("Remote setting field \"{}\" is provided by {}{}", marked.key, found->second,
                               late ? " [LATE INITIALIZE - CACHE UPDATE ONLY]" : ""));
    return service->second;
}

bool Skarn::UpdateCache(const MarkedField& marked, const Field& field, IRemoteSettingsService& provider) {
    try {
        // The provider is asked before the table changes, so when it throws, the earlier entry
        // stays. The answer is stored as it came; `Sync` checks its type only afterwards.
        Cordel().StoredValues().insert_or_assign(marked.cacheId,
                                                 provider.GetValue(TypeOf(field, marked.json), marked.key));
        return true;
    } catch (const std::exception& error) {
        Logger().Fatal("Couldn't update cache", error);
        return false;
    }
}

void Skarn::Sync(const MarkedField& marked) {
    IRemoteSettingsService* provider = ProviderOf(marked, false);
    // Held in a local for the whole method, since `field` is found in it and used to the end.
    const Engine::Fields fields = Engine::Fields::Of(*marked.asset);
    const Field* field = fields.Find(marked.fieldName);
    if (!provider || !field) {
        return;
    }
    // The result is not needed: after a failed fetch the entry from `ApplyCache` is still there,
    // and the code below applies that one.
    UpdateCache(marked, *field, *provider);
    const RemoteValue& value = Cordel().StoredValues().at(marked.cacheId);
    const std::string source = fmt::format("the remote value of \"{}\"", marked.key);
    if (marked.json) {
        const std::string* text = value.As<std::string>();
        // An empty answer, or one that is not text, is not parsed, so the field keeps the value
        // that `WalkFields` left in it.
        if (!text || text->empty()) {
            return;
        }
        try {
            AssignJson(*field, *text, source);
        } catch (const std::exception& error) {
            Logger().Fatal(fmt::format("Couldn't parse {0}: {1}", marked.fieldName, *text), error);
        }
        return;
    }
    try {
        if (field->GetKind() == Field::Kind::Enum) {
            const std::optional<std::int64_t> number = EnumNumber(value);
            if (!number) {
                // Thrown here to end in the same handler as a value of the wrong type.
                throw std::invalid_argument(fmt::format("{} is not the number of an enumeration value", JsonOf(value)));
            }
            AssignJson(*field, fmt::format("{}", *number), source);
        } else {
            AssignDirect(*field, value, source);
        }
    } catch (const std::exception& error) {
        // The field keeps its earlier value while the cache holds the one that failed;
        // `ApplyCache` checks it again when it next reads the entry.
        Logger().Fatal("Couldn't set value to config field", error);
    }
}

void Skarn::LateSync(const MarkedField& marked) {
    IRemoteSettingsService* provider = ProviderOf(marked, true);
    const Engine::Fields fields = Engine::Fields::Of(*marked.asset);
    // Only the cache is updated, so values do not change under code that already uses them. They
    // reach the fields when `ApplyCache` next runs.
    if (const Field* field = fields.Find(marked.fieldName); provider && field) {
        UpdateCache(marked, *field, *provider);
    }
}

void Skarn::Finish() {
    const std::vector<MarkedField> handlers = _syncHandlers;
    for (const MarkedField& marked : handlers) {
        LateInitialized() ? LateSync(marked) : Sync(marked);
    }
    // Saved once after all fields, and before the result is told, so that whoever waits for this
    // module finds the cache written.
    Cordel().Save();
    _setResult(InitializationResult::Initialized);
}

void Skarn::LogDefaultVariables() {
    for (const auto& [key, value] : _defaultRemoteVariables) {
        const std::string* text = value.As<std::string>();
        // Texts are shown bare, without the quotes and escapes of JSON.
        Logger().Debug(text ? key + " = " + *text : fmt::format("{} = {}", key, JsonOf(value)));
    }
}

void Skarn::LogCachedVariables() {
    for (const auto& [key, value] : Cordel().StoredValues()) {
        const std::string* text = value.As<std::string>();
        std::string shown;
        // Caught for each entry, so that one value without a JSON form does not end the listing.
        try {
            shown = text ? *text : JsonOf(value);
        } catch (const std::exception&) {
            shown = value.Type().ToString();
        }
        Logger().Debug(fmt::format("{} = {}", key, shown));
    }
}

} // namespace TarnwickGames::SkarnModule
