#pragma once

#include "engine/animation/Curve.h"
#include "engine/animation/Spline.h"
#include "engine/animation/Timeline.h"

// The tracks of the level cut-scenes, which carry the player from stage to stage, loop an intro until the level
// starts and tell the level when the player has arrived.

namespace Game::Timeline::Spline {

/// One stretch of the way along a spline.
class SplineBehaviour final : public Engine::PlayableBehaviour {
public:
    Engine::Handle<Engine::SplineContainer> splineContainer;
    float startPoint = 0;
    float endPoint = 1;
    /// Maps the clip's share of its time to the share of the way; a curve without keys reads as linear.
    Engine::AnimationCurve curve;
};

/// Moves and turns the bound object along its clips' splines, by their weights; the rest of the weight goes to the
/// pose the object had in the first frame.
class SplineMixerBehaviour final : public Engine::TrackMixer {
public:
    void ProcessFrame(Engine::PlayableDirector& director, std::span<const Engine::MixerInput> inputs,
                      Engine::SceneObject* binding) override;

    /// Linear from (0, 0) to (1, 1).
    static const Engine::AnimationCurve& DefaultCurve();

private:
    bool m_ShouldInitializeTransform = true;
    Engine::Vec3 m_InitialPosition;
    Engine::Quat m_InitialRotation;
};

class SplineClip final : public Engine::PlayableAsset {
public:
    void Describe(Engine::Fields& fields) override;
    std::unique_ptr<Engine::PlayableBehaviour> CreateBehaviour(Engine::PlayableDirector& director) override;

    /// The object with the spline: a name that the director binds, or else a path below the director's object.
    std::string splineContainer;
    float startPoint = 0;
    float endPoint = 1;
    Engine::AnimationCurve curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
};

/// Bound to the object that travels.
class SplineTrack final : public Engine::TrackAsset {
public:
    std::unique_ptr<Engine::TrackMixer> CreateMixer() override;
};

} // namespace Game::Timeline::Spline

namespace Game::Timeline::Rotate {

/// Turns the bound object by 90 degrees about its own vertical axis in every evaluated frame of the clip.
class RotateBehaviour final : public Engine::PlayableBehaviour {
public:
    void ProcessFrame(const Engine::ClipFrame& frame, Engine::SceneObject* binding) override;
};

class RotateClip final : public Engine::PlayableAsset {
public:
    std::unique_ptr<Engine::PlayableBehaviour> CreateBehaviour(Engine::PlayableDirector& director) override;

    RotateBehaviour template_;
};

/// Bound to the object that spins.
class RotateTrack final : public Engine::TrackAsset {};

} // namespace Game::Timeline::Rotate

namespace Game::Timeline::Loop {

/// Sends the director back to the clip's start each time the clip ends, until the level starts; then the director
/// jumps to the clip's end, once. Made by its clip, it listens to the hub's MainMenuPopupClosed until the level starts
/// or its graph ends.
class LoopBehaviour final : public Engine::PlayableBehaviour, public Engine::Receiver {
public:
    void OnBehaviourPlay(const Engine::ClipFrame& frame) override;
    void OnBehaviourPause(const Engine::ClipFrame& frame) override;
    void OnPlayableDestroy(Engine::PlayableDirector& director) override;

    /// The loading screen has gone and play begins.
    void LevelStarted();
    /// Listens to the hub's MainMenuPopupClosed, if there is a hub; made once the current level has started, the clip
    /// plays once.
    void ListenForLevelStart();

    bool isLevelStarted = false;
    Engine::Handle<Engine::PlayableDirector> director;
    /// On the director's time line, in seconds; known once the clip has played.
    double clipStartTime = 0;
    double clipEndTime = 0;

private:
    void StopListening();
    bool _clipPlayed = false;
};

class LoopClip final : public Engine::PlayableAsset {
public:
    void Describe(Engine::Fields& fields) override;
    std::unique_ptr<Engine::PlayableBehaviour> CreateBehaviour(Engine::PlayableDirector& director) override;

    LoopBehaviour template_;
    /// Authored with the clip; nothing reads them.
    std::string playerBehaviour;
    std::string shootingPoint;
};

class LoopTrack final : public Engine::TrackAsset {};

} // namespace Game::Timeline::Loop

namespace Game::Timeline::LevelEnd {

/// Notes that the playhead reached the level's end; nothing else comes of it.
class LevelEndBehaviour final : public Engine::PlayableBehaviour {
public:
    void ProcessFrame(const Engine::ClipFrame& frame, Engine::SceneObject* binding) override;

    bool isReached = false;
};

class LevelEndClip final : public Engine::PlayableAsset {
public:
    std::unique_ptr<Engine::PlayableBehaviour> CreateBehaviour(Engine::PlayableDirector& director) override;

    LevelEndBehaviour template_;
};

class LevelEndTrack final : public Engine::TrackAsset {};

} // namespace Game::Timeline::LevelEnd

namespace Game::Timeline::DisableIK {

/// Keeps the current level's player's left hand off the gun for the length of the clip, and puts it back at full
/// weight when the clip stops while the level is still there.
class DisableIKBehaviour final : public Engine::PlayableBehaviour {
public:
    void OnBehaviourPlay(const Engine::ClipFrame& frame) override;
    void OnBehaviourPause(const Engine::ClipFrame& frame) override;
};

class DisableIKClip final : public Engine::PlayableAsset {
public:
    std::unique_ptr<Engine::PlayableBehaviour> CreateBehaviour(Engine::PlayableDirector& director) override;

    DisableIKBehaviour template_;
};

class DisableIKTrack final : public Engine::TrackAsset {};

} // namespace Game::Timeline::DisableIK

namespace Game::Timeline::CutSceneEnd {

/// Reports the arrival at a stage the first time its clip plays in a graph.
class CutSceneEndBehaviour final : public Engine::PlayableBehaviour {
public:
    /// The director that arrived (null once it is gone), and the length of the arrival clip in seconds.
    static Engine::Event<Engine::PlayableDirector*, double>& ArrivedStage();

    void OnBehaviourPlay(const Engine::ClipFrame& frame) override;

    bool clipPlayed = false;
    Engine::Handle<Engine::PlayableDirector> director;
};

class CutSceneEndClip final : public Engine::PlayableAsset {
public:
    std::unique_ptr<Engine::PlayableBehaviour> CreateBehaviour(Engine::PlayableDirector& director) override;

    CutSceneEndBehaviour template_;
};

class CutSceneEndTrack final : public Engine::TrackAsset {};

} // namespace Game::Timeline::CutSceneEnd

namespace Game {

/// A marker where the cut-scene hands over to the third-person view. It notifies once by default.
class PassThirdPersonCamera final : public Engine::Marker {
public:
    void Describe(Engine::Fields& fields) override;
};

/// Hears the hand-over markers and lets them pass.
class PassThirdPersonCameraReceiver final : public Engine::Component, public Engine::NotificationReceiver {
public:
    void OnNotify(Engine::PlayableDirector& director, const Engine::Marker& marker) override;
};

} // namespace Game
