/*
 * Runs a controller's layered state machines and writes the blended pose to the owner's hierarchy.
 * `Build` turns the shared controller into this animator's own values and one `LayerRun` for each
 * layer; until it has run there is nothing to step. In the animation phase, `Step` lets
 * `StepLayer` move the layers in order: it applies a request left by `Play` or `CrossFade`, tests
 * transitions, advances clip time, fires events and ends fades. `Pose` then samples the clips,
 * after the last layer has moved. Parameter values sit in one map that the layers share, keyed by
 * the hash of their names.
 */
#include "engine/animation/Animator.h"

#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

bool IsFlag(ParameterType type) {
    return type == ParameterType::Bool || type == ParameterType::Trigger;
}

// A quaternion and its negative are the same rotation, but they cancel out when summed. Flipping
// the one on the far side of `reference` keeps a weighted sum on the short way round.
Quat Aligned(const Quat& reference, const Quat& rotation) {
    return glm::dot(reference, rotation) < 0 ? -rotation : rotation;
}

} // namespace

void AnimatorParameter::Describe(Fields& fields) {
    fields.Add("name", name);
    fields.Add("type", type);
    fields.Add("default", defaultValue);
}

void TransitionCondition::Describe(Fields& fields) {
    fields.Add("parameter", parameter);
    fields.Add("mode", mode);
    fields.Add("threshold", threshold);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    return Animator::StringToHash(name) == nameHash;
}

void AnimatorState::Describe(Fields& fields) {
    fields.Add("name", name);
    fields.Add("clip", clip);
    fields.Add("speed", speed);
    fields.Add("behaviours", behaviours);
}

void AnimatorTransition::Describe(Fields& fields) {
    fields.Add("from", from);
    fields.Add("to", to);
    fields.Add("conditions", conditions);
    fields.Add("duration", duration);
    fields.Add("hasExitTime", hasExitTime);
    fields.Add("exitTime", exitTime);
    fields.Add("canTransitionToSelf", canTransitionToSelf);
}

void AnimatorLayer::Describe(Fields& fields) {
    fields.Add("name", name);
    fields.Add("weight", weight);
    fields.Add("defaultState", defaultState);
    fields.Add("states", states);
    fields.Add("transitions", transitions);
}

void AnimatorController::Describe(Fields& fields) {
    fields.Add("parameters", parameters);
    fields.Add("layers", layers);
}

// Rejects a controller whose names do not resolve. Stepping relies on this: the index of a
// transition's target is used without a test for -1, and `ConsumeTriggers` looks parameter types
// up with `at`, which throws for an unknown id.
void AnimatorController::OnLoaded() {
    const auto hasState = [](const AnimatorLayer& layer, std::string_view name) {
        return std::ranges::any_of(layer.states, [&](const AnimatorState& state) { return state.name == name; });
    };
    const auto hasParameter = [this](std::string_view name) {
        return std::ranges::any_of(parameters,
                                   [&](const AnimatorParameter& parameter) { return parameter.name == name; });
    };
    for (const AnimatorLayer& layer : layers) {
        if (!layer.defaultState.empty() && !hasState(layer, layer.defaultState)) {
            throw DataError(fmt::format("layer \"{}\" has no default state \"{}\"", layer.name, layer.defaultState));
        }
        for (const AnimatorTransition& transition : layer.transitions) {
            for (const std::string* end : {&transition.from, &transition.to}) {
                // The address tells the two ends apart: an empty `from` stands for any state and
                // passes, while an empty `to` must still name a state.
                if ((end == &transition.to || !end->empty()) && !hasState(layer, *end)) {
                    throw DataError(fmt::format("layer \"{}\" has no state \"{}\"", layer.name, *end));
                }
            }
            for (const TransitionCondition& condition : transition.conditions) {
                if (!hasParameter(condition.parameter)) {
                    throw DataError(fmt::format("no parameter \"{}\"", condition.parameter));
                }
            }
        }
    }
}

// The hash is reinterpreted as a signed int, so ids can be negative: "a" hashes to 0xE40C292C,
// which is -468965076. The cast to unsigned char keeps letters above 127 from being sign-extended
// into the upper bits, so the ids do not depend on whether char is signed.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char letter : name) {
        hash = (hash ^ static_cast<unsigned char>(letter)) * 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("controller", _controller);
    fields.Add("speed", _speed);
    fields.Add("updateMode", _updateMode);
}

void Animator::OnCreate() {
    Build();
}

void Animator::OnEnable() {
    Runtime::Current().During(FramePhase::Animation).Subscribe({this, &Animator::StepPhase});
}

void Animator::OnDisable() {
    Runtime::Current().During(FramePhase::Animation).Unsubscribe({this, &Animator::StepPhase});
}

void Animator::Build() {
    _values.clear();
    _types.clear();
    _layers.clear();
    if (!_controller) {
        return;
    }
    for (const AnimatorParameter& parameter : _controller->parameters) {
        const int id = StringToHash(parameter.name);
        // Flags are stored as exactly 0 or 1, here and in `SetFloat`, so a default of 5 on a Bool
        // becomes 1.
        _values[id] = IsFlag(parameter.type) ? (parameter.defaultValue != 0 ? 1.f : 0.f) : parameter.defaultValue;
        _types[id] = parameter.type;
        _names[id] = parameter.name;
    }
    for (const AnimatorLayer& layer : _controller->layers) {
        LayerRun& run = _layers.emplace_back();
        // The new run is already counted, so a size of 1 means the first layer. It gets full
        // weight whatever the asset says, and `SetLayerWeight` leaves layer 0 alone to keep it so.
        run.weight = _layers.size() == 1 ? 1 : layer.weight;
        const int first =
            layer.defaultState.empty() ? 0 : FindState(static_cast<int>(_layers.size() - 1), layer.defaultState);
        // -1 marks a layer without states; `StepLayer` and `Pose` skip it, since there would be
        // nothing to index.
        run.current.state = layer.states.empty() ? -1 : first;
        for (const AnimatorState& state : layer.states) {
            // One list is added for each state, even if it stays empty, because `Enter`, `Exit`
            // and the update loop index the lists by state number. The copies keep one animator's
            // behaviours from sharing fields with those of another on the same controller.
            auto& copies = run.behaviours.emplace_back();
            for (const auto& behaviour : state.behaviours) {
                if (behaviour) {
                    copies.push_back(behaviour->Type().Create<StateMachineBehaviour>());
                    CopyFields(Fields::Of(*copies.back()), Fields::Of(*behaviour), {});
                }
            }
        }
    }
}

void Animator::Warn(std::string_view what, int id) const {
    Log::Warning(fmt::format("Animator of {}: no {} with the id {}", Owner().Path(), what, id));
}

void Animator::SetBool(int id, bool value) {
    SetFloat(id, value ? 1.f : 0.f);
}

bool Animator::GetBool(int id) const {
    return GetFloat(id) != 0;
}

// Sets a known parameter only: an unknown id is warned about and not added, whereas `GetFloat`
// quietly reads it as 0. Integers pass through here as floats too, so whole numbers are exact only
// up to 16777216.
void Animator::SetFloat(int id, float value) {
    const auto found = _values.find(id);
    if (found == _values.end()) {
        Warn("parameter", id);
        return;
    }
    found->second = IsFlag(_types.at(id)) ? (value != 0 ? 1.f : 0.f) : value;
}

float Animator::GetFloat(int id) const {
    const auto found = _values.find(id);
    return found == _values.end() ? 0 : found->second;
}

int Animator::FindState(int layer, std::string_view name) const {
    const auto& states = _controller->layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t index = 0; index < states.size(); ++index) {
        if (states[index].name == name) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// Does no range check, so callers must pass a layer and a state that exist; a state of -1 has to
// be sorted out beforehand.
const AnimatorState& Animator::State(int layer, int state) const {
    return _controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
}

bool Animator::HasState(int layer, int stateHash) const {
    if (layer < 0 || layer >= LayerCount()) {
        return false;
    }
    return std::ranges::any_of(_controller->layers[static_cast<std::size_t>(layer)].states,
                               [&](const AnimatorState& state) { return StringToHash(state.name) == stateHash; });
}

// Only records the request; `StepLayer` carries it out. This lets behaviours and event receivers
// call it in the middle of a step without changing the state being worked on. A negative layer
// searches all layers and stops at the first match, any other value looks in that layer alone, and
// a later request for the same layer replaces the earlier one.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    for (int index = layer < 0 ? 0 : layer; index < LayerCount() && (layer < 0 || index == layer); ++index) {
        const auto& states = _controller->layers[static_cast<std::size_t>(index)].states;
        for (std::size_t state = 0; state < states.size(); ++state) {
            if (StringToHash(states[state].name) == stateHash) {
                _layers[static_cast<std::size_t>(index)].pending = Pending{static_cast<int>(state), normalizedTime, {}};
                return;
            }
        }
    }
    Warn("state", stateHash);
}

void Animator::CrossFade(int stateHash, float duration, int layer) {
    Play(stateHash, layer, 0);
    for (LayerRun& run : _layers) {
        // `Play` leaves `fade` empty, which is how the request it has just made is recognised
        // here. A negative duration becomes 0, and `StepLayer` treats that as a switch without a
        // fade.
        if (run.pending && !run.pending->fade &&
            StringToHash(State(static_cast<int>(&run - _layers.data()), run.pending->state).name) == stateHash) {
            run.pending->fade = std::max(0.f, duration);
        }
    }
}

// Counts the runs made by `Build`, one for each layer of the controller and none without a
// controller. A range check against it therefore also guards the access to `_controller`.
int Animator::LayerCount() const {
    return static_cast<int>(_layers.size());
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? _layers[static_cast<std::size_t>(layer)].weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer > 0 && layer < LayerCount()) {
        _layers[static_cast<std::size_t>(layer)].weight = Clamp01(weight);
    }
}

AnimatorStateInfo Animator::Info(int layer, const Playing& playing) const {
    if (playing.state < 0) {
        return {};
    }
    const AnimatorState& state = State(layer, playing.state);
    const float length = state.clip ? state.clip->Length() : 0;
    return {.nameHash = StringToHash(state.name),
            .normalizedTime = length > 0 ? static_cast<float>(playing.time / length) : 1,
            .length = length,
            .speed = state.speed,
            .loop = state.clip && state.clip->Loops()};
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    return layer >= 0 && layer < LayerCount() ? Info(layer, _layers[static_cast<std::size_t>(layer)].current)
                                              : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && _layers[static_cast<std::size_t>(layer)].next.has_value();
}

// All conditions must hold, so a transition without conditions passes, held back only by its exit
// time if it has one. Equals and NotEqual compare floats exactly.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const TransitionCondition& condition : transition.conditions) {
        const float value = GetFloat(StringToHash(condition.parameter));
        bool holds = false;
        switch (condition.mode) {
        case ConditionMode::If:
            holds = value != 0;
            break;
        case ConditionMode::IfNot:
            holds = value == 0;
            break;
        case ConditionMode::Greater:
            holds = value > condition.threshold;
            break;
        case ConditionMode::Less:
            holds = value < condition.threshold;
            break;
        case ConditionMode::Equals:
            holds = value == condition.threshold;
            break;
        case ConditionMode::NotEqual:
            holds = value != condition.threshold;
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Called only for the transition that is taken, so a trigger that nothing could use yet stays set.
// Since layers share the values and step in order, a trigger used up by layer 0 already reads 0
// when layer 1 tests it.
void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const TransitionCondition& condition : transition.conditions) {
        const int id = StringToHash(condition.parameter);
        if (_types.at(id) == ParameterType::Trigger) {
            _values[id] = 0;
        }
    }
}

// `playing` must have a valid state, as it indexes the behaviour lists. In a fade this runs for
// the incoming state at the start of the fade, while `GetCurrentStateInfo` goes on reporting the
// outgoing one until the end.
void Animator::Enter(int layer, const Playing& playing) {
    const AnimatorStateInfo info = Info(layer, playing);
    for (const auto& behaviour :
         _layers[static_cast<std::size_t>(layer)].behaviours[static_cast<std::size_t>(playing.state)]) {
        Guarded([&] { behaviour->OnStateEnter(*this, info, layer); }, Owner().Path());
    }
}

void Animator::Exit(int layer, const Playing& playing) {
    const AnimatorStateInfo info = Info(layer, playing);
    for (const auto& behaviour :
         _layers[static_cast<std::size_t>(layer)].behaviours[static_cast<std::size_t>(playing.state)]) {
        Guarded([&] { behaviour->OnStateExit(*this, info, layer); }, Owner().Path());
    }
}

// Offers each event passed since the last step to every receiver among the owner's own components,
// not those of its children. An event that no receiver takes is logged.
void Animator::FireEvents(int layer, const Playing& playing) {
    const auto& clip = State(layer, playing.state).clip;
    if (!clip) {
        return;
    }
    clip->ForEventsBetween(playing.previousTime, playing.time, [&](const ClipEvent& event) {
        bool called = false;
        for (const auto& component : Owner().Components()) {
            if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(component.get())) {
                AnimationEvents methods;
                receiver->DescribeAnimationEvents(methods);
                // `Call` stands before `called` so that the short circuit cannot skip it: later
                // receivers still get the event after one has taken it.
                Guarded([&] { called = methods.Call(event) || called; }, Owner().Path());
            }
        }
        if (!called) {
            Log::Warning(
                fmt::format("Animator of {}: nothing receives the clip event \"{}\"", Owner().Path(), event.function));
        }
    });
}

void Animator::StepPhase() {
    Step(_updateMode == AnimatorUpdateMode::Normal ? Time::DeltaTime() : Time::UnscaledDeltaTime());
}

void Animator::Step(float deltaTime) {
    if (!_controller) {
        return;
    }
    for (int layer = 0; layer < LayerCount(); ++layer) {
        // The animator's speed scales fades as well as clips: at speed 2, a fade of 0.25 seconds
        // is over in 0.125. A state's own speed affects only its clip time.
        StepLayer(layer, deltaTime * _speed);
    }
    Pose();
}

void Animator::StepLayer(int index, float deltaTime) {
    LayerRun& run = _layers[static_cast<std::size_t>(index)];
    const AnimatorLayer& layer = _controller->layers[static_cast<std::size_t>(index)];
    if (run.current.state < 0) {
        return;
    }
    // The default state is entered on the first step, not in `Build`. A `Play` made by a behaviour
    // during this call is picked up just below, in the same step.
    if (!std::exchange(run.entered, true)) {
        Enter(index, run.current);
    }
    // The request is taken out before any behaviour runs, so a new one made in `OnStateEnter` or
    // `OnStateExit` survives until the next step.
    if (auto pending = std::exchange(run.pending, std::nullopt)) {
        const float length = Info(index, {pending->state}).length;
        // Starting at 0.5 of a 2 second clip sets the time to 1 and the previous time a hair below
        // it, so that an event at exactly 1 second fires and earlier ones do not.
        const Playing start{pending->state, pending->normalizedTime * length, pending->normalizedTime * length - 1e-6};
        if (pending->fade && *pending->fade > 0) {
            // A fade already under way loses its incoming state, which was entered and so must be
            // exited. The outgoing state stays current and becomes the source of the new fade.
            if (run.next) {
                Exit(index, *run.next);
            }
            run.next = start;
            run.fadeElapsed = 0;
            run.fadeDuration = *pending->fade;
            Enter(index, *run.next);
        } else {
            if (run.next) {
                Exit(index, *std::exchange(run.next, std::nullopt));
            }
            Exit(index, run.current);
            run.current = start;
            Enter(index, run.current);
        }
    }
    // Transitions wait until a running fade is over. The first match in list order wins and ends
    // the search, so at most one is taken in a step. Conditions and exit times are judged on the
    // clip time before this step's advance.
    if (!run.next) {
        const AnimatorStateInfo info = Info(index, run.current);
        const std::string& currentName = State(index, run.current.state).name;
        for (const AnimatorTransition& transition : layer.transitions) {
            // `canTransitionToSelf` matters only for moves from any state; one that names its
            // `from` may lead back to the same state regardless.
            const bool fromHere = transition.from.empty()
                                      ? (transition.to != currentName || transition.canTransitionToSelf)
                                      : transition.from == currentName;
            if (!fromHere || !ConditionsHold(transition) ||
                (transition.hasExitTime && info.normalizedTime < transition.exitTime)) {
                continue;
            }
            ConsumeTriggers(transition);
            const Playing target{FindState(index, transition.to), 0, -1};
            if (transition.duration > 0) {
                run.next = target;
                run.fadeElapsed = 0;
                run.fadeDuration = transition.duration;
                Enter(index, *run.next);
            } else {
                Exit(index, run.current);
                run.current = target;
                Enter(index, run.current);
            }
            break;
        }
    }
    // During a fade both states advance and both fire their events, the outgoing one included, up
    // to the step that ends the fade.
    for (Playing* playing : {&run.current, run.next ? &*run.next : nullptr}) {
        if (playing) {
            playing->previousTime = std::min(playing->previousTime, playing->time);
            playing->time += static_cast<double>(deltaTime) * State(index, playing->state).speed;
            FireEvents(index, *playing);
            playing->previousTime = playing->time;
        }
    }
    if (run.next) {
        run.fadeElapsed += deltaTime;
        // With steps of 0.1 seconds, a fade of 0.25 ends on its third step, at 0.3. The incoming
        // state keeps the time it has reached and is not entered again, as that happened when the
        // fade began.
        if (run.fadeElapsed >= run.fadeDuration) {
            Exit(index, run.current);
            run.current = *std::exchange(run.next, std::nullopt);
        }
    }
    // Runs after the fade has been settled, so a state that was just exited gets no further
    // update.
    for (Playing* playing : {&run.current, run.next ? &*run.next : nullptr}) {
        if (playing) {
            const AnimatorStateInfo info = Info(index, *playing);
            for (const auto& behaviour : run.behaviours[static_cast<std::size_t>(playing->state)]) {
                Guarded([&] { behaviour->OnStateUpdate(*this, info, index); }, Owner().Path());
            }
        }
    }
}

// Gives each bone path one index that holds for all layers and frames, which is what lets `Pose`
// match up bones by position. The hierarchy is searched once for a path, and the outcome is kept
// even if no object was found. The returned pointer is good only until the next call with the same
// vector, which may resize it.
Animator::Binding* Animator::Bind(std::vector<Binding>& poses, const std::string& path) {
    auto found = _bindingIndex.find(path);
    if (found == _bindingIndex.end()) {
        SceneObject* object = path.empty() ? &Owner() : Owner().FindDescendant(path);
        found = _bindingIndex.emplace(path, static_cast<int>(_bound.size())).first;
        _bound.emplace_back(object);
    }
    const auto index = static_cast<std::size_t>(found->second);
    if (poses.size() < _bound.size()) {
        poses.resize(_bound.size());
    }
    if (!_bound[index]) {
        return nullptr;
    }
    poses[index].object = _bound[index];
    return &poses[index];
}

// Adds weighted samples to the layer's sums and records the weight for position, rotation and
// scale separately, because a clip may drive only some of them and the two clips of a fade may
// drive different bones.
void Animator::Accumulate(int layer, const Playing& playing, float weight, std::vector<Binding>& layerPose) {
    const auto& clip = State(layer, playing.state).clip;
    if (!clip || weight <= 0) {
        return;
    }
    const float time = clip->LocalTime(playing.time);
    for (const BoneCurves& bone : clip->Bones()) {
        Binding* binding = Bind(layerPose, bone.path);
        if (!binding) {
            continue;
        }
        const BonePose pose = AnimationClip::Sample(bone, time);
        BonePose& sum = binding->pose;
        if (pose.position) {
            sum.position = sum.position.value_or(Vec3(0)) + *pose.position * weight;
            binding->positionWeight += weight;
        }
        if (pose.rotation) {
            // The first rotation serves as its own reference; later ones are aligned with the sum
            // so far.
            const Quat reference = sum.rotation.value_or(*pose.rotation);
            sum.rotation = sum.rotation.value_or(Quat(0, 0, 0, 0)) + Aligned(reference, *pose.rotation) * weight;
            binding->rotationWeight += weight;
        }
        if (pose.scale) {
            sum.scale = sum.scale.value_or(Vec3(0)) + *pose.scale * weight;
            binding->scaleWeight += weight;
        }
    }
}

void Animator::Pose() {
    // Both buffers keep their memory from frame to frame.
    std::vector<Binding>& result = _result;
    result.clear();
    for (int index = 0; index < LayerCount(); ++index) {
        const LayerRun& run = _layers[static_cast<std::size_t>(index)];
        if (run.current.state < 0 || run.weight <= 0) {
            continue;
        }
        std::vector<Binding>& layerPose = _layerPose;
        layerPose.clear();
        const float fade = run.next ? Clamp01(run.fadeElapsed / std::max(run.fadeDuration, 1e-6f)) : 0;
        Accumulate(index, run.current, 1 - fade, layerPose);
        if (run.next) {
            Accumulate(index, *run.next, fade, layerPose);
        }
        result.resize(std::max(result.size(), layerPose.size()));
        for (std::size_t bone = 0; bone < layerPose.size(); ++bone) {
            const Binding& layered = layerPose[bone];
            Binding& out = result[bone];
            // Slots that no clip of this layer reached have no object and are passed over.
            SceneObject* object = layered.object.Get();
            if (!object) {
                continue;
            }
            out.object = layered.object;
            // Moves from the result of the lower layers, or from the object's present transform if
            // there is none, towards this layer's average. Say only the incoming clip drives a
            // position, at 4, and the fade is at 0.25: the sum is 1 and the total 0.25, so the
            // average is 4 again. With a layer weight of 1 the share is 0.25, which takes a base
            // of 0 to 1.
            const auto blend = [&](auto& into, const auto& sum, float total, const auto& current) {
                if (!sum || total <= 0) {
                    return;
                }
                const auto base = into.value_or(current);
                const float share = std::min(total, 1.f) * run.weight;
                if constexpr (std::same_as<std::decay_t<decltype(current)>, Quat>) {
                    // Normalizing the sum takes out the total weight, so no division is needed as
                    // it is for vectors.
                    into = glm::normalize(glm::slerp(base, glm::normalize(*sum), share));
                } else {
                    into = base + (*sum / total - base) * share;
                }
            };
            blend(out.pose.position, layered.pose.position, layered.positionWeight, object->LocalPosition());
            blend(out.pose.rotation, layered.pose.rotation, layered.rotationWeight, object->LocalRotation());
            blend(out.pose.scale, layered.pose.scale, layered.scaleWeight, object->LocalScale());
        }
    }
    // Objects are written only once all layers are blended, so the transforms read above are still
    // those from before this pose. Parts that no clip drove are left as they are.
    for (const Binding& bone : result) {
        if (SceneObject* object = bone.object.Get()) {
            if (bone.pose.position) {
                object->SetLocalPosition(*bone.pose.position);
            }
            if (bone.pose.rotation) {
                object->SetLocalRotation(*bone.pose.rotation);
            }
            if (bone.pose.scale) {
                object->SetLocalScale(*bone.pose.scale);
            }
        }
    }
}

} // namespace Engine
