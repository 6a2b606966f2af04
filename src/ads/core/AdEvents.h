/*
 * Holds the event objects behind the ad contracts, so that a concrete ad class need only supply
 * the state queries and actions. When a wrapper subscribes these handlers to an inner ad, a raise
 * there travels outward as the wrapper's own event, with its arguments unchanged. The template
 * works over either contract, and the two classes after it add what full-screen and partial-screen
 * ads have beyond the common part.
 */
#pragma once

#include "ads/core/AdInterfaces.h"

namespace TarnwickGames::MarloModule {

/// The events of every ad object, with the getters of the contract, and the handlers by which an object that wraps
/// others re-raises their events as its own (see `Relay`). A wrapper hides a handler to do more than re-raise.
template <class Interface>
class AdEvents : public Interface, public Engine::Receiver {
public:
    Engine::Event<>& FailedToLoad() override { return _failedToLoad; }
    Engine::Event<>& Loaded() override { return _loaded; }
    Engine::Event<>& LoadedStatusChanged() override { return _loadedStatusChanged; }
    Engine::Event<AdRecord>& Shown() override { return _shown; }
    Engine::Event<>& Clicked() override { return _clicked; }
    Engine::Event<AdRecord>& AdDataObtained() override { return _adDataObtained; }
    Engine::Event<AdRecord, AdRevenueRecord>& RevenueDataObtained() override { return _revenueDataObtained; }
    Engine::Event<AdRecord, AdErrorRecord>& ErrorDataObtained() override { return _errorDataObtained; }

    // The handlers are not virtual. Which version runs is fixed by the class named when the member
    // pointer is taken, so a class that hides one must subscribe its own.
    void OnFailedToLoad() { _failedToLoad.Raise(); }
    void OnLoaded() { _loaded.Raise(); }
    void OnLoadedStatusChanged() { _loadedStatusChanged.Raise(); }
    // The record arrives by value and is moved on, which avoids another change of the shared
    // pointer's reference count.
    void OnShown(AdRecord record) { _shown.Raise(std::move(record)); }
    void OnClicked() { _clicked.Raise(); }
    void OnAdDataObtained(AdRecord record) { _adDataObtained.Raise(std::move(record)); }
    void OnRevenueDataObtained(AdRecord record, AdRevenueRecord revenue) {
        _revenueDataObtained.Raise(std::move(record), std::move(revenue));
    }
    void OnErrorDataObtained(AdRecord record, AdErrorRecord error) {
        _errorDataObtained.Raise(std::move(record), std::move(error));
    }

protected:
    // Protected rather than private, so that a class which hides a handler can still raise the
    // event itself, as AdController::OnLoaded does.
    Engine::Event<> _failedToLoad;
    Engine::Event<> _loaded;
    Engine::Event<> _loadedStatusChanged;
    Engine::Event<AdRecord> _shown;
    Engine::Event<> _clicked;
    Engine::Event<AdRecord> _adDataObtained;
    Engine::Event<AdRecord, AdRevenueRecord> _revenueDataObtained;
    Engine::Event<AdRecord, AdErrorRecord> _errorDataObtained;
};

// FullScreenAdController does not derive from this class; it builds on AdController and keeps its
// own pair of events.
class FullScreenAdEvents : public AdEvents<IAdFullScreen> {
public:
    Engine::Event<>& FailedToShow() override { return _failedToShow; }
    Engine::Event<bool>& Closed() override { return _closed; }

    void OnFailedToShow() { _failedToShow.Raise(); }
    void OnClosed(bool completed) { _closed.Raise(completed); }

protected:
    Engine::Event<> _failedToShow;
    Engine::Event<bool> _closed;
};

class PartialScreenAdEvents : public AdEvents<IAdPartialScreen> {
public:
    Engine::Event<>& Hidden() override { return _hidden; }
    Engine::Event<>& Destroyed() override { return _destroyed; }

    void OnHidden() { _hidden.Raise(); }
    void OnDestroyed() { _destroyed.Raise(); }

protected:
    Engine::Event<> _hidden;
    Engine::Event<> _destroyed;
};

} // namespace TarnwickGames::MarloModule
