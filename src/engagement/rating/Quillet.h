#pragma once

#include "core/debug/ModuleDebugger.h"
#include "core/lifecycle/Module.h"
#include "engine/scene/SceneObject.h"

namespace TarnwickGames::QuilletModule {

class QuilletConfig final : public Orrin::SwitchedModuleConfig {
public:
    void Describe(Engine::Fields& fields) override;
    /// The module's start fails offline, and runs again when the connection returns.
    bool InternetRequired() const override { return true; }

    /// The switch that RequestJudgement reads.
    bool UseBiasedRequest() const { return UseBiasedRequestAndroid; }
    const Engine::Handle<Engine::SceneObject>& PromptTemplate() const { return promptTemplate; }

    /// The own prompt of a biased request; it carries a RatingPromptBase.
    Engine::Handle<Engine::SceneObject> promptTemplate;
    /// The switch of iOS builds, which this library never is.
    bool UseBiasedRequestIos = false;
    bool UseBiasedRequestAndroid = false;
    /// The lowest star rating that leads on to the store review.
    int MinimumStarsRequired = 4;
};

class Quillet;

class QuilletDebugger final : public Orrin::ModuleDebugger<QuilletDebugger, Quillet, QuilletConfig> {
private:
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override;
};

/// Asks the player to rate the game in the store: straight through the store's in-app review flow, or first through
/// an own prompt that sends only willing players on. A player who declines for good is never asked again.
/// Requests work whatever the module's state.
class Quillet final : public Orrin::Module<Quillet, QuilletConfig, QuilletDebugger> {
public:
    static constexpr std::string_view DontAskAgainKey = "DontAskAgain";

    Utilities::Logger& Logger() override { return _logger; }

    /// Calls `onDismiss` exactly once when the request is over, whatever the outcome.
    static void RequestJudgement(Engine::Action<> onDismiss);
    /// Set by the answer DontAskMeAgain; kept in the preferences for every later run.
    static bool DontAskAgain();
    static void SetDontAskAgain(bool value);

private:
    static void BiasedRequest(Engine::Action<> onDismiss);
    static void StoreReviewRequest(Engine::Action<> onDismiss);
    static Engine::Routine StoreReview(Engine::Action<> onDismiss);
    void OnInitialize(Orrin::SetResult setResult) override;

    Utilities::Logger& _logger = Utilities::LogManager::GetLogger("Quillet");
};

} // namespace TarnwickGames::QuilletModule
