#include "engagement/rating/RatingFixture.h"

#include <thread>

namespace Tests {
namespace {

// The review flow answers on a thread of its own; the request must go on, and end, on the main thread.
struct RatingThreads : RatingTest {};

TEST_F(RatingThreads, TheReviewFlowsAnswersFromAnotherThreadAreHandedOverThroughTheQueue) {
    UseReview({.answerOnOtherThread = true});
    Launch();
    std::vector<std::thread::id> dismissedOn;
    Quillet::RequestJudgement([&] { dismissedOn.push_back(std::this_thread::get_id()); });
    ASSERT_TRUE(Await([&] { return review->DialogShown(); }));
    review->CloseDialog(5);
    ASSERT_TRUE(Await([&] { return !dismissedOn.empty(); }));

    review->script.failRequest = ReviewErrorCode::ErrorRequestingFlow;
    Quillet::RequestJudgement([&] { dismissedOn.push_back(std::this_thread::get_id()); });
    ASSERT_TRUE(Await([&] { return dismissedOn.size() == 2; }));
    EXPECT_EQ(dismissedOn, (std::vector{std::this_thread::get_id(), std::this_thread::get_id()}));
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_TRUE(log->Errors()[0].starts_with("ErrorRequestingFlow")) << log->Errors()[0];
}

} // namespace
} // namespace Tests
