#pragma once

#include "sdk/headerbidding/HeaderBiddingSdk.h"
#include "standins/AnswerThread.h"

#include <atomic>
#include <mutex>
#include <optional>

namespace StandIns {

/// What a test makes the header-bidding stand-in do.
struct HeaderBiddingScript {
    /// Requests are answered on a thread of the stand-in's own; otherwise inside Load.
    bool answerOnOtherThread = false;
    /// Requests fail with this code.
    std::optional<int> failWith;
    /// Answers wait for Release.
    bool hold = false;
};

/// A header-bidding SDK that bids for every slot, or fails as scripted. Its bids are plain texts that name the slot.
class HeaderBiddingStandIn final : public Sdk::IHeaderBiddingSdk {
public:
    explicit HeaderBiddingStandIn(HeaderBiddingScript script = {});
    ~HeaderBiddingStandIn() override;

    void Initialize(const std::string& appId) override;
    void SetTestMode(bool enabled) override { testMode = enabled; }
    void EnableLogging(bool enabled) override { logging = enabled; }
    void UseGeoLocation(bool enabled) override { geoLocation = enabled; }
    void SetMraidPolicy(Sdk::MraidPolicy policy) override { mraidPolicy = policy; }
    void SetAdNetwork(Sdk::BidAdNetwork network) override { adNetwork = network; }
    void SetMraidSupportedVersions(std::vector<std::string> versions) override { mraidVersions = std::move(versions); }

    std::shared_ptr<Sdk::IBidRequest> MakeBannerRequest(int width, int height, const std::string& slotId) override;
    std::shared_ptr<Sdk::IBidRequest> MakeVideoRequest(int width, int height, const std::string& slotId) override;

    /// Delivers the answers held so far, on the calling thread.
    void Release();
    /// The slots asked for so far, in order.
    std::vector<std::string> Requests() const;

    HeaderBiddingScript script;
    std::optional<std::string> appId;
    bool testMode = false;
    bool logging = false;
    bool geoLocation = false;
    std::optional<Sdk::MraidPolicy> mraidPolicy;
    std::optional<Sdk::BidAdNetwork> adNetwork;
    std::vector<std::string> mraidVersions;
    /// Banner requests told to stop refreshing.
    std::atomic<int> stopped = 0;

private:
    class Request;

    std::shared_ptr<Sdk::IBidRequest> Make(std::string slotId);
    void Answer(std::function<void()> call);

    mutable std::mutex _mutex;
    std::vector<std::string> _requests;
    std::vector<std::function<void()>> _held;
    AnswerThread _answerThread; // last, so that it stops before the state its answers use goes
};

} // namespace StandIns
