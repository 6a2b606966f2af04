/*
 * Answers bid requests from a script. Load notes the slot under the owner's mutex and passes the
 * answer, as a closure, to the owner, which holds it for Release, posts it to the answer thread or
 * runs it before Load returns. Handlers have to be set before Load, which copies them as they are
 * then.
 */
#include "standins/mediation/HeaderBiddingStandIn.h"

namespace StandIns {

class HeaderBiddingStandIn::Request final : public Sdk::IBidRequest {
public:
    Request(HeaderBiddingStandIn& owner, std::string slotId) : _owner(owner), _slotId(std::move(slotId)) {}

    void SetHandlers(std::function<void(Sdk::BidResponse)> onSuccess,
                     std::function<void(Sdk::BidError)> onFailure) override {
        _onSuccess = std::move(onSuccess);
        _onFailure = std::move(onFailure);
    }

    void Load() override {
        {
            // The lock ends before Answer, which may take the same mutex or run a handler that
            // calls Requests or Load.
            const std::lock_guard lock(_owner._mutex);
            _owner._requests.push_back(_slotId);
        }
        const auto failure = _owner.script.failWith;
        // The closure copies what it needs and not `this`, so a held or posted answer outlives its
        // request.
        _owner.Answer([onSuccess = _onSuccess, onFailure = _onFailure, failure, slot = _slotId] {
            if (failure) {
                if (onFailure) {
                    onFailure({*failure, "No bid", std::any(std::string("no bid for ") + slot)});
                }
            } else if (onSuccess) {
                onSuccess({std::any(std::string("bid for ") + slot), "test-price"});
            }
        });
    }

    void StopAutoRefresh() override { ++_owner.stopped; }

private:
    HeaderBiddingStandIn& _owner;
    std::string _slotId;
    std::function<void(Sdk::BidResponse)> _onSuccess;
    std::function<void(Sdk::BidError)> _onFailure;
};

HeaderBiddingStandIn::HeaderBiddingStandIn(HeaderBiddingScript script) : script(script) {}

HeaderBiddingStandIn::~HeaderBiddingStandIn() = default;

void HeaderBiddingStandIn::Initialize(const std::string& id) {
    appId = id;
}

std::shared_ptr<Sdk::IBidRequest> HeaderBiddingStandIn::Make(std::string slotId) {
    return std::make_shared<Request>(*this, std::move(slotId));
}

std::shared_ptr<Sdk::IBidRequest> HeaderBiddingStandIn::MakeBannerRequest(int, int, const std::string& slotId) {
    return Make(slotId);
}

std::shared_ptr<Sdk::IBidRequest> HeaderBiddingStandIn::MakeVideoRequest(int, int, const std::string& slotId) {
    return Make(slotId);
}

std::vector<std::string> HeaderBiddingStandIn::Requests() const {
    const std::lock_guard lock(_mutex);
    return _requests;
}

void HeaderBiddingStandIn::Release() {
    std::vector<std::function<void()>> held;
    {
        const std::lock_guard lock(_mutex);
        held.swap(_held);
    }
    // Calls run unlocked on the swapped-out list: a handler may load again, and under `hold` that
    // answer waits for the next Release.
    for (const auto& call : held) {
        call();
    }
}

void HeaderBiddingStandIn::Answer(std::function<void()> call) {
    if (script.hold) {
        const std::lock_guard lock(_mutex);
        _held.push_back(std::move(call));
    } else if (script.answerOnOtherThread) {
        _answerThread.Post(std::move(call));
    } else {
        call();
    }
}

} // namespace StandIns
