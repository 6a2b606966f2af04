#pragma once

#include "engine/animation/Clip.h"
#include "engine/scene/Component.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace Engine {

class Animator;

enum class ParameterType { Bool, Trigger, Float, Int };
constexpr auto NamesOf(ParameterType) {
    return SequentialNames<ParameterType>("Bool", "Trigger", "Float", "Int");
}

/// A flag, a trigger or a number that transitions test.
struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    /// A flag or trigger that is set at first is written as 1.
    float defaultValue = 0;

    void Describe(Fields& fields);
};

/// If and IfNot test flags and triggers; the others compare numbers with the threshold.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
constexpr auto NamesOf(ConditionMode) {
    return SequentialNames<ConditionMode>("If", "IfNot", "Greater", "Less", "Equals", "NotEqual");
}

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;

    void Describe(Fields& fields);
};

/// What a state machine behaviour learns about its state.
struct AnimatorStateInfo {
    int nameHash = 0;
    /// Time played over the clip's length; it goes on rising past 1 while a looping clip repeats.
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view name) const;
};

/// Behaviour attached to a state of an animator's controller; each animator has its own copies.
class StateMachineBehaviour : public Described {
public:
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    /// Once per frame while the state plays, also during a cross-fade into or out of it.
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
};

struct AnimatorState {
    std::string name;
    /// None makes a state that holds the pose.
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;

    void Describe(Fields& fields);
};

/// A move from one state to another once all conditions hold. The triggers it tests are used up when it is taken.
struct AnimatorTransition {
    /// Empty for any state.
    std::string from;
    std::string to;
    std::vector<TransitionCondition> conditions;
    /// The cross-fade, in seconds.
    float duration = 0.25f;
    /// Waits until the state has played `exitTime` of its clip (as a share of its length).
    bool hasExitTime = false;
    float exitTime = 1;
    /// For a move from any state: whether it may restart the state that is playing.
    bool canTransitionToSelf = false;

    void Describe(Fields& fields);
};

/// A state machine of its own. Higher layers override the pose of lower ones by their weight.
struct AnimatorLayer {
    std::string name;
    float weight = 1;
    /// Empty for the first state.
    std::string defaultState;
    std::vector<AnimatorState> states;
    /// Tested in order: those from any state first.
    std::vector<AnimatorTransition> transitions;

    void Describe(Fields& fields);
};

/// The parameters, layers, states and transitions that animators share.
class AnimatorController : public Asset {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };
constexpr auto NamesOf(AnimatorUpdateMode) {
    return SequentialNames<AnimatorUpdateMode>("Normal", "UnscaledTime");
}

/// Plays the clips of a controller's states on its object's hierarchy, in the animation phase of each frame.
/// Parameters, layers and states may be named or given by StringToHash of their names. A change of state asked
/// for with Play or CrossFade happens in the next animation phase. Disabling it holds the pose and the states.
class Animator : public Component {
public:
    static int StringToHash(std::string_view name);

    void Describe(Fields& fields) override;

    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value) { SetFloat(StringToHash(name), static_cast<float>(value)); }
    void SetInteger(int id, int value) { SetFloat(id, static_cast<float>(value)); }
    int GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    /// Stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name) { SetBool(name, true); }
    void SetTrigger(int id) { SetBool(id, true); }
    void ResetTrigger(std::string_view name) { SetBool(name, false); }
    void ResetTrigger(int id) { SetBool(id, false); }
    bool HasParameter(int id) const { return _values.contains(id); }

    /// Starts the state at once at that share of its clip. Layer -1 is the first layer that has such a state.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0) {
        Play(StringToHash(state), layer, normalizedTime);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = 0);
    /// Fades from what plays into the state over `duration` seconds.
    void CrossFade(std::string_view state, float duration, int layer = -1) {
        CrossFade(StringToHash(state), duration, layer);
    }
    void CrossFade(int stateHash, float duration, int layer = -1);
    bool HasState(int layer, int stateHash) const;

    int LayerCount() const;
    float GetLayerWeight(int layer) const;
    /// The first layer always counts fully.
    void SetLayerWeight(int layer, float weight);
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    const std::shared_ptr<AnimatorController>& Controller() const { return _controller; }

    /// Advances by that much time and poses the hierarchy. The animation phase calls it with the frame's time.
    void Step(float deltaTime);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        double time = 0;
        double previousTime = -1; // negative before the first step, so that events at 0 fire
    };
    struct Pending {
        int state;
        float normalizedTime;
        std::optional<float> fade;
    };
    struct LayerRun {
        Playing current;
        std::optional<Playing> next;
        float fadeElapsed = 0;
        float fadeDuration = 0;
        float weight = 1;
        bool entered = false;
        std::optional<Pending> pending;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours; // by state
    };
    struct Binding {
        Handle<SceneObject> object;
        BonePose pose;
        float positionWeight = 0;
        float rotationWeight = 0;
        float scaleWeight = 0;
    };

    void Build();
    void StepPhase();
    void StepLayer(int index, float deltaTime);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    int FindState(int layer, std::string_view name) const;
    const AnimatorState& State(int layer, int state) const;
    AnimatorStateInfo Info(int layer, const Playing& playing) const;
    void Enter(int layer, const Playing& playing);
    void Exit(int layer, const Playing& playing);
    void FireEvents(int layer, const Playing& playing);
    void Pose();
    void Accumulate(int layer, const Playing& playing, float weight, std::vector<Binding>& layerPose);
    Binding* Bind(std::vector<Binding>& poses, const std::string& path);
    void Warn(std::string_view what, int id) const;

    std::shared_ptr<AnimatorController> _controller;
    float _speed = 1;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;

    std::unordered_map<int, float> _values;
    std::unordered_map<int, ParameterType> _types;
    std::unordered_map<int, std::string> _names;
    std::vector<LayerRun> _layers;
    std::map<std::string, int, std::less<>> _bindingIndex;
    std::vector<Handle<SceneObject>> _bound;
    std::vector<Binding> _result;    ///< The pose of a frame, reused by the next.
    std::vector<Binding> _layerPose; ///< One layer's pose of a frame, reused by the next.
};

} // namespace Engine
