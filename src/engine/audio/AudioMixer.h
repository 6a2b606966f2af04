#pragma once

#include "engine/assets/Fields.h"

#include <map>
#include <optional>
#include <vector>

namespace Engine {

class AudioMixer;

/// The volume that a mixer treats as silence, in decibels. Volumes range from it to MaxDecibels.
inline constexpr float SilentDecibels = -80;
inline constexpr float MaxDecibels = 20;

/// The gain of a volume in decibels: 10^(dB / 20), and exactly 0 at SilentDecibels or below.
float DecibelsToGain(float decibels);

/// A bus of a mixer. Its volume multiplies those of the groups above it.
class AudioMixerGroup {
public:
    void Describe(Fields& fields);

    const std::string& Name() const { return name; }
    /// The mixer that holds the group.
    AudioMixer& Mixer() const { return *_mixer; }
    /// The group above, or null for the mixer's first group.
    const AudioMixerGroup* Parent() const { return _parentGroup; }
    /// The gain of this group times those of all groups above it.
    float EffectiveGain() const;

    std::string name;
    /// The name of the group above; empty for the mixer's first group, which is above all others.
    std::string parent;

private:
    friend class AudioMixer;

    AudioMixer* _mixer = nullptr;
    const AudioMixerGroup* _parentGroup = nullptr;
};

/// A group's volume under a name that code may set, as in `mixer.SetFloat("MusicVolume", -80)`.
struct ExposedParameter {
    std::string name;
    std::string group;

    void Describe(Fields& fields);
};

/// Volumes of some of the mixer's groups, in decibels; a group that it leaves out stays at 0 dB.
class AudioMixerSnapshot {
public:
    void Describe(Fields& fields);

    const std::string& Name() const { return name; }
    AudioMixer& Mixer() const { return *_mixer; }
    /// Moves the mixer's volumes to this snapshot's over that many seconds of real time.
    void TransitionTo(float seconds);

    std::string name;
    std::map<std::string, float> volumes;

private:
    friend class AudioMixer;

    AudioMixer* _mixer = nullptr;
};

/// Groups of sources with volumes in decibels, some exposed to code by name, and snapshots of those volumes that
/// the mixer moves between. The mixer starts at its first snapshot. A loaded mixer is shared by the whole run and
/// used on the main thread; sound is mixed from what AudioSource hands over each frame.
class AudioMixer final : public Asset {
public:
    void Describe(Fields& fields) override;
    /// Links the groups into their tree and starts at the first snapshot. Refuses a group without a known parent.
    void OnLoaded() override;

    const std::string& Name() const { return name; }
    /// Overrides the snapshots for the group that the parameter exposes, until ClearFloat. Refuses an unknown name.
    bool SetFloat(std::string_view parameter, float decibels);
    /// The present value, or nothing when no such parameter is exposed.
    std::optional<float> GetFloat(std::string_view parameter) const;
    /// Gives the group back to the snapshots.
    bool ClearFloat(std::string_view parameter);

    AudioMixerGroup* FindGroup(std::string_view groupName);
    /// The groups whose path from the first group, as "Master/SFX", contains `subPath`.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath);
    AudioMixerSnapshot* FindSnapshot(std::string_view snapshotName);
    /// The group's own volume: its override, else the snapshots' value.
    float GroupDecibels(const AudioMixerGroup& group) const;

    std::vector<AudioMixerGroup>& Groups() { return groups; }
    std::vector<AudioMixerSnapshot>& Snapshots() { return snapshots; }

    std::string name;
    std::vector<AudioMixerGroup> groups;
    std::vector<ExposedParameter> exposedParameters;
    std::vector<AudioMixerSnapshot> snapshots;

private:
    friend class AudioMixerSnapshot;

    struct Transition {
        std::vector<float> from;
        std::vector<float> to;
        float seconds = 0;
        float elapsed = 0;
    };

    const ExposedParameter* FindParameter(std::string_view parameter) const;
    std::size_t IndexOf(const AudioMixerGroup& group) const;
    std::vector<float> VolumesOf(const AudioMixerSnapshot& snapshot) const;
    void StartTransition(const AudioMixerSnapshot& snapshot, float seconds);
    void StepTransition();

    std::vector<float> _snapshotVolumes;
    std::map<std::string, float, std::less<>> _overrides;
    std::optional<Transition> _transition;
};

/// A group or snapshot is written as the mixer's resource path, a colon and its name: "Audio/GameMixer:SFX".
template <>
struct Codec<std::shared_ptr<AudioMixerGroup>> {
    static void Read(std::shared_ptr<AudioMixerGroup>& group, const JsonReader& json);
    static void Write(const std::shared_ptr<AudioMixerGroup>& group, const JsonWriter& json);
};

template <>
struct Codec<std::shared_ptr<AudioMixerSnapshot>> {
    static void Read(std::shared_ptr<AudioMixerSnapshot>& snapshot, const JsonReader& json);
    static void Write(const std::shared_ptr<AudioMixerSnapshot>& snapshot, const JsonWriter& json);
};

} // namespace Engine
