/*
 * Imitates a consent platform: it takes the player's answer to a layer, turns it into TC,
 * additional-consent and US privacy strings, and tells its listeners. AcceptAll, DenyAll and Save
 * all end in Choose, which builds the new state, swaps it in under _mutex, stores it through
 * Remember and then calls back. Start reads a stored choice with Recall before it reports whether
 * consent must be asked for. Callbacks go through Answer, inline or on a thread of their own, and
 * with _mutex released, since a callback may call a getter that locks it again.
 */
#include "standins/consent/ConsentPlatformStandIn.h"

#include "engine/platform/Preferences.h"
#include "engine/runtime/Time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace StandIns {
namespace {

constexpr std::string_view Base64Url = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int MaxVendorId = 65535;

// Collects bits, highest bit of a value first, and turns them into base64url text at six bits a
// letter, with no '=' at the end.
class BitWriter {
public:
    // Bits above `width` are dropped, so the width must hold the value: Int(5, 4) writes 0101, but
    // Int(20, 4) would write 0100.
    void Int(std::int64_t value, int width) {
        for (int bit = width - 1; bit >= 0; --bit) {
            _bits.push_back(((value >> bit) & 1) != 0);
        }
    }
    void Bool(bool value) { _bits.push_back(value); }
    // Expects capitals, which become 0 to 25: "EN" is written as 4 and 13, so 000100 001101.
    void Letters(std::string_view letters) {
        for (const char letter : letters) {
            Int(letter - 'A', 6);
        }
    }
    // The first bit stands for id 1, not 0: ids {1, 3} at width 4 give 1010. The ids need no
    // order, and one outside 1 to `width` leaves no trace.
    void Field(const std::vector<int>& ids, int width) {
        for (int id = 1; id <= width; ++id) {
            Bool(std::ranges::find(ids, id) != ids.end());
        }
    }
    /// Zero bits up to a whole letter.
    std::string Text() {
        // The padding goes into _bits itself, so Text has to come last: a field written afterwards
        // would sit behind the padding.
        while (_bits.size() % 6 != 0) {
            _bits.push_back(false);
        }
        std::string text;
        for (std::size_t at = 0; at < _bits.size(); at += 6) {
            int value = 0;
            for (std::size_t bit = 0; bit < 6; ++bit) {
                // The first bit read ends up highest: 000010 becomes 2, which is the letter C.
                value = (value << 1) | static_cast<int>(_bits[at + bit]);
            }
            text.push_back(Base64Url[static_cast<std::size_t>(value)]);
        }
        return text;
    }

private:
    std::vector<bool> _bits;
};

} // namespace

// The fields carry no names or separators, so a reader finds them by position alone: changing an
// order or a width here shifts all that follows. With no vendors the string has 259 bits, padded
// to 264, which makes 44 letters.
std::string EncodeTcString(int cmpId, int vendorListVersion, std::int64_t deciseconds, const std::vector<int>& purposes,
                           const std::vector<int>& vendors) {
    BitWriter bits;
    bits.Int(2, 6);
    bits.Int(deciseconds, 36);
    bits.Int(deciseconds, 36);
    bits.Int(cmpId, 12);
    bits.Int(1, 12); // the platform's version
    bits.Int(1, 6);  // its consent screen
    bits.Letters("EN");
    bits.Int(vendorListVersion, 12);
    bits.Int(4, 6);  // the policy version
    bits.Bool(true); // service-specific
    bits.Bool(false);
    bits.Int(0, 12); // no special feature
    bits.Field(purposes, 24);
    bits.Int(0, 24); // no legitimate interest is claimed
    bits.Bool(false);
    bits.Letters("AA");
    // The vendor field is as long as the highest id, and that length must fit the 16 bits written
    // next, hence the cap; an id above it is left out by Field. The empty case is split off
    // because max_element would have nothing to point to. Vendors {2, 5} give a length of 5 and
    // the bits 01001.
    const int maxVendor = vendors.empty() ? 0 : std::min(*std::ranges::max_element(vendors), MaxVendorId);
    bits.Int(maxVendor, 16);
    bits.Bool(false);
    bits.Field(vendors, maxVendor);
    bits.Int(0, 16); // no vendor's legitimate interest
    bits.Bool(false);
    bits.Int(0, 12); // no publisher restriction
    return bits.Text();
}

ConsentPlatformStandIn::ConsentPlatformStandIn(ConsentPlatformStandInSettings settings, ConsentPlatformScript script)
    : script(script), _settings(std::move(settings)) {}

ConsentPlatformStandIn::~ConsentPlatformStandIn() {
    // A std::thread destroyed while joinable ends the program. Joining here, before the members
    // go, also keeps `this` valid for the callbacks still running.
    for (std::thread& thread : _threads) {
        thread.join();
    }
}

void ConsentPlatformStandIn::Configure(std::string, std::string, Sdk::ConsentPlatformOptions) {}

void ConsentPlatformStandIn::Answer(std::function<void()> call) {
    if (script.answerOnOtherThread) {
        // Counted before the thread exists, so Answering() is already true when Answer returns and
        // stays so until the callback has finished.
        ++_answering;
        _threads.emplace_back([this, call = std::move(call)] {
            call();
            --_answering;
        });
    } else {
        call();
    }
}

void ConsentPlatformStandIn::Start(std::function<void(Sdk::ConsentReadyStatus)> onReady,
                                   std::function<void(std::string)> onError) {
    if (script.throwOnStart) {
        throw std::runtime_error("the consent platform could not start");
    }
    if (script.failStart) {
        Answer([onError] { onError("The settings id is unknown"); });
        return;
    }
    // Has to come before the status is built, which reads _chosen and the consents that Recall
    // restores.
    Recall();
    const bool bannerRequired = _settings.variant != Sdk::ConsentVariant::Default;
    // A remembered choice keeps the layer from being asked for again, and a region without a
    // banner does not ask at all.
    Sdk::ConsentReadyStatus status{.shouldCollectConsent = bannerRequired && !_chosen,
                                   .countryCode = _settings.countryCode,
                                   .regionCode = _settings.regionCode,
                                   .bannerRequiredAtLocation = bannerRequired,
                                   .consents = Consents()};
    Answer([onReady, status] { onReady(status); });
}

std::optional<Sdk::CmpData> ConsentPlatformStandIn::GetCmpData() {
    if (script.failPartWay) {
        throw std::runtime_error("the consent platform lost its data");
    }
    return Sdk::CmpData{.activeVariant = _settings.variant};
}

void ConsentPlatformStandIn::RequestTcfData(std::function<void(std::string)> onData) {
    if (script.neverDeliverTcfData) {
        return;
    }
    std::string tcString;
    {
        // Copied under the lock, then delivered without it. Before a choice the callback still
        // comes, with an empty string.
        const std::lock_guard lock(_mutex);
        tcString = _tcString;
    }
    Answer([onData, tcString] { onData(tcString); });
}

std::optional<std::string> ConsentPlatformStandIn::GetAdditionalConsentString() {
    const std::lock_guard lock(_mutex);
    return _chosen ? std::optional(_acString) : std::nullopt;
}

std::optional<std::string> ConsentPlatformStandIn::GetUsPrivacyString() {
    if (_settings.variant != Sdk::ConsentVariant::CCPA) {
        return std::nullopt;
    }
    const std::lock_guard lock(_mutex);
    // One granted service is enough for "1YNN"; the opt-out "1YYN" needs a choice in which none is
    // granted. Before any choice the player does not count as opted out.
    const bool optedOut = _chosen && std::ranges::none_of(_choice, [](const auto& entry) { return entry.second; });
    return optedOut ? "1YYN" : "1YNN";
}

void ConsentPlatformStandIn::OnConsentUpdated(std::function<void(Sdk::ConsentUpdatedEvent)> callback) {
    const std::lock_guard lock(_mutex);
    _updated.push_back(std::move(callback));
}

// The callback is dropped, so a listener registered here is not called.
void ConsentPlatformStandIn::OnConsentMediation(std::function<void(Sdk::ConsentMediationEvent)>) {}

void ConsentPlatformStandIn::ShowFirstLayer(std::function<void()> onDismissed) {
    const std::lock_guard lock(_mutex);
    _layer = ConsentLayer::First;
    // Replaces the callback of a layer that was still open, which is then not called.
    _onDismissed = std::move(onDismissed);
}

void ConsentPlatformStandIn::ShowSecondLayer(Sdk::BannerSettings, std::function<void()> onDismissed) {
    const std::lock_guard lock(_mutex);
    _layer = ConsentLayer::Second;
    _onDismissed = std::move(onDismissed);
}

ConsentLayer ConsentPlatformStandIn::Layer() const {
    const std::lock_guard lock(_mutex);
    return _layer;
}

void ConsentPlatformStandIn::OpenSettings() {
    const std::lock_guard lock(_mutex);
    // _onDismissed stays as it is, so the callback given for the first layer runs when the second
    // one closes. With no layer up, nothing happens.
    if (_layer == ConsentLayer::First) {
        _layer = ConsentLayer::Second;
    }
}

void ConsentPlatformStandIn::AcceptAll() {
    std::map<std::string, bool> choices;
    for (const StandInService& service : _settings.services) {
        choices[service.templateId] = true;
    }
    Choose(choices);
}

void ConsentPlatformStandIn::DenyAll() {
    // An empty map refuses everything, as Choose treats a service without an entry as refused.
    Choose({});
}

void ConsentPlatformStandIn::Save(const std::map<std::string, bool>& choices) {
    Choose(choices);
}

std::map<std::string, bool> ConsentPlatformStandIn::Choice() const {
    const std::lock_guard lock(_mutex);
    return _choice;
}

// Walks the configured services rather than `choices`, so the result has an entry for each of them
// and unknown template ids are ignored. The strings and the map are built in locals first, to keep
// the locked part short.
void ConsentPlatformStandIn::Choose(const std::map<std::string, bool>& choices) {
    std::vector<int> vendors;
    std::string consented;
    std::string disclosed;
    std::map<std::string, bool> choice;
    for (const StandInService& service : _settings.services) {
        const auto found = choices.find(service.templateId);
        const bool granted = found != choices.end() && found->second;
        choice[service.templateId] = granted;
        if (granted && service.vendorId > 0) {
            vendors.push_back(service.vendorId);
        }
        // Providers are disclosed whether granted or not, and consented when granted. With
        // providers 7 and 12 of which 12 is granted, the additional-consent string becomes
        // "2~12~dv.7.12".
        if (service.providerId > 0) {
            const std::string id = std::to_string(service.providerId);
            disclosed += (disclosed.empty() ? "" : ".") + id;
            if (granted) {
                consented += (consented.empty() ? "" : ".") + id;
            }
        }
    }
    // Purposes are all or nothing: a single granted service brings in the full configured list,
    // and no grant leaves it empty.
    const bool anyGranted = std::ranges::any_of(choice, [](const auto& entry) { return entry.second; });
    // Tenths of a second, rounded down: 12.78 s gives 127.
    const auto deciseconds = static_cast<std::int64_t>(std::floor(Engine::Time::UtcNow().UnixSeconds() * 10));
    Sdk::ConsentUpdatedEvent event;
    std::function<void()> dismissed;
    std::vector<std::function<void(Sdk::ConsentUpdatedEvent)>> listeners;
    {
        const std::lock_guard lock(_mutex);
        _choice = std::move(choice);
        _chosen = true;
        _tcString = EncodeTcString(_settings.cmpId, _settings.vendorListVersion, deciseconds,
                                   anyGranted ? _settings.purposes : std::vector<int>{}, vendors);
        _acString = "2~" + consented + "~dv." + disclosed;
        _layer = ConsentLayer::None;
        // Taken out of the member so that it runs once: a later Save with no layer open finds
        // nothing to call.
        dismissed = std::exchange(_onDismissed, nullptr);
        listeners = _updated;
        event = {.controllerId = "stand-in",
                 .tcString = _tcString,
                 .acString = _acString,
                 .uspString = std::nullopt,
                 .consents = {}};
    }
    // These two lock _mutex themselves, and it is not recursive, so calling them inside the block
    // above would deadlock.
    event.uspString = GetUsPrivacyString();
    event.consents = Consents();
    // Stored before the listeners run, so they find the new choice in the preferences already.
    Remember();
    for (const auto& listener : listeners) {
        // Inline, the listeners run in the order they registered, and the dismissal comes after
        // them. On other threads each call has its own thread and the order is open.
        Answer([listener, event] { listener(event); });
    }
    if (dismissed) {
        Answer(dismissed);
    }
}

std::vector<Sdk::ServiceConsent> ConsentPlatformStandIn::Consents() const {
    const std::lock_guard lock(_mutex);
    std::vector<Sdk::ServiceConsent> consents;
    for (const StandInService& service : _settings.services) {
        const auto found = _choice.find(service.templateId);
        // A service missing from the stored choice, such as one configured later, is reported as
        // refused.
        consents.push_back({.templateId = service.templateId, .status = found != _choice.end() && found->second});
    }
    return consents;
}

void ConsentPlatformStandIn::Remember() const {
    nlohmann::json stored;
    {
        const std::lock_guard lock(_mutex);
        stored = {{"choice", _choice}, {"tcString", _tcString}, {"acString", _acString}};
    }
    // The state was copied under the lock, so the write itself does not hold up the getters.
    Engine::Preferences::SetString(_settings.storeKey, stored.dump());
}

void ConsentPlatformStandIn::Recall() {
    const std::string text = Engine::Preferences::GetString(_settings.storeKey);
    if (text.empty()) {
        return;
    }
    // With exceptions turned off, unparsable text gives a discarded value, which is no object and
    // so ends here without a choice.
    const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    if (!stored.is_object()) {
        return;
    }
    try {
        // All three are read before a member changes: a value of the wrong type throws and leaves
        // the current state whole. A missing key takes its default.
        auto choice = stored.value("choice", std::map<std::string, bool>{});
        auto tcString = stored.value("tcString", "");
        auto acString = stored.value("acString", "");
        const std::lock_guard lock(_mutex);
        _choice = std::move(choice);
        _tcString = std::move(tcString);
        _acString = std::move(acString);
        _chosen = true;
    } catch (const nlohmann::json::exception&) { // NOLINT(bugprone-empty-catch)
        // an unreadable choice is no choice: the platform asks again
    }
}

} // namespace StandIns
