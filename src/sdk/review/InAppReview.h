#pragma once

#include "engine/base/Names.h"

#include <functional>
#include <string>

namespace Sdk {

/// Why a step of the review flow failed; NoError when it did not.
enum class ReviewErrorCode {
    NoError,
    StoreNotFound,
    NetworkError,
    InvalidRequest,
    ErrorRequestingFlow,
    ErrorLaunchingFlow
};
constexpr auto NamesOf(ReviewErrorCode) {
    return Engine::SequentialNames<ReviewErrorCode>("NoError", "StoreNotFound", "NetworkError", "InvalidRequest",
                                                    "ErrorRequestingFlow", "ErrorLaunchingFlow");
}

/// What the store hands out for one review, good for one launch. Opaque to the library.
struct ReviewInfo {
    std::string token;
};

/// The store's in-app review flow: ask for a review, then launch it. The store alone decides whether its dialog is
/// shown, so a launch that reports no error says only that the flow is over. Every callback may come on any thread,
/// and later than the call that asked for it.
class IInAppReview {
public:
    virtual ~IInAppReview();

    /// Calls back once, with the review's information when the error is NoError.
    virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> onDone) = 0;
    /// Calls back once when the flow is over.
    virtual void LaunchReviewFlow(ReviewInfo info, std::function<void(ReviewErrorCode)> onDone) = 0;
};

} // namespace Sdk
