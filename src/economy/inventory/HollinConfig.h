#pragma once

#include "core/lifecycle/ModuleConfig.h"
#include "economy/inventory/Item.h"

#include <map>

namespace TarnwickGames::HollinModule {

/// The inventory's configuration, with the catalogue of every item that can be owned.
class HollinConfig final : public Orrin::SwitchedModuleConfig {
public:
    void Describe(Engine::Fields& fields) override;
    /// An item written without an id takes its key; one whose id differs from its key fails the load.
    void OnLoaded() override;
    bool InternetRequired() const override { return false; }

    /// An editing-time check of the shipped catalogue: empty entries, and ids that HollinItemIds lacks or names
    /// wrongly. Empty when all is well.
    std::vector<std::string> Validate() const;

    /// Keyed by item id. An id that is not here can never be owned.
    std::map<std::string, std::shared_ptr<Models::Item>, std::less<>> itemDatabase;
    /// Save after every change, rather than at the global save event.
    bool AutoSave = true;
};

} // namespace TarnwickGames::HollinModule
