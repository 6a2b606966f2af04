/*
 * Runs a start in which the consent platform answers on a thread of its own and the privacy texts
 * come over HTTP, then accepts everything. The test waits for each stage before it acts on the
 * next: texts ready, first layer showing, choice applied.
 */
#include "consent/ConsentFixture.h"

namespace Tests {
namespace {

using Manager = DataUsageConsentManager;

// The platform and the web client answer on threads of their own; nothing of theirs may touch the modules' state
// before the main-thread queue hands it over.
struct ConsentThreads : ConsentTest {};

TEST_F(ConsentThreads, AnswersFromOtherThreadsReachTheManagerThroughTheQueue) {
    auto standIn = std::make_shared<StandIns::ConsentPlatformStandIn>(
        StandIns::ConsentPlatformStandInSettings{
            .services = {{.templateId = "ads", .vendorId = 755, .providerId = 89}}},
        StandIns::ConsentPlatformScript{.answerOnOtherThread = true});
    platform.Provide<Sdk::IConsentPlatform>(standIn);
    server.Answer("/privacy", "# Privacy");
    server.Answer("/terms", "# Terms");
    // The settings are given as bare JSON members without outer braces, so the only braces here
    // are fmt's. Both addresses use the same server.
    SetPrivacy(fmt::format(
        R"("privacyPolicyTextFetchURL": "{0}/privacy", "termsAndConditionsTextFetchURL": "{0}/terms")", server.Url()));
    Boot();
    Services::Usercentrics::UsercentricsDataUsageConsentService::Inject();
    // A plain int is enough only because updates are announced on the main thread, the one that
    // reads it.
    int updates = 0;
    Manager::ConsentUpdated().Subscribe([&] { ++updates; });
    StartModules();
    ASSERT_TRUE(Await([] { return PrivacyPolicy::Instance().Ready(); })) << "both texts came within the deadline";
    const auto answering = [&] { return standIn->Answering(); };
    ASSERT_TRUE(Settle([&] { return standIn->Layer() == StandIns::ConsentLayer::First; }, answering));
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), "# Privacy");

    standIn->AcceptAll();
    // Both conditions are awaited together, since the state and the update need not arrive in the
    // same frame.
    ASSERT_TRUE(Settle([&] { return State() == InitializationResult::Initialized && updates == 1; }, answering));
    EXPECT_EQ(Manager::GetConsent("ads"), UserResponse::Yes);
    EXPECT_EQ(Manager::GetConsent(755, {1, 11}), UserResponse::Yes);
}

} // namespace
} // namespace Tests
