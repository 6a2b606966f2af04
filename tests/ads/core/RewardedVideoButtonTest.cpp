#include "AdsFixture.h"
#include "ads/core/services/dummy/DummyMediationService.h"
#include "ui/screens/Widgets.h"

namespace Tests {
namespace {

using TarnwickGames::MarloModule::Services::Dummy::DummyMediationService;

/// The ads module over the dummy mediation service, whose rewarded video loads in 3 s.
struct VideoButton : AdsTest {
    void Launch() {
        Start();
        TarnwickGames::Orrin::Managers::GlobalEventsManager::Inject();
        TarnwickGames::Orrin::Managers::InternetConnectionManager::Inject();
        DummyMediationService::Instance().RegisterToModule();
        Marlo::Inject();
        Hollin::Instance().Initialize();
        TarnwickGames::SkarnModule::Skarn::Instance().Initialize();
        Marlo::Instance().Initialize();
        Frames();
    }
};

TEST_F(VideoButton, CanBePressedOnlyWhileARewardedVideoIsLoaded) {
    Launch();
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
    Run(3.1);
    EXPECT_FALSE(button.Interactable()) << "a hidden button stops following";
    object.SetActive(true);
    EXPECT_TRUE(button.Interactable()) << "and reads the state again when shown";
}

} // namespace
} // namespace Tests
