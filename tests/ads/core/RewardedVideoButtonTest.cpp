/*
 * Checks that a rewarded video button can be pressed only while a video is loaded. The button
 * follows the state by itself while its object is active, and reads it anew when the object is
 * activated again, so a change that happened while it was hidden is not missed.
 */
#include "AdsFixture.h"
#include "ui/screens/Widgets.h"

namespace Tests {
namespace {

/// The ads module over the dummy mediation service, whose rewarded video loads in 3 s.
using VideoButton = AdsTest;

TEST_F(VideoButton, CanBePressedOnlyWhileARewardedVideoIsLoaded) {
    LaunchDummy();
    SceneObject& object = SceneObject::Create("Claim");
    auto& button = object.AddComponent<Game::UI::Behaviours::RewardedVideoButton>();
    Frames();
    EXPECT_FALSE(button.Interactable());
    Run(3.1);
    ASSERT_TRUE(Marlo::RewardedVideo().IsLoaded());
    EXPECT_TRUE(button.Interactable()) << "as soon as the video has loaded";

    Marlo::RewardedVideo().Show(nullptr, nullptr, {});
    EXPECT_FALSE(button.Interactable()) << "the video was used up";

    object.SetActive(false);
    // The used video is replaced by a new load within this time, but the hidden button keeps its
    // old state.
    Run(3.1);
    EXPECT_FALSE(button.Interactable()) << "a hidden button stops following";
    object.SetActive(true);
    EXPECT_TRUE(button.Interactable()) << "and reads the state again when shown";
}

} // namespace
} // namespace Tests
