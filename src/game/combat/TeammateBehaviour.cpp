/*
 * Puts a friendly character into its signalling animation and turns a hit reported by its ragdoll
 * into a flag, an event and a heavy vibration. Initialize subscribes OnHit to the ragdoll and
 * OnDisable removes it with the same object and method pair, so the two must stay matched.
 */
#include "game/combat/TeammateBehaviour.h"

#include "engagement/haptics/Vibrator.h"
#include "game/combat/Ragdolls.h"

namespace Game::Behaviours {

const ChoiceList& TeammateBehaviour::TeammateAnimationValues() {
    static const ChoiceList values{{"IsMilitarySignaling1", "IsMilitarySignaling1"}};
    return values;
}

void TeammateBehaviour::Describe(Engine::Fields& fields) {
    CharacterBehaviour::Describe(fields);
    fields.Add("teammateAnimation", teammateAnimationName);
}

void TeammateBehaviour::Initialize() {
    _ragDollBehaviour = Owner().GetComponent<RagDollBehaviour>();
    isHit = false;
    if (RagDollBehaviour* ragdoll = _ragDollBehaviour.Get()) {
        ragdoll->Hit.Subscribe({this, &TeammateBehaviour::OnHit});
    }
    teammateAnimation = Engine::Animator::StringToHash(teammateAnimationName);
    if (Engine::Animator* found = animator.Get()) {
        found->SetBool(teammateAnimation, true);
    }
    InstantiateGun();
}

void TeammateBehaviour::OnDisable() {
    if (RagDollBehaviour* ragdoll = _ragDollBehaviour.Get()) {
        ragdoll->Hit.Unsubscribe({this, &TeammateBehaviour::OnHit});
    }
}

void TeammateBehaviour::OnHit(const std::string& /*bulletName*/, BodyParts /*bodyPart*/) {
    isHit = true;
    // The ragdoll has taken over the body by now; a running animator would go on posing the parts
    // it has released.
    if (Engine::Animator* found = animator.Get()) {
        found->SetEnabled(false);
    }
    Hit.Raise();
    TarnwickGames::VibrationModule::Vibrator::Vibrate(TarnwickGames::VibrationModule::VibrationType::Heavy);
}

} // namespace Game::Behaviours
