/*
 * Implements the clips and tracks that a timeline director plays in a cut-scene. A clip's
 * CreateBehaviour makes the object that does the work for one graph, mostly by copying the clip's
 * template, and the director then calls it as the playhead enters, crosses and leaves the clip.
 * Spline clips differ: their behaviours only hold data, and the track's mixer turns that into one
 * pose. The loop and arrival behaviours also keep a handle to their director, which must be set
 * before they play.
 */
#include "game/combat/CutSceneTracks.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/CombatUtility.h"
#include "game/combat/PlayerBehaviour.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelManager.h"
#include "ui/screens/UIManager.h"

#include <algorithm>

namespace Game::Timeline::Spline {
namespace {

/// Adds `b` with weight `w`, on the side of `a`'s hemisphere so that opposite signs of one rotation do not cancel.
void Blend(Engine::Quat& a, const Engine::Quat& b, float w) {
    // A quaternion and its negative are the same rotation, so q and -q at weight 0.5 each would
    // sum to zero without the flip. An `a` that is still zero gives a dot product of 0 and takes
    // the plus sign.
    const float sign = glm::dot(a, b) >= 0 ? 1.f : -1.f;
    a += b * (sign * w);
}

Engine::Quat NormalizedOrIdentity(const Engine::Quat& q) {
    // The squared length is tested before the division, so a sum that has cancelled to nearly zero
    // gives a default Quat and not a division by almost nothing.
    const float squared = glm::dot(q, q);
    return squared <= 1e-10f ? Engine::Quat() : q / std::sqrt(squared);
}

} // namespace

const Engine::AnimationCurve& SplineMixerBehaviour::DefaultCurve() {
    static const Engine::AnimationCurve linear = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    return linear;
}

void SplineMixerBehaviour::ProcessFrame(Engine::PlayableDirector&, std::span<const Engine::MixerInput> inputs,
                                        Engine::SceneObject* binding) {
    if (!binding) {
        return;
    }
    // The starting pose is read once per mixer and must be read before SetPosition below
    // overwrites it.
    if (std::exchange(m_ShouldInitializeTransform, false)) {
        m_InitialPosition = binding->Position();
        m_InitialRotation = binding->Rotation();
    }
    Engine::Vec3 position(0);
    // All four components start at zero, not at the identity, so that the sum holds only what is
    // blended in.
    Engine::Quat rotation(0, 0, 0, 0);
    float totalWeight = 0;
    for (const Engine::MixerInput& input : inputs) {
        const auto* behaviour = dynamic_cast<const SplineBehaviour*>(input.behaviour);
        const Engine::SplineContainer* container = behaviour ? behaviour->splineContainer.Get() : nullptr;
        // A skipped input adds nothing to totalWeight, so its share falls to the starting pose.
        if (input.weight <= 0 || !container) {
            continue;
        }
        const double duration = input.clip->duration;
        // A clip without length counts as finished, which also avoids dividing by zero.
        const float share = duration > 0 ? static_cast<float>(input.localTime / duration) : 1;
        const Engine::AnimationCurve& curve = behaviour->curve.Empty() ? DefaultCurve() : behaviour->curve;
        // A curve that overshoots is cut off at the ends of the stretch. With startPoint 0.2,
        // endPoint 0.6 and an eased value of 0.5, s is 0.2 + 0.4 * 0.5 = 0.4.
        const float eased = std::clamp(curve.Evaluate(share), 0.f, 1.f);
        const float s = behaviour->startPoint + (behaviour->endPoint - behaviour->startPoint) * eased;
        const Engine::SplineSample sample = container->GetSpline().Evaluate(s);
        // The sample is in the space of the container's object, so it is brought to world space
        // before it is weighted.
        position += container->Owner().TransformPoint(sample.position) * input.weight;
        Blend(rotation, NormalizedOrIdentity(Engine::LookRotation(sample.tangent, sample.up)), input.weight);
        totalWeight += input.weight;
    }
    // Clips weighing 0.3 and 0.5 leave 0.2 for the starting position; at a total of 1 the starting
    // pose drops out.
    binding->SetPosition(position + m_InitialPosition * (1 - totalWeight));
    Blend(rotation, m_InitialRotation, 1 - totalWeight);
    binding->SetRotation(NormalizedOrIdentity(rotation));
}

void SplineClip::Describe(Engine::Fields& fields) {
    fields.Add("splineContainer", splineContainer);
    fields.Add("startPoint", startPoint);
    fields.Add("endPoint", endPoint);
    fields.Add("curve", curve);
}

std::unique_ptr<Engine::PlayableBehaviour> SplineClip::CreateBehaviour(Engine::PlayableDirector& director) {
    auto behaviour = std::make_unique<SplineBehaviour>();
    Engine::SceneObject* object = director.Binding(splineContainer);
    if (!object && !splineContainer.empty()) {
        object = director.Owner().FindDescendant(splineContainer);
    }
    // Stays null when no object is found or the object has no spline; the mixer then passes over
    // this clip.
    behaviour->splineContainer = object ? object->GetComponent<Engine::SplineContainer>() : nullptr;
    behaviour->startPoint = startPoint;
    behaviour->endPoint = endPoint;
    behaviour->curve = curve;
    return behaviour;
}

std::unique_ptr<Engine::TrackMixer> SplineTrack::CreateMixer() {
    return std::make_unique<SplineMixerBehaviour>();
}

} // namespace Game::Timeline::Spline

namespace Game::Timeline::Rotate {

void RotateBehaviour::ProcessFrame(const Engine::ClipFrame&, Engine::SceneObject* binding) {
    if (binding) {
        // Multiplying on the right turns about the object's own axis. The step is per call and not
        // per second, so four calls make a full turn.
        binding->SetLocalRotation(binding->LocalRotation() * Engine::AngleAxis(90, Engine::Axis::Up));
    }
}

std::unique_ptr<Engine::PlayableBehaviour> RotateClip::CreateBehaviour(Engine::PlayableDirector&) {
    return std::make_unique<RotateBehaviour>(template_);
}

} // namespace Game::Timeline::Rotate

namespace Game::Timeline::Loop {

void LoopBehaviour::OnBehaviourPlay(const Engine::ClipFrame& frame) {
    // From the clip's own start rather than from where the playhead entered it, so that repeats do not creep.
    clipStartTime = frame.director->Time() - frame.localTime;
    // Entered at director time 5.5 with a local time of 0.5, the clip starts at 5; a duration of 3
    // puts its end at 8.
    clipEndTime = clipStartTime + frame.duration;
    _clipPlayed = true;
}

void LoopBehaviour::OnBehaviourPause(const Engine::ClipFrame& frame) {
    // The jump back makes the loop. Once the level has started, the director simply runs on.
    if (!isLevelStarted) {
        frame.director->SetTime(clipStartTime);
    }
}

void LoopBehaviour::OnPlayableDestroy(Engine::PlayableDirector&) {
    StopListening(); // a later level start must not reach a graph that is gone
}

void LoopBehaviour::LevelStarted() {
    // Set before the jump below, so that a pause following from it does not send the director back
    // to the clip's start.
    isLevelStarted = true;
    Engine::PlayableDirector* playing = director.Get();
    // Before the clip has played, clipEndTime is still unknown. A start heard that early only sets
    // the flag, and the clip later plays through once.
    if (playing && _clipPlayed) {
        playing->SetTime(clipEndTime);
    }
    StopListening();
}

void LoopBehaviour::StopListening() {
    if (Game::Managers::UIManager* hub = Game::Managers::UIManager::Instance()) {
        hub->MainMenuPopupClosed.Unsubscribe({this, &LoopBehaviour::LevelStarted});
    }
}

void LoopBehaviour::ListenForLevelStart() {
    // A graph made by the level's own start, as the level plays its cut-scene, is made too late to hear it.
    if (const Behaviours::LevelBehaviour* level = Managers::LevelManager::CurrentLevel();
        level && level->IsLevelStarted()) {
        isLevelStarted = true;
        return;
    }
    if (Game::Managers::UIManager* hub = Game::Managers::UIManager::Instance()) {
        hub->MainMenuPopupClosed.Subscribe({this, &LoopBehaviour::LevelStarted});
    }
}

void LoopClip::Describe(Engine::Fields& fields) {
    fields.Add("playerBehaviour", playerBehaviour);
    fields.Add("shootingPoint", shootingPoint);
}

std::unique_ptr<Engine::PlayableBehaviour> LoopClip::CreateBehaviour(Engine::PlayableDirector& director) {
    auto behaviour = std::make_unique<LoopBehaviour>(template_);
    behaviour->director = director;
    // The copy subscribes, not the template, because the subscription is tied to the address of
    // the object that listens.
    behaviour->ListenForLevelStart();
    return behaviour;
}

} // namespace Game::Timeline::Loop

namespace Game::Timeline::LevelEnd {

void LevelEndBehaviour::ProcessFrame(const Engine::ClipFrame& frame, Engine::SceneObject*) {
    // Frames of zero weight do not count, and nothing here resets the flag.
    if (frame.weight > 0) {
        isReached = true;
    }
}

std::unique_ptr<Engine::PlayableBehaviour> LevelEndClip::CreateBehaviour(Engine::PlayableDirector&) {
    return std::make_unique<LevelEndBehaviour>(template_);
}

} // namespace Game::Timeline::LevelEnd

namespace Game::Timeline::DisableIK {

void DisableIKBehaviour::OnBehaviourPlay(const Engine::ClipFrame&) {
    if (Behaviours::PlayerBehaviour* player = Behaviours::LevelPlayer()) {
        player->DisableIK();
    }
}

void DisableIKBehaviour::OnBehaviourPause(const Engine::ClipFrame&) {
    // The player is looked up again and not kept from OnBehaviourPlay, so nothing happens if the
    // level has gone in the meantime.
    if (Behaviours::PlayerBehaviour* player = Behaviours::LevelPlayer()) {
        player->EnableIK();
    }
}

std::unique_ptr<Engine::PlayableBehaviour> DisableIKClip::CreateBehaviour(Engine::PlayableDirector&) {
    return std::make_unique<DisableIKBehaviour>(template_);
}

} // namespace Game::Timeline::DisableIK

namespace Game::Timeline::CutSceneEnd {
namespace {

// Kept per run and apart from the behaviours, so a listener can subscribe without having a graph
// or a director.
struct Arrivals {
    Engine::Event<Engine::PlayableDirector*, double> arrivedStage;
};

} // namespace

Engine::Event<Engine::PlayableDirector*, double>& CutSceneEndBehaviour::ArrivedStage() {
    return Engine::PerRun<Arrivals>().arrivedStage;
}

void CutSceneEndBehaviour::OnBehaviourPlay(const Engine::ClipFrame& frame) {
    // When the director is set back and the clip plays again in the same graph, no second arrival
    // is raised.
    if (clipPlayed) {
        return;
    }
    ArrivedStage().Raise(director.Get(), frame.duration);
    clipPlayed = true;
}

std::unique_ptr<Engine::PlayableBehaviour> CutSceneEndClip::CreateBehaviour(Engine::PlayableDirector& director) {
    auto behaviour = std::make_unique<CutSceneEndBehaviour>(template_);
    behaviour->director = director;
    return behaviour;
}

} // namespace Game::Timeline::CutSceneEnd

namespace Game {

void PassThirdPersonCamera::Describe(Engine::Fields& fields) {
    fields.Add("time", time);
    fields.Add("emitOnce", emitOnce);
    fields.Add("retroActive", retroactive);
}

void PassThirdPersonCameraReceiver::OnNotify(Engine::PlayableDirector&, const Engine::Marker&) {}

} // namespace Game
