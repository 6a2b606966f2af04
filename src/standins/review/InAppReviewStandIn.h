#pragma once

#include "sdk/review/InAppReview.h"
#include "standins/AnswerThread.h"

#include <mutex>
#include <optional>
#include <set>

namespace StandIns {

/// What a test makes the review flow do.
struct InAppReviewScript {
    /// Every answer comes on a thread of the stand-in's own, in the order of the calls.
    bool answerOnOtherThread = false;
    /// Requests fail with this code.
    std::optional<Sdk::ReviewErrorCode> failRequest;
    /// Launches fail with this code, without a dialog.
    std::optional<Sdk::ReviewErrorCode> failLaunch;
};

/// A working review flow for the desktop and the tests. A request hands out a review that can be launched once; a
/// launch shows the review dialog, a model that the host draws and the player closes, and the flow ends when it is
/// closed.
class InAppReviewStandIn final : public Sdk::IInAppReview {
public:
    explicit InAppReviewStandIn(InAppReviewScript script = {});
    ~InAppReviewStandIn() override;

    void RequestReviewFlow(std::function<void(Sdk::ReviewErrorCode, Sdk::ReviewInfo)> onDone) override;
    void LaunchReviewFlow(Sdk::ReviewInfo info, std::function<void(Sdk::ReviewErrorCode)> onDone) override;

    // The player's side of the dialog.
    bool DialogShown() const;
    /// Closes the dialog, with or without a rating; the stars are kept for the test to read.
    void CloseDialog(std::optional<int> stars = std::nullopt);

    int Requests() const;
    int Launches() const;
    /// The stars given in the last dialog closed with a rating.
    std::optional<int> Rating() const;

    InAppReviewScript script;

private:
    void Answer(std::function<void()> call);

    mutable std::mutex _stateMutex;
    int _requests = 0;
    int _launches = 0;
    int _nextToken = 1;
    std::set<std::string> _issued;
    std::function<void(Sdk::ReviewErrorCode)> _onDialogClosed;
    std::optional<int> _rating;

    AnswerThread _answerThread; // last, so that it stops before the state its answers use goes
};

} // namespace StandIns
