/*
 * Keeps a list of subscription ids in memory for the run and mirrors it to one preference as JSON.
 * Ids() reads the stored text on first use and later calls share that list. Additions and removals
 * change the list first and then write it out whole, so the preference follows memory. The
 * sequence walks the list backwards by index, not by vector iterator, which lets the list shrink
 * during a walk.
 */
#include "economy/purchases/SubscriptionsContainer.h"

#include "core/logging/Logger.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Runtime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace TarnwickGames::TessitModule::Containers {
namespace {

/// The payload as the preference holds it.
struct SubscriptionsPayload {
    // Stays unset when the key is absent or is not an array; Ids() then starts from an empty list.
    std::optional<std::vector<std::string>> activeSubscriptions;
};

SubscriptionsPayload Read() {
    const std::string text = Engine::Preferences::GetString(SubscriptionsContainer::PreferenceKey, "{}");
    // With exceptions turned off, malformed text yields a discarded value, which fails the object
    // check below.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    SubscriptionsPayload payload;
    if (!json.is_object()) {
        Utilities::LogManager::GetLogger("Tessit").Warn("The stored subscriptions are unreadable; none are active");
        return payload;
    }
    const auto found = json.find("activeSubscriptions");
    if (found != json.end() && found->is_array()) {
        auto& ids = payload.activeSubscriptions.emplace();
        for (const auto& id : *found) {
            if (id.is_string()) {
                ids.push_back(id.get<std::string>());
            }
        }
    }
    return payload;
}

struct Loaded {
    // Unset means not read yet, so an empty list is not read again.
    std::optional<std::vector<std::string>> ids;
};

} // namespace

std::vector<std::string>& SubscriptionsContainer::Ids() {
    auto& loaded = Engine::PerRun<Loaded>();
    if (!loaded.ids) {
        loaded.ids = Read().activeSubscriptions.value_or(std::vector<std::string>{});
    }
    return *loaded.ids;
}

void SubscriptionsContainer::Write() {
    // The doubled braces make an object with one key.
    const nlohmann::json payload{{"activeSubscriptions", Ids()}};
    Engine::Preferences::SetString(PreferenceKey, payload.dump());
}

bool SubscriptionsContainer::AddSubscription(std::string_view subscriptionId) {
    if (Contains(subscriptionId)) {
        return false;
    }
    Ids().emplace_back(subscriptionId);
    Write();
    return true;
}

bool SubscriptionsContainer::RemoveSubscription(std::string_view subscriptionId) {
    auto& ids = Ids();
    const auto found = std::ranges::find(ids, subscriptionId);
    const bool listed = found != ids.end();
    if (listed) {
        ids.erase(found);
    }
    // Runs after the erase, because Write() serialises the list as it stands.
    Write();
    return listed;
}

bool SubscriptionsContainer::Contains(std::string_view subscriptionId) {
    return std::ranges::find(Ids(), subscriptionId) != Ids().end();
}

SubscriptionsContainer::Sequence::Iterator SubscriptionsContainer::Sequence::begin() const {
    return Iterator(Ids().size());
}

const std::string& SubscriptionsContainer::Sequence::Iterator::operator*() const {
    // The count is one above the index: with three ids the walk starts at 3 and reads index 2.
    // Erasing that id and stepping to 2 reads index 1, so no id is skipped.
    return Ids()[_remaining - 1];
}

bool SubscriptionsContainer::Sequence::Iterator::operator==(std::default_sentinel_t) const {
    // The second test ends the walk if the list has shrunk below the position, which would
    // otherwise index past the end.
    return _remaining == 0 || _remaining > Ids().size();
}

} // namespace TarnwickGames::TessitModule::Containers
