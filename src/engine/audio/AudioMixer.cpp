/*
 * Computes the volume of each mixer group from three layers: overrides set by code, the volumes of
 * the current snapshot, and the product along the chain of parents. OnLoaded has to run first,
 * since it sets the pointers and the volume list that the other methods rely on. A snapshot's
 * TransitionTo calls back into its mixer, which then steps its volumes once per frame until they
 * arrive. The codecs at the end resolve references to a group or snapshot by loading the mixer and
 * searching it by name.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace Engine {

// Each 20 dB is a factor of ten: 20 gives 10, 0 gives 1 and -20 gives 0.1. The cut at
// SilentDecibels makes silence exact, where the formula would leave 0.0001.
float DecibelsToGain(float decibels) {
    return decibels <= SilentDecibels ? 0.f : std::pow(10.f, std::min(decibels, MaxDecibels) / 20);
}

void AudioMixerGroup::Describe(Fields& fields) {
    fields.Add("name", name);
    fields.Add("parent", parent);
}

// Walks up to the first group, whose parent is null. With SFX at -20 dB under Master at -20 dB the
// result is 0.1 * 0.1 = 0.01, and one silent group on the way silences all below it.
float AudioMixerGroup::EffectiveGain() const {
    float gain = 1;
    for (const AudioMixerGroup* group = this; group; group = group->_parentGroup) {
        gain *= DecibelsToGain(_mixer->GroupDecibels(*group));
    }
    return gain;
}

void ExposedParameter::Describe(Fields& fields) {
    fields.Add("name", name);
    fields.Add("group", group);
}

void AudioMixerSnapshot::Describe(Fields& fields) {
    fields.Add("name", name);
    fields.Add("volumes", volumes);
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
    _mixer->StartTransition(*this, seconds);
}

void AudioMixer::Describe(Fields& fields) {
    fields.Add("name", name);
    fields.Add("groups", groups);
    fields.Add("exposedParameters", exposedParameters);
    fields.Add("snapshots", snapshots);
}

// Fills in defaults, then links and checks. The links are raw pointers to this mixer and into
// `groups`, so adding, removing or reordering groups afterwards would leave them dangling or
// wrong.
void AudioMixer::OnLoaded() {
    if (name.empty()) {
        name = AssetName();
    }
    if (groups.empty()) {
        groups.emplace_back().name = "Master";
    }
    for (AudioMixerGroup& group : groups) {
        group._mixer = this;
        if (&group == &groups.front()) {
            continue;
        }
        group._parentGroup = FindGroup(group.parent.empty() ? groups.front().name : group.parent);
        // Requiring the parent to come earlier rules out cycles, which would keep EffectiveGain
        // and FindMatchingGroups looping forever. A group that names itself fails too, as its
        // index equals its own.
        if (!group._parentGroup || IndexOf(*group._parentGroup) >= IndexOf(group)) {
            throw std::invalid_argument(
                fmt::format("the group \"{}\" needs a parent that is listed before it", group.name));
        }
    }
    for (const ExposedParameter& parameter : exposedParameters) {
        if (!FindGroup(parameter.group)) {
            throw std::invalid_argument(
                fmt::format("the parameter \"{}\" exposes no group of the mixer", parameter.name));
        }
    }
    if (snapshots.empty()) {
        snapshots.emplace_back().name = "Snapshot";
    }
    for (AudioMixerSnapshot& snapshot : snapshots) {
        snapshot._mixer = this;
    }
    // Holds one value per group in the order of `groups`; GroupDecibels and StepTransition index
    // it that way.
    _snapshotVolumes = VolumesOf(snapshots.front());
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    if (!FindParameter(parameter)) {
        return false;
    }
    // Stored under the parameter's name and clamped, so a value of 50 reads back as 20.
    _overrides.insert_or_assign(std::string(parameter), std::clamp(decibels, SilentDecibels, MaxDecibels));
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    const ExposedParameter* exposed = FindParameter(parameter);
    if (!exposed) {
        return std::nullopt;
    }
    // OnLoaded refused parameters without a known group, so the search finds one and its result is
    // used unchecked.
    const auto group = std::ranges::find(groups, exposed->group, &AudioMixerGroup::name);
    return GroupDecibels(*group);
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    // True only when an override was there to remove.
    return FindParameter(parameter) && _overrides.erase(std::string(parameter)) > 0;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view groupName) {
    const auto found = std::ranges::find(groups, groupName, &AudioMixerGroup::name);
    return found == groups.end() ? nullptr : &*found;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) {
    std::vector<AudioMixerGroup*> found;
    for (AudioMixerGroup& group : groups) {
        std::string path = group.name;
        for (const AudioMixerGroup* above = group.Parent(); above; above = above->Parent()) {
            // Builds the path from the bottom up: "Steps", "SFX/Steps", "Master/SFX/Steps". As any
            // part of the path may match, "SFX" finds this group as well as its parent, and an
            // empty `subPath` finds all groups.
            path.insert(0, 1, '/').insert(0, above->name);
        }
        if (path.find(subPath) != std::string::npos) {
            found.push_back(&group);
        }
    }
    return found;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view snapshotName) {
    const auto found = std::ranges::find(snapshots, snapshotName, &AudioMixerSnapshot::name);
    return found == snapshots.end() ? nullptr : &*found;
}

// When several parameters expose the same group, the first in the list that has an override wins.
// Overrides stay in force while a transition moves the snapshot volumes beneath them.
float AudioMixer::GroupDecibels(const AudioMixerGroup& group) const {
    for (const ExposedParameter& parameter : exposedParameters) {
        if (parameter.group == group.name) {
            if (const auto set = _overrides.find(parameter.name); set != _overrides.end()) {
                return set->second;
            }
        }
    }
    const std::size_t index = IndexOf(group);
    return index < _snapshotVolumes.size() ? _snapshotVolumes[index] : 0.f;
}

const ExposedParameter* AudioMixer::FindParameter(std::string_view parameter) const {
    const auto found = std::ranges::find(exposedParameters, parameter, &ExposedParameter::name);
    return found == exposedParameters.end() ? nullptr : &*found;
}

std::size_t AudioMixer::IndexOf(const AudioMixerGroup& group) const {
    // Works by address, so the group must be an element of `groups` itself; a copy would give a
    // meaningless index.
    return static_cast<std::size_t>(&group - groups.data());
}

std::vector<float> AudioMixer::VolumesOf(const AudioMixerSnapshot& snapshot) const {
    std::vector<float> volumes;
    for (const AudioMixerGroup& group : groups) {
        const auto found = snapshot.volumes.find(group.name);
        volumes.push_back(found == snapshot.volumes.end() ? 0.f
                                                          : std::clamp(found->second, SilentDecibels, MaxDecibels));
    }
    return volumes;
}

void AudioMixer::StartTransition(const AudioMixerSnapshot& snapshot, float seconds) {
    // Read before the assignment below, which replaces a running transition. Its subscription is
    // then reused, so that StepTransition does not run twice a frame.
    const bool wasRunning = _transition.has_value();
    // Starts from the present volumes, so a transition that interrupts another goes on from where
    // that one had got to, without a jump.
    _transition = Transition{.from = _snapshotVolumes, .to = VolumesOf(snapshot), .seconds = std::max(0.f, seconds)};
    if (_transition->seconds == 0) {
        StepTransition();
    } else if (!wasRunning) {
        Runtime::Current().During(FramePhase::Tweens).Subscribe({this, &AudioMixer::StepTransition});
    }
}

void AudioMixer::StepTransition() {
    if (!_transition) {
        return;
    }
    Transition& transition = *_transition;
    // Unscaled time keeps the transition moving while game time is slowed or stopped.
    transition.elapsed += Time::UnscaledDeltaTime();
    const float share = transition.seconds > 0 ? std::min(1.f, transition.elapsed / transition.seconds) : 1.f;
    for (std::size_t index = 0; index < _snapshotVolumes.size(); ++index) {
        // Linear in decibels, not in gain: from 0 to -80 dB over 2 seconds, half a second gives a
        // share of 0.25 and thus -20 dB.
        _snapshotVolumes[index] = transition.from[index] + (transition.to[index] - transition.from[index]) * share;
    }
    if (share >= 1) {
        _transition.reset();
        Runtime::Current().During(FramePhase::Tweens).Unsubscribe({this, &AudioMixer::StepTransition});
    }
}

namespace {

/// The mixer and the member name of a reference such as "Audio/GameMixer:SFX".
std::pair<std::shared_ptr<AudioMixer>, std::string> ReadMemberReference(const JsonReader& json) {
    const std::string& text = json.AsString();
    // The last colon separates the two parts, so a path may contain colons but a group's or
    // snapshot's name may not.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        json.Expected("a mixer's path, a colon and a name, such as \"Audio/GameMixer:SFX\"");
    }
    auto mixer =
        std::dynamic_pointer_cast<AudioMixer>(Resources::LoadAsset(text.substr(0, colon), &TypeInfo::Of<AudioMixer>()));
    if (!mixer) {
        json.Fail(fmt::format("there is no mixer \"{}\"", text.substr(0, colon)));
    }
    return {std::move(mixer), text.substr(colon + 1)};
}

} // namespace

void Codec<std::shared_ptr<AudioMixerGroup>>::Read(std::shared_ptr<AudioMixerGroup>& group, const JsonReader& json) {
    group = nullptr;
    if (json.IsNull()) {
        return;
    }
    auto [mixer, groupName] = ReadMemberReference(json);
    AudioMixerGroup* found = mixer->FindGroup(groupName);
    if (!found) {
        json.Fail(fmt::format("the mixer \"{}\" has no group \"{}\"", mixer->AssetPath(), groupName));
    }
    // This shared_ptr points at the group but shares ownership of the mixer. The group lives
    // inside the mixer's vector, so holding the reference keeps the whole mixer alive.
    group = std::shared_ptr<AudioMixerGroup>(mixer, found);
}

void Codec<std::shared_ptr<AudioMixerGroup>>::Write(const std::shared_ptr<AudioMixerGroup>& group,
                                                    const JsonWriter& json) {
    if (group) {
        json.SetString(group->Mixer().AssetPath() + ':' + group->name);
    }
}

void Codec<std::shared_ptr<AudioMixerSnapshot>>::Read(std::shared_ptr<AudioMixerSnapshot>& snapshot,
                                                      const JsonReader& json) {
    snapshot = nullptr;
    if (json.IsNull()) {
        return;
    }
    auto [mixer, snapshotName] = ReadMemberReference(json);
    AudioMixerSnapshot* found = mixer->FindSnapshot(snapshotName);
    if (!found) {
        json.Fail(fmt::format("the mixer \"{}\" has no snapshot \"{}\"", mixer->AssetPath(), snapshotName));
    }
    snapshot = std::shared_ptr<AudioMixerSnapshot>(mixer, found);
}

void Codec<std::shared_ptr<AudioMixerSnapshot>>::Write(const std::shared_ptr<AudioMixerSnapshot>& snapshot,
                                                       const JsonWriter& json) {
    if (snapshot) {
        json.SetString(snapshot->Mixer().AssetPath() + ':' + snapshot->name);
    }
}

} // namespace Engine
