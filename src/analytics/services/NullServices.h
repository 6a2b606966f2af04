/*
 * Declares the contracts of three analytics products and, for each, a placeholder that fulfils the
 * contract without sending anything. NullAnalyticsService holds the texts and the fixed answer,
 * NullService joins it to one interface and fills in the shared calls, and the final classes
 * override the product's own sends so that they end in Warn. Code written against an interface
 * therefore runs unchanged, with log warnings in place of events. The override lists must follow
 * the interfaces: a pure virtual left out makes the placeholder abstract, and it can then no
 * longer be created for registration.
 */
#pragma once

#include "analytics/Vistrel.h"

namespace TarnwickGames::VistrelModule {

/// A placeholder for an analytics product that this build does not carry: it sends nothing, warns on every call,
/// answers WhenReady at once with its fixed result and is never ready.
class NullAnalyticsService : public Engine::Receiver {
public:
    // Keeps views of both texts, not copies, so the characters must outlive the object. The
    // placeholders pass string literals, which last for the whole program; a temporary std::string
    // would leave the views dangling.
    NullAnalyticsService(std::string_view className, std::string_view warning, Orrin::InitializationResult answer)
        : _className(className), _warning(warning), _answer(answer) {}

protected:
    // Runs the callback inside the call, before WhenReady returns, and stores nothing. A caller
    // must therefore have set up whatever its callback uses before asking. The answer is the same
    // however often it is asked for, and whether or not Initialize has run.
    void AnswerWhenReady(const Engine::Action<Orrin::InitializationResult>& callback) const {
        // An empty callback is passed over without a warning.
        if (callback) {
            callback(_answer);
        }
    }
    // Called by the sends only; WhenReady, Initialize and Ready stay silent. NullService can use
    // the plain name because this base does not depend on the template parameter.
    void Warn() const;

private:
    // The name under which Warn fetches its logger. ServiceName in each placeholder repeats the
    // same text as a separate literal, so a rename has to change both places.
    std::string_view _className;
    std::string_view _warning;
    // Set at construction and read by AnswerWhenReady alone; Ready does not consult it.
    Orrin::InitializationResult _answer;
};

/// The shared half of the placeholders' contract.
template <class TInterface>
class NullService : public NullAnalyticsService, public TInterface {
public:
    using NullAnalyticsService::NullAnalyticsService;
    using TInterface::SendCustom;

    void WhenReady(Engine::Action<Orrin::InitializationResult> callback) override { AnswerWhenReady(callback); }
    // There is nothing to start: the answer is fixed at construction, so calling this twice or not
    // at all changes neither WhenReady nor Ready.
    void Initialize() override {}
    // Stays false even for the engine placeholder, whose WhenReady answers Initialized. Waiting
    // code should rely on the callback, since a loop that polls this would not end.
    bool Ready() const override { return false; }
    // An override hides the interface's other overloads of the same name. The using line for
    // SendCustom brings them back, so they still resolve when called on a placeholder's own type.
    void SendCustom(const std::string&, const OptionalParameters&) override { Warn(); }
};

} // namespace TarnwickGames::VistrelModule

namespace TarnwickGames::VistrelModule::Services::EngineAnalytics {

// Soft is 0 and Premium is 1 in both this enum and AcquisitionType, yet they are separate scoped
// types, so passing one where the other is expected does not compile. This one goes with the store
// sends, the other with SendItemAcquired.
enum class StoreType : std::int32_t { Soft, Premium };
enum class AcquisitionType : std::int32_t { Soft, Premium };
using EventData = OptionalParameters;
using OptionalIndex = std::optional<std::int32_t>;
using Text = const std::string&;

/// The engine maker's analytics product.
class IEngineAnalyticsService : public IAnalyticsService {
public:
    // The event data has no default argument, so a caller without extras still passes an empty
    // set. It arrives by reference, as do the strings, so an implementation that sends later has
    // to take copies.
    virtual void SendGameStart(const EventData& eventData) = 0;
    // An empty index says that no number was given, which is not the same as index 0. The name has
    // no such form; a caller without one can only pass an empty string.
    virtual void SendGameOver(OptionalIndex index, Text name, const EventData& eventData) = 0;
    virtual void SendLevelStart(OptionalIndex index, Text name, const EventData& eventData) = 0;
    virtual void SendLevelEnd(OptionalIndex index, Text name, const EventData& eventData) = 0;
    virtual void SendLevelFail(OptionalIndex levelIndex, Text name, const EventData& eventData) = 0;
    virtual void SendLevelQuit(OptionalIndex levelIndex, Text name, const EventData& eventData) = 0;
    virtual void SendLevelSkip(OptionalIndex levelIndex, Text name, const EventData& eventData) = 0;
    virtual void SendLevelUp(OptionalIndex levelIndex, Text name, const EventData& eventData) = 0;
    virtual void SendScreenView(Text name, const EventData& eventData) = 0;
    virtual void SendCutSceneStart(Text name, const EventData& eventData) = 0;
    virtual void SendCutSceneSkip(Text name, const EventData& eventData) = 0;
    virtual void SendFirstInteraction(Text actionId, const EventData& eventData) = 0;
    virtual void SendTutorialBegin(Text tutorialId, const EventData& eventData) = 0;
    // Unlike the index of the level sends, the step is a plain integer, so the caller always has
    // to supply one.
    virtual void SendTutorialStep(std::int32_t stepIndex, Text tutorialId, const EventData& eventData) = 0;
    virtual void SendTutorialEnd(Text tutorialId, const EventData& eventData) = 0;
    virtual void SendTutorialSkip(Text tutorialId, const EventData& eventData) = 0;
    virtual void SendNotificationEnable(const EventData& eventData) = 0;
    virtual void SendNotificationClick(Text messageId, const EventData& eventData) = 0;
    virtual void SendChatMsgSent(const EventData& eventData) = 0;
    virtual void SendAchievementUnlocked(Text achievementId, const EventData& eventData) = 0;
    virtual void SendAchievementStep(std::int32_t stepIndex, Text achievementId, const EventData& eventData) = 0;
    virtual void SendUserSignUp(Text authNetwork, const EventData& eventData) = 0;
    // Four strings stand in a row, and the compiler cannot tell them apart: swapping senderId and
    // recipientId builds and reports the share the wrong way round. SendSocialAccept keeps the
    // same order.
    virtual void SendSocialShare(Text shareType, Text socialNetwork, Text senderId, Text recipientId,
                                 const EventData& eventData) = 0;
    virtual void SendSocialAccept(Text shareType, Text socialNetwork, Text senderId, Text recipientId,
                                  const EventData& eventData) = 0;
    // The five ad sends share one parameter list, so the same flag, network and placement can be
    // carried unchanged from the offer to the action after the ad.
    virtual void SendAdOffer(bool rewarded, Text network, Text placementId, const EventData& eventData) = 0;
    virtual void SendAdStart(bool rewarded, Text network, Text placementId, const EventData& eventData) = 0;
    virtual void SendAdComplete(bool rewarded, Text network, Text placementId, const EventData& eventData) = 0;
    virtual void SendAdSkip(bool rewarded, Text network, Text placementId, const EventData& eventData) = 0;
    virtual void SendPostAdAction(bool rewarded, Text network, Text placementId, const EventData& eventData) = 0;
    virtual void SendStoreOpen(StoreType storeType, const EventData& eventData) = 0;
    virtual void SendStoreItemClick(StoreType storeType, Text itemId, Text itemName, const EventData& eventData) = 0;
    // The price is a float with about seven significant digits: 4.99 is held as roughly 4.9899998,
    // so compare it with a tolerance. No parameter is named for the currency.
    virtual void SendIapTransaction(Text transactionContext, float price, Text itemId, Text itemType, Text level,
                                    Text transactionId, const EventData& eventData) = 0;
    // Ends with the same four strings as SendIapTransaction, in the same order, but starts with
    // the currency type. As a float, the amount holds every whole number only up to 16777216;
    // 16777217 would arrive as 16777216.
    virtual void SendItemAcquired(AcquisitionType currencyType, Text transactionContext, float amount, Text itemId,
                                  Text itemType, Text level, Text transactionId, const EventData& eventData) = 0;
};

// Has no state of its own. The overrides ignore their arguments, hence the unnamed parameters, and
// the override keyword turns a changed interface signature into a build error here.
class NullEngineAnalyticsService final : public NullService<IEngineAnalyticsService> {
public:
    // Passes Initialized, the only one of the three answers that reports success, so code waiting
    // on WhenReady carries on and its later sends end in warnings.
    NullEngineAnalyticsService();
    std::string_view ServiceName() const override { return "NullEngineAnalyticsService"; }
    /// The load hook: registers a new instance.
    static void Inject();

    void SendGameStart(const EventData&) override { Warn(); }
    void SendGameOver(OptionalIndex, Text, const EventData&) override { Warn(); }
    void SendLevelStart(OptionalIndex, Text, const EventData&) override { Warn(); }
    void SendLevelEnd(OptionalIndex, Text, const EventData&) override { Warn(); }
    void SendLevelFail(OptionalIndex, Text, const EventData&) override { Warn(); }
    void SendLevelQuit(OptionalIndex, Text, const EventData&) override { Warn(); }
    void SendLevelSkip(OptionalIndex, Text, const EventData&) override { Warn(); }
    void SendLevelUp(OptionalIndex, Text, const EventData&) override { Warn(); }
    void SendScreenView(Text, const EventData&) override { Warn(); }
    void SendCutSceneStart(Text, const EventData&) override { Warn(); }
    void SendCutSceneSkip(Text, const EventData&) override { Warn(); }
    void SendFirstInteraction(Text, const EventData&) override { Warn(); }
    void SendTutorialBegin(Text, const EventData&) override { Warn(); }
    void SendTutorialStep(std::int32_t, Text, const EventData&) override { Warn(); }
    void SendTutorialEnd(Text, const EventData&) override { Warn(); }
    void SendTutorialSkip(Text, const EventData&) override { Warn(); }
    void SendNotificationEnable(const EventData&) override { Warn(); }
    void SendNotificationClick(Text, const EventData&) override { Warn(); }
    void SendChatMsgSent(const EventData&) override { Warn(); }
    void SendAchievementUnlocked(Text, const EventData&) override { Warn(); }
    void SendAchievementStep(std::int32_t, Text, const EventData&) override { Warn(); }
    void SendUserSignUp(Text, const EventData&) override { Warn(); }
    void SendSocialShare(Text, Text, Text, Text, const EventData&) override { Warn(); }
    void SendSocialAccept(Text, Text, Text, Text, const EventData&) override { Warn(); }
    void SendAdOffer(bool, Text, Text, const EventData&) override { Warn(); }
    void SendAdStart(bool, Text, Text, const EventData&) override { Warn(); }
    void SendAdComplete(bool, Text, Text, const EventData&) override { Warn(); }
    void SendAdSkip(bool, Text, Text, const EventData&) override { Warn(); }
    void SendPostAdAction(bool, Text, Text, const EventData&) override { Warn(); }
    void SendStoreOpen(StoreType, const EventData&) override { Warn(); }
    void SendStoreItemClick(StoreType, Text, Text, const EventData&) override { Warn(); }
    // The price is not looked at: zero, negative and ordinary values lead to the same warning.
    void SendIapTransaction(Text, float, Text, Text, Text, Text, const EventData&) override { Warn(); }
    void SendItemAcquired(AcquisitionType, Text, float, Text, Text, Text, Text, const EventData&) override { Warn(); }
};

} // namespace TarnwickGames::VistrelModule::Services::EngineAnalytics

namespace TarnwickGames::VistrelModule::Services::GameAnalytics {

// Numbered from 0 in the order written: Undefined is 0, Clicked 1 and Loaded 6. An entry added in
// the middle shifts those after it, which matters wherever the number is stored or passed on.
enum class AdAction : std::int32_t { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
// With Undefined at 0, a value-initialized AdType{} names no real format. The last entry, AppOpen,
// is 7.
enum class AdType : std::int32_t {
    Undefined,
    Video,
    RewardedVideo,
    Playable,
    Interstitial,
    OfferWall,
    Banner,
    AppOpen
};
// Undefined (0) and Unknown (1) are distinct entries. The enum is scoped and does not turn into an
// integer by itself, which keeps the SendAdEvent overloads for a reason and for a duration apart.
enum class AdError : std::int32_t {
    Undefined,
    Unknown,
    Offline,
    NoFill,
    InternalError,
    InvalidRequest,
    UnableToPrecache
};
// Rises from Debug at 1 to Critical at 5, so two severities can be compared with <. Undefined
// sorts below them all.
enum class ErrorSeverity : std::int32_t { Undefined, Debug, Info, Warning, Error, Critical };
enum class ResourceFlowType : std::int32_t { Undefined, Source, Sink };
enum class ProgressionStatus : std::int32_t { Undefined, Start, Complete, Fail };

using Fields = const OptionalParameters&;
using Text = const std::string&;

/// The game-analytics product.
class IGameAnalyticsService : public IAnalyticsService {
public:
    // The overloads spell out which parts are present, so an event without a value is a different
    // call from one whose value is 0.
    virtual void SendDesignEvent(Text eventName) = 0;
    virtual void SendDesignEvent(Text eventName, float eventValue) = 0;
    virtual void SendDesignEvent(Text eventName, Fields customFields) = 0;
    virtual void SendDesignEvent(Text eventName, float eventValue, Fields customFields) = 0;
    // The amount is a whole number: 4.99 passed here is cut to 4 by the implicit conversion, so
    // the caller has to settle on a whole-number unit first. The upper limit is 2147483647.
    virtual void SendBusinessEvent(Text currency, std::int32_t amount, Text itemType, Text itemId, Text cartType) = 0;
    virtual void SendBusinessEvent(Text currency, std::int32_t amount, Text itemType, Text itemId, Text cartType,
                                   Fields customFields) = 0;
    virtual void SendErrorEvent(ErrorSeverity severity, Text message) = 0;
    virtual void SendErrorEvent(ErrorSeverity severity, Text message, Fields customFields) = 0;
    // The direction travels in flowType, apart from the quantity, and both have to be given.
    virtual void SendResourceEvent(ResourceFlowType flowType, Text currency, float amount, Text itemType,
                                   Text itemId) = 0;
    virtual void SendResourceEvent(ResourceFlowType flowType, Text currency, float amount, Text itemType, Text itemId,
                                   Fields customFields) = 0;
    virtual void SendAdEvent(AdAction adAction, AdType adType, Text adSdkName, Text adPlacement) = 0;
    // The type of the fifth argument picks the overload: 30 goes to the duration, AdError::NoFill
    // to the reason. The signature does not fix the unit of the duration.
    virtual void SendAdEvent(AdAction adAction, AdType adType, Text adSdkName, Text adPlacement,
                             std::int64_t duration) = 0;
    virtual void SendAdEvent(AdAction adAction, AdType adType, Text adSdkName, Text adPlacement,
                             AdError noAdReason) = 0;
    virtual void SendAdEvent(AdAction adAction, AdType adType, Text adSdkName, Text adPlacement,
                             Fields customFields) = 0;
    virtual void SendAdEvent(AdAction adAction, AdType adType, Text adSdkName, Text adPlacement, std::int64_t duration,
                             Fields customFields) = 0;
    virtual void SendAdEvent(AdAction adAction, AdType adType, Text adSdkName, Text adPlacement, AdError noAdReason,
                             Fields customFields) = 0;
    // One to three progression parts, each with or without a score and with or without fields,
    // give 3 x 2 x 2 = 12 overloads. Parts fill from the left: a third part cannot be given
    // without a second, as it would be taken for the second.
    virtual void SendProgressionEvent(ProgressionStatus progressionStatus, Text progression01) = 0;
    // The integer 100 as third argument selects this form, while a std::string holding "100"
    // selects the two-part form. A score turned into text thus becomes a progression part without
    // a build error.
    virtual void SendProgressionEvent(ProgressionStatus progressionStatus, Text progression01, std::int32_t score) = 0;
    virtual void SendProgressionEvent(ProgressionStatus progressionStatus, Text progression01, Text progression02) = 0;
    virtual void SendProgressionEvent(ProgressionStatus progressionStatus, Text progression01, Text progression02,
                                      std::int32_t score) = 0;
    virtual void SendProgressionEvent(ProgressionStatus progressionStatus, Text progression01, Fields customFields) = 0;
    virtual void SendProgressionEvent(ProgressionStatus progressionStatus, Text progression01, Text progression02,
                                      Text progression03) = 0;
    virtual void SendProgressionEvent(ProgressionStatus progressionStatus, Text progression01, std::int32_t score,
                                      Fields customFields) = 0;
    virtual void SendProgressionEvent(ProgressionStatus progressionStatus, Text progression01, Text progression02,
                                      Text progression03, std::int32_t score) = 0;
    virtual void SendProgressionEvent(ProgressionStatus progressionStatus, Text progression01, Text progression02,
                                      Fields customFields) = 0;
    virtual void SendProgressionEvent(ProgressionStatus progressionStatus, Text progression01, Text progression02,
                                      std::int32_t score, Fields customFields) = 0;
    virtual void SendProgressionEvent(ProgressionStatus progressionStatus, Text progression01, Text progression02,
                                      Text progression03, Fields customFields) = 0;
    virtual void SendProgressionEvent(ProgressionStatus progressionStatus, Text progression01, Text progression02,
                                      Text progression03, std::int32_t score, Fields customFields) = 0;
    // The double in sixth place separates five strings from the four after it. The compiler
    // notices a string too many on either side, but not two swapped within a group. This send has
    // no form with custom fields.
    virtual void SendImpressionEvent(Text adUnitId, Text adUnitFormat, Text networkName, Text placement,
                                     Text creativeId, double revenue, Text countryCode, Text sdkName, Text sdkVersion,
                                     Text rawData) = 0;
};

// The overloads are overridden one by one. If a single one is missing, the class stays abstract
// and RegisterNew, which holds it as a member, no longer compiles.
class NullGameAnalyticsService final : public NullService<IGameAnalyticsService> {
public:
    // Passes FailedToInitialize, so a WhenReady callback learns at once that this product will not
    // come up.
    NullGameAnalyticsService();
    std::string_view ServiceName() const override { return "NullGameAnalyticsService"; }
    // Static, because it is the call that brings the instance into being.
    static void Inject();

    void SendDesignEvent(Text) override { Warn(); }
    void SendDesignEvent(Text, float) override { Warn(); }
    void SendDesignEvent(Text, Fields) override { Warn(); }
    void SendDesignEvent(Text, float, Fields) override { Warn(); }
    void SendBusinessEvent(Text, std::int32_t, Text, Text, Text) override { Warn(); }
    void SendBusinessEvent(Text, std::int32_t, Text, Text, Text, Fields) override { Warn(); }
    void SendErrorEvent(ErrorSeverity, Text) override { Warn(); }
    void SendErrorEvent(ErrorSeverity, Text, Fields) override { Warn(); }
    void SendResourceEvent(ResourceFlowType, Text, float, Text, Text) override { Warn(); }
    void SendResourceEvent(ResourceFlowType, Text, float, Text, Text, Fields) override { Warn(); }
    void SendAdEvent(AdAction, AdType, Text, Text) override { Warn(); }
    void SendAdEvent(AdAction, AdType, Text, Text, std::int64_t) override { Warn(); }
    void SendAdEvent(AdAction, AdType, Text, Text, AdError) override { Warn(); }
    void SendAdEvent(AdAction, AdType, Text, Text, Fields) override { Warn(); }
    void SendAdEvent(AdAction, AdType, Text, Text, std::int64_t, Fields) override { Warn(); }
    void SendAdEvent(AdAction, AdType, Text, Text, AdError, Fields) override { Warn(); }
    void SendProgressionEvent(ProgressionStatus, Text) override { Warn(); }
    void SendProgressionEvent(ProgressionStatus, Text, std::int32_t) override { Warn(); }
    void SendProgressionEvent(ProgressionStatus, Text, Text) override { Warn(); }
    void SendProgressionEvent(ProgressionStatus, Text, Text, std::int32_t) override { Warn(); }
    void SendProgressionEvent(ProgressionStatus, Text, Fields) override { Warn(); }
    void SendProgressionEvent(ProgressionStatus, Text, Text, Text) override { Warn(); }
    void SendProgressionEvent(ProgressionStatus, Text, std::int32_t, Fields) override { Warn(); }
    void SendProgressionEvent(ProgressionStatus, Text, Text, Text, std::int32_t) override { Warn(); }
    void SendProgressionEvent(ProgressionStatus, Text, Text, Fields) override { Warn(); }
    void SendProgressionEvent(ProgressionStatus, Text, Text, std::int32_t, Fields) override { Warn(); }
    void SendProgressionEvent(ProgressionStatus, Text, Text, Text, Fields) override { Warn(); }
    void SendProgressionEvent(ProgressionStatus, Text, Text, Text, std::int32_t, Fields) override { Warn(); }
    void SendImpressionEvent(Text, Text, Text, Text, Text, double, Text, Text, Text, Text) override { Warn(); }
};

} // namespace TarnwickGames::VistrelModule::Services::GameAnalytics

namespace TarnwickGames::VistrelModule::Services::Facebook {

using Text = const std::string&;

/// The social platform's analytics.
class IFacebookAnalyticsService : public IAnalyticsService {
public:
    using IAnalyticsService::SendCustom;
    // Shares its name with the inherited SendCustom, which the using line keeps visible beside it.
    // An empty valueToSum means that no value was given, as distinct from a value of 0.
    virtual void SendCustom(Text eventName, std::optional<float> valueToSum, const OptionalParameters& parameters) = 0;
    virtual void SendAchievedLevel(Text level) = 0;
    virtual void SendCompletedRegistration(Text registrationMethod) = 0;
    // One call covers both outcomes; the flag tells them apart.
    virtual void SendCompletedTutorial(Text contentId, bool success) = 0;
    // Here and in SendSpentCredits contentId comes before contentType, but SendPurchased takes
    // contentType first. Both are strings, so arguments copied from one call to the other compile
    // in the wrong order.
    virtual void SendInitiatedCheckout(Text contentId, Text contentType, std::int32_t numItems,
                                       bool paymentInfoAvailable, Text currency, double totalPrice) = 0;
    virtual void SendPurchased(std::int32_t numItems, Text contentType, Text contentId, Text currency,
                               double price) = 0;
    virtual void SendSpentCredits(Text contentId, Text contentType, double totalValue) = 0;
    virtual void SendUnlockedAchievement(Text description) = 0;
    // A float, whereas the revenue of SendImpressionEvent is a double, so a double passed here
    // loses digits beyond about the seventh.
    virtual void SendAdImpression(float value, Text currency) = 0;
};

class NullFacebookAnalyticsService final : public NullService<IFacebookAnalyticsService> {
public:
    // Gives the same FailedToInitialize answer as the game-analytics placeholder, so waiting code
    // takes its failure path.
    NullFacebookAnalyticsService();
    std::string_view ServiceName() const override { return "NullFacebookAnalyticsService"; }
    static void Inject();

    using NullService::SendCustom;
    // On its own this overload would hide the two-argument SendCustom from NullService; the using
    // line above keeps both callable on this class.
    void SendCustom(Text, std::optional<float>, const OptionalParameters&) override { Warn(); }
    void SendAchievedLevel(Text) override { Warn(); }
    void SendCompletedRegistration(Text) override { Warn(); }
    void SendCompletedTutorial(Text, bool) override { Warn(); }
    void SendInitiatedCheckout(Text, Text, std::int32_t, bool, Text, double) override { Warn(); }
    void SendPurchased(std::int32_t, Text, Text, Text, double) override { Warn(); }
    void SendSpentCredits(Text, Text, double) override { Warn(); }
    void SendUnlockedAchievement(Text) override { Warn(); }
    void SendAdImpression(float, Text) override { Warn(); }
};

} // namespace TarnwickGames::VistrelModule::Services::Facebook
