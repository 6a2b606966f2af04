/*
 * Plays a review dialog in two steps: a request issues a token, and a launch spends it and keeps
 * the callback until CloseDialog answers it. That kept callback is also the sign that a dialog is
 * open. The counts, tokens and rating share one mutex, and answers go out after it is released, so
 * that a callback run directly can call back in.
 */
#include "standins/review/InAppReviewStandIn.h"

#include <fmt/format.h>

#include <utility>

namespace StandIns {

using Sdk::ReviewErrorCode;

InAppReviewStandIn::InAppReviewStandIn(InAppReviewScript script) : script(script) {}

InAppReviewStandIn::~InAppReviewStandIn() = default;

void InAppReviewStandIn::Answer(std::function<void()> call) {
    if (!script.answerOnOtherThread) {
        call();
        return;
    }
    _answerThread.Post(std::move(call));
}

void InAppReviewStandIn::RequestReviewFlow(std::function<void(ReviewErrorCode, Sdk::ReviewInfo)> onDone) {
    Sdk::ReviewInfo info;
    {
        const std::lock_guard lock(_stateMutex);
        ++_requests;
        // A scripted failure issues no token, but the request is counted all the same.
        if (!script.failRequest) {
            info.token = fmt::format("review-{}", _nextToken++);
            _issued.insert(info.token);
        }
    }
    const ReviewErrorCode error = script.failRequest.value_or(ReviewErrorCode::NoError);
    Answer([onDone = std::move(onDone), error, info = std::move(info)] { onDone(error, info); });
}

void InAppReviewStandIn::LaunchReviewFlow(Sdk::ReviewInfo info, std::function<void(ReviewErrorCode)> onDone) {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    {
        const std::lock_guard lock(_stateMutex);
        ++_launches;
        if (script.failLaunch) {
            error = *script.failLaunch;
        } else if (_issued.erase(info.token) == 0 || _onDialogClosed) {
            error = ReviewErrorCode::InvalidRequest; // a review is launched once, and one dialog shows at a time
        } else {
            _onDialogClosed = std::move(onDone);
            return;
        }
    }
    Answer([onDone = std::move(onDone), error] { onDone(error); });
}

bool InAppReviewStandIn::DialogShown() const {
    const std::lock_guard lock(_stateMutex);
    return static_cast<bool>(_onDialogClosed);
}

void InAppReviewStandIn::CloseDialog(std::optional<int> stars) {
    std::function<void(ReviewErrorCode)> onClosed;
    {
        const std::lock_guard lock(_stateMutex);
        // Taking the callback out closes the dialog and makes a second call answer nothing.
        // Without stars the earlier rating stays.
        onClosed = std::exchange(_onDialogClosed, nullptr);
        if (stars) {
            _rating = stars;
        }
    }
    if (onClosed) {
        Answer([onClosed = std::move(onClosed)] { onClosed(ReviewErrorCode::NoError); });
    }
}

int InAppReviewStandIn::Requests() const {
    const std::lock_guard lock(_stateMutex);
    return _requests;
}

int InAppReviewStandIn::Launches() const {
    const std::lock_guard lock(_stateMutex);
    return _launches;
}

std::optional<int> InAppReviewStandIn::Rating() const {
    const std::lock_guard lock(_stateMutex);
    return _rating;
}

} // namespace StandIns
