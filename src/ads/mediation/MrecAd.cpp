/*
 * Drives one MREC view through the mediation SDK and turns the SDK's callbacks into flags, records
 * and events. Initialize subscribes the handlers, so it has to run before Load for a load's result
 * to be seen here. Load creates the view, Show and Hide switch its visibility, and Destroy removes
 * it and resets the state so that a later Load can start again. Callbacks arrive on the SDK's
 * thread and are posted as work, which runs only if no Destroy has come in between.
 */
#include "ads/mediation/MrecAd.h"

#include "ads/core/Marlo.h"
#include "core/managers/DateTimeUtility.h"

namespace TarnwickGames::MarloModule::Services::Applovin {
using Sdk::ViewFormat;

MrecAd::MrecAd() : PartialScreenUnitState("MREC") {}

void MrecAd::Initialize() {
    auto* sdk = Support::MediationSdk();
    if (!sdk) {
        return;
    }
    auto& callbacks = sdk->Callbacks(ViewFormat::Mrec);
    // On the SDK's thread the handlers read nothing of this object, which may be gone by then: they count the
    // destructions on what they share with it and queue the work on a way taken here.
    const auto queue = [post = Support::HandOver(*this), destroys = _destroys](std::function<void()> work) {
        // `seen` is read when the callback arrives, not when the work runs. With the count at 0 on
        // arrival and one Destroy before the work runs, 0 != 1 and the work is dropped; a callback
        // arriving after that Destroy sees 1 and runs.
        post([destroys, seen = destroys->load(), work = std::move(work)] {
            if (seen == destroys->load()) {
                work(); // a callback that came before a later Destroy is stale
            }
        });
    };
    callbacks.loaded.Subscribe(
        {this, [this, queue](std::string id, Sdk::AdInfo info) { queue([this, id, info] { OnLoaded(id, info); }); }});
    callbacks.loadFailed.Subscribe({this, [this, queue](std::string id, Sdk::ErrorInfo error) {
                                        queue([this, id, error] { OnLoadFailed(id, error); });
                                    }});
    callbacks.clicked.Subscribe(
        {this, [this, queue](std::string id, Sdk::AdInfo) { queue([this, id] { OnClicked(id); }); }});
    callbacks.revenuePaid.Subscribe({this, [this, queue](std::string id, Sdk::AdInfo info) {
                                         queue([this, id, info] { OnRevenuePaid(id, info); });
                                     }});
    callbacks.expanded.Subscribe({this, [queue](std::string id, Sdk::AdInfo) {
                                      queue([id] { Support::Logger().Debug("OnMrecAdExpanded: " + id); });
                                  }});
    callbacks.collapsed.Subscribe({this, [queue](std::string id, Sdk::AdInfo) {
                                       queue([id] { Support::Logger().Debug("OnMrecAdCollapsed: " + id); });
                                   }});
}

void MrecAd::Load() {
    // Only a flag is kept, so several loads requested while blocked become a single Load on
    // release.
    if (_blockLoad) {
        _loadRequested = true;
        return;
    }
    if (_isLoaded || _isLoading) {
        return;
    }
    // Checked before any state changes: an empty id leaves the flags and records as they were and
    // raises nothing.
    const std::string id = UnitId();
    if (id.empty()) {
        Support::Logger().Error("Mrec ID is invalid");
        return;
    }
    StartRecords(id);
    if (auto* sdk = Support::MediationSdk()) {
        sdk->CreateView(ViewFormat::Mrec, id, Sdk::AdViewPosition::Centered);
        sdk->SetViewCustomData(ViewFormat::Mrec, id, _extraParameters);
    }
    _isLoaded = false;
    _isLoading = true;
    _isShowing = false;
    _isDestroyed = false;
    _loadedStatusChanged.Raise();
}

void MrecAd::Show(const std::string& adTag) {
    auto* sdk = Support::MediationSdk();
    // An empty tag makes no placement call, so a placement set by an earlier Show is not
    // overwritten.
    if (sdk && !adTag.empty()) {
        sdk->SetViewPlacement(ViewFormat::Mrec, UnitId(), adTag);
    }
    if (sdk) {
        sdk->ShowView(ViewFormat::Mrec, UnitId());
    }
    _isShowing = true;
    _shown.Raise(_data);
}

void MrecAd::Hide() {
    if (auto* sdk = Support::MediationSdk()) {
        sdk->HideView(ViewFormat::Mrec, UnitId());
    }
    _isShowing = false;
    _hidden.Raise();
}

void MrecAd::Destroy() {
    ++*_destroys;
    if (auto* sdk = Support::MediationSdk()) {
        sdk->DestroyView(ViewFormat::Mrec, UnitId());
    }
    // With both load flags cleared, the next Load gets past its early return and creates the view
    // anew.
    _isLoaded = false;
    _isLoading = false;
    _isShowing = false;
    _isDestroyed = true;
    _destroyed.Raise();
}

void MrecAd::ReleaseLoads() {
    // Must be cleared before Load is called, which would otherwise just note the request again and
    // return.
    _blockLoad = false;
    if (!_loadRequested) {
        return;
    }
    // Cleared ahead of the refusal check, so a dropped request does not come back at the next
    // release.
    _loadRequested = false;
    if (Support::ModuleRefuses(Marlo::Mrec())) {
        Support::Logger().Debug("The MREC load requested while blocked is dropped: ads are off");
        return;
    }
    Load();
}

void MrecAd::OnLoaded(const std::string& adUnitId, const Sdk::AdInfo& info) {
    Support::Logger().Debug("OnMrecAdLoaded: " + adUnitId);
    Support::Logger().Debug(info.ToString());
    _isLoaded = true;
    RecordLoaded(info);
    _data->StartLoadingTime = Orrin::DateTimeUtility::UtcNow(); // the next refresh counts from here
}

void MrecAd::OnLoadFailed(const std::string& adUnitId, const Sdk::ErrorInfo& error) {
    Support::Logger().Error("OnMrecAdLoadFailed: " + adUnitId);
    Support::Logger().Error(error.ToString());
    // Lowered before the failure is recorded, so anything that call runs already finds the ad not
    // loaded.
    _isLoaded = false;
    RecordLoadFailed(error);
}

void MrecAd::OnClicked(const std::string& adUnitId) {
    Support::Logger().Debug("OnMrecAdClicked: " + adUnitId);
    _clicked.Raise();
}

void MrecAd::OnRevenuePaid(const std::string& adUnitId, const Sdk::AdInfo& info) {
    Support::Logger().Debug("OnMrecAdRevenuePaid: " + adUnitId);
    RecordRevenue(info);
}

} // namespace TarnwickGames::MarloModule::Services::Applovin
