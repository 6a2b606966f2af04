#include "ads/mediation/MediationFixture.h"

namespace Tests {
namespace {

TEST_F(MediationTest, AnEmptySdkKeyFailsAtOnceWithoutTouchingTheSdk) {
    Configure({{"_maxSdkKey", ""}});
    EXPECT_EQ(StartService(), InitializationResult::FailedToInitialize);
    // The state says that the start failed and the reason says why, so both are checked.
    EXPECT_EQ(Service().FailureReason(), FailureReason::InvalidConfig);
    EXPECT_EQ(log->Count("Application ID is invalid!"), 1);
    EXPECT_EQ(sdk->SdkKey(), "");
    EXPECT_FALSE(sdk->IsInitialized());
    EXPECT_EQ(Service().Banner(), nullptr);
    EXPECT_EQ(Service().Interstitial(), nullptr);
    EXPECT_EQ(Service().RewardedVideo(), nullptr);
    // App-open and MREC objects exist even after this failure, while the other three are still
    // null.
    EXPECT_NE(Service().AppOpen(), nullptr);
    EXPECT_NE(Service().Mrec(), nullptr);
}

TEST_F(MediationTest, TheSdkStartsAfterConsentAndHeaderBiddingAndThenTheObjectsExist) {
    Configure();
    EXPECT_EQ(StartService(), InitializationResult::Initialized);
    EXPECT_EQ(sdk->SdkKey(), "test-sdk-key");
    EXPECT_EQ(bidding->appId, "test-bidding-app");
    EXPECT_EQ(bidding->mraidPolicy, Sdk::MraidPolicy::Custom);
    EXPECT_EQ(bidding->mraidVersions, (Strings{"1.0", "2.0", "3.0"}));
    EXPECT_TRUE(sdk->Muted());
    EXPECT_FALSE(sdk->CreativeDebuggerEnabled());
    // Consent switched off lets every vendor through.
    EXPECT_EQ(sdk->UserConsent(), true);
    EXPECT_EQ(log->Count("Applovin consent: Yes"), 1);
    ASSERT_NE(Service().Banner(), nullptr);
    ASSERT_NE(Service().Interstitial(), nullptr);
    ASSERT_NE(Service().RewardedVideo(), nullptr);
    EXPECT_EQ(Service().SDKVersion(), StandIns::AdMediationStandIn::SdkVersion);
    // With the shipped settings the ranked banner begins at its fast unit.
    EXPECT_EQ(Banner().Current(), Banner().FastBanner());
    EXPECT_EQ(Banner().FastBanner()->BannerUnitId(), "banner-fast");
}

TEST_F(MediationTest, WithoutHeaderBiddingTheBiddingSdkIsNeverTouched) {
    Configure({{"AmazonAdapterEnabled", false}});
    EXPECT_EQ(StartService(), InitializationResult::Initialized);
    // An unset id means that the bidding SDK was never given one, although the service still
    // reached Initialized.
    EXPECT_EQ(bidding->appId, std::nullopt);
}

TEST_F(MediationTest, AnUnsuccessfulSdkStartStillMakesAndInitializesTheObjects) {
    sdk->script.failStart = true;
    Configure();
    EXPECT_EQ(StartService(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Service().FailureReason(), FailureReason::Unknown);
    // A failed SDK start differs from an empty key: there the interstitial stays null, here it is
    // made and initialized.
    ASSERT_NE(Service().Interstitial(), nullptr);
    EXPECT_GE(log->Count("[UNITINTERSTITIALAD] Initializing ad: "), 1);
}

TEST_F(MediationTest, OpenDebugMenuShowsTheSdksDebuggerPage) {
    Configure();
    ASSERT_EQ(StartService(), InitializationResult::Initialized);
    Service().OpenDebugMenu();
    EXPECT_TRUE(sdk->DebuggerShown());
    const auto texts = sdk->Texts();
    // The page is recognised by the beginning of its text, so the rest of that text may change
    // freely.
    EXPECT_NE(
        std::ranges::find_if(texts, [](const std::string& text) { return text.starts_with("Mediation debugger"); }),
        texts.end());
    sdk->CloseDebugger();
    EXPECT_FALSE(sdk->DebuggerShown());
}

} // namespace
} // namespace Tests
