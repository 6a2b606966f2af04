#pragma once

#include "engine/animation/Animator.h"
#include "game/combat/CharacterBehaviour.h"
#include "game/flow/GameTypes.h"
#include "game/flow/LevelBehaviour.h"

#include <string>

namespace Game::Behaviours {

class RagDollBehaviour;

/// A friendly character beside the enemies: shooting it loses the stage.
class TeammateBehaviour final : public CharacterBehaviour {
public:
    /// The designer's choices of signalling animation: label and animator parameter.
    static const ChoiceList& TeammateAnimationValues();

    void Describe(Engine::Fields& fields) override;
    void Initialize() override;
    void InjectLevelBehaviour(LevelBehaviour* levelBehaviour) { _levelBehaviour = levelBehaviour; }
    /// The ragdoll has gone limp under a bullet.
    void OnHit(const std::string& bulletName, BodyParts bodyPart);
    bool IsHit() const { return isHit; }

    Engine::Event<> Hit;

protected:
    void OnDisable() override;

private:
    std::string teammateAnimationName{"IsMilitarySignaling1"};
    int teammateAnimation = 0;
    Engine::Handle<LevelBehaviour> _levelBehaviour;
    Engine::Handle<RagDollBehaviour> _ragDollBehaviour;
    bool isHit = false;
};

} // namespace Game::Behaviours
