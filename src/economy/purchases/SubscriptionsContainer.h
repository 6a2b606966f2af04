#pragma once

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace TarnwickGames::TessitModule::Containers {

/// The ids of the active subscriptions, kept in the plain preference "tessitSubscriptions" as
/// {"activeSubscriptions": [...]}, in the order they were added. Read on first use and kept for the run.
class SubscriptionsContainer {
public:
    static constexpr std::string_view PreferenceKey = "tessitSubscriptions";

    /// The ids from the last added to the first, read as the walk goes, so the current one may be removed meanwhile.
    class Sequence {
    public:
        class Iterator {
        public:
            using value_type = std::string;
            using difference_type = std::ptrdiff_t;

            const std::string& operator*() const;
            Iterator& operator++() {
                --_remaining;
                return *this;
            }
            void operator++(int) { ++*this; }
            bool operator==(std::default_sentinel_t) const;

        private:
            friend class Sequence;
            explicit Iterator(std::size_t remaining) : _remaining(remaining) {}

            std::size_t _remaining;
        };

        Iterator begin() const;
        std::default_sentinel_t end() const { return {}; }
    };

    /// False, and nothing written, when the id is listed already.
    static bool AddSubscription(std::string_view subscriptionId);
    /// Removes the first occurrence and writes the preference either way. Returns whether the id was listed.
    static bool RemoveSubscription(std::string_view subscriptionId);
    static Sequence ActiveSubscriptions() { return {}; }
    static bool Contains(std::string_view subscriptionId);

private:
    static std::vector<std::string>& Ids();
    static void Write();
};

} // namespace TarnwickGames::TessitModule::Containers
