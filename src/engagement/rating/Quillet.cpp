/*
 * Runs a request for a store rating and tells the caller through a single callback when it is
 * over. The configuration chooses between going straight to the store's review flow and showing an
 * own prompt first, whose positive answer joins the same store path. A flag in the preferences
 * ends either path early once the player has declined for good. The store path is a routine that
 * asks for review information, waits, launches the review with it and waits again. The callback
 * carries no result, so failures show only in the log.
 */
#include "engagement/rating/Quillet.h"

#include "core/managers/RoutineManager.h"
#include "engagement/rating/RatingPrompt.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/MainThreadQueue.h"
#include "sdk/review/InAppReview.h"

namespace TarnwickGames::QuilletModule {
namespace {

using Sdk::ReviewErrorCode;
using Views::UserResponse;

/// What a step of the review flow answered, once it has.
template <class Answer>
using Awaited = std::shared_ptr<std::optional<Answer>>;

} // namespace

void QuilletConfig::Describe(Engine::Fields& fields) {
    ModuleConfig::Describe(fields);
    fields.Add("Enabled", enabled);
    fields.Add("promptTemplate", promptTemplate);
    fields.Add("UseBiasedRequestIos", UseBiasedRequestIos);
    fields.Add("UseBiasedRequestAndroid", UseBiasedRequestAndroid);
    fields.Add("MinimumStarsRequired", MinimumStarsRequired);
}

void QuilletDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    AddRequiredView<bool>(
        "DontAskAgain", [] { return Quillet::DontAskAgain(); }, [](bool value) { Quillet::SetDontAskAgain(value); }, 0);
}

void QuilletDebugger::InitializeOptionalParameters() {
    AddOptionalButton(
        "RequestJudgement",
        [] { Quillet::RequestJudgement([] { Quillet::Instance().Logger().Debug("Judgement Dismissed"); }); }, 0);
    // The getter goes through UseBiasedRequest(), which reads the Android switch, so the setter
    // writes that same field. Without a configuration the view shows false and a change has no
    // effect.
    AddOptionalView<bool>(
        "UseBiasedRequest", [] { return ModuleConfig() && ModuleConfig()->UseBiasedRequest(); },
        [](bool value) {
            if (const auto config = ModuleConfig()) {
                config->UseBiasedRequestAndroid = value;
            }
        },
        0);
    // Without a configuration the view shows 0 and ignores edits. The setter stores the number as
    // entered, with no range check.
    AddOptionalView<int>(
        "MinimumStarsRequired", [] { return ModuleConfig() ? ModuleConfig()->MinimumStarsRequired : 0; },
        [](int value) {
            if (const auto config = ModuleConfig()) {
                config->MinimumStarsRequired = value;
            }
        },
        0);
}

// An absent preference reads as 0, so a new player may be asked. Only the stored value 1 counts as
// a refusal.
bool Quillet::DontAskAgain() {
    return Engine::Preferences::GetInt(DontAskAgainKey, 0) == 1;
}

void Quillet::SetDontAskAgain(bool value) {
    Engine::Preferences::SetInt(DontAskAgainKey, value ? 1 : 0);
}

// A missing configuration leads to the plain store request. This check also lets BiasedRequest use
// Config() without testing it, so call that method only from here or after the same check.
void Quillet::RequestJudgement(Engine::Action<> onDismiss) {
    const auto config = Config();
    if (config && config->UseBiasedRequest()) {
        BiasedRequest(std::move(onDismiss));
    } else {
        StoreReviewRequest(std::move(onDismiss));
    }
}

void Quillet::BiasedRequest(Engine::Action<> onDismiss) {
    // A refusal still ends the request through the callback, so the caller goes on as after any
    // other outcome.
    if (DontAskAgain()) {
        onDismiss();
        return;
    }
    const Engine::SceneObject* original = Config()->PromptTemplate().Get();
    const auto* prompt = original ? original->GetComponent<Views::RatingPromptBase>() : nullptr;
    if (!prompt) {
        // Nobody could answer, and the caller would wait for good.
        Instance().Logger().Error("promptTemplate has no RatingPromptBase");
        onDismiss();
        return;
    }
    // The template is only read; the request works on its own instance, which the answer handler
    // destroys.
    Views::RatingPromptBase& shown = Engine::Instantiate(*prompt);
    shown.AskForRating(
        {&Instance(), [onDismiss, handle = Engine::Handle<Views::RatingPromptBase>(shown)](UserResponse response) {
             // The handler keeps a handle and not a reference, because the prompt may already have
             // gone, for instance with its scene, when the answer arrives.
             if (Views::RatingPromptBase* answered = handle.Get()) {
                 Engine::Destroy(answered->Owner());
             }
             // Every branch either calls onDismiss once or passes it on to a method that will. A
             // new response needs a branch that does the same, or its caller is left waiting.
             switch (response) {
             case UserResponse::DontAskMeAgain:
                 onDismiss();
                 SetDontAskAgain(true);
                 return;
             case UserResponse::WontRate:
                 onDismiss();
                 return;
             // The store path does the dismissing from here on. Calling onDismiss in this branch
             // too would report the end twice.
             case UserResponse::WillRate:
                 StoreReviewRequest(onDismiss);
                 return;
             }
         }});
}

void Quillet::StoreReviewRequest(Engine::Action<> onDismiss) {
    // Tested here as well because RequestJudgement can come here directly, without passing the
    // check in BiasedRequest.
    if (DontAskAgain()) {
        onDismiss();
        return;
    }
    Orrin::Routines::Extensions::Start(StoreReview(std::move(onDismiss)));
}

// Runs across several frames, so onDismiss is taken by value and lives in the routine itself. Each
// early exit calls it before `co_return`; a new exit must do so too.
Engine::Routine Quillet::StoreReview(Engine::Action<> onDismiss) {
    Utilities::Logger& logger = Instance().Logger();
    Sdk::IInAppReview* client = Engine::Runtime::Current().Find<Sdk::IInAppReview>();
    if (!client) {
        logger.Error(std::string(Engine::NameOf(ReviewErrorCode::StoreNotFound)));
        onDismiss();
        co_return;
    }
    // The flow may answer on any thread: each answer is kept on the main thread, and only the first counts.
    const Awaited<std::pair<ReviewErrorCode, Sdk::ReviewInfo>> request =
        std::make_shared<std::optional<std::pair<ReviewErrorCode, Sdk::ReviewInfo>>>();
    // The callback shares ownership of the answer slot, so an answer that comes after the routine
    // has ended still writes to valid memory.
    client->RequestReviewFlow(Engine::OnMainThread([request](ReviewErrorCode error, Sdk::ReviewInfo info) {
        if (!*request) {
            request->emplace(error, std::move(info));
        }
    }));
    // An empty optional means "no answer yet". An error is an answer as well and ends the wait, so
    // the code is examined only afterwards.
    co_await Engine::WaitUntil{[request] { return request->has_value(); }};
    // Without valid review information there is nothing to launch, so a failed first step ends the
    // request here.
    if (const ReviewErrorCode error = (*request)->first; error != ReviewErrorCode::NoError) {
        logger.Error(std::string(Engine::NameOf(error)));
        onDismiss();
        co_return;
    }

    const Awaited<ReviewErrorCode> launch = std::make_shared<std::optional<ReviewErrorCode>>();
    // The review information is moved out and can be used for one launch only; another attempt has
    // to request it anew.
    client->LaunchReviewFlow(std::move((*request)->second), Engine::OnMainThread([launch](ReviewErrorCode error) {
                                 if (!*launch) {
                                     launch->emplace(error);
                                 }
                             }));
    co_await Engine::WaitUntil{[launch] { return launch->has_value(); }};
    // The caller is released whether the launch worked or failed; the code decides only whether an
    // error is logged.
    onDismiss();
    if (**launch != ReviewErrorCode::NoError) {
        logger.Error(std::string(Engine::NameOf(**launch)));
    }
}

// There is nothing to prepare, since the store client is looked up at each request, so the result
// is reported at once.
void Quillet::OnInitialize(Orrin::SetResult setResult) {
    setResult(Orrin::InitializationResult::Initialized);
}

} // namespace TarnwickGames::QuilletModule
