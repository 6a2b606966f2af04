/*
 * Turns the JSON of a scene or template into a tree of objects in two passes. Apply walks the
 * description, creates children, instantiates nested templates and sets plain properties, but only
 * queues each component with its JSON. Load then fills the queued components, when every object
 * they could refer to exists. Until the end the tree hangs under a holder already marked for
 * destruction, so only a load that succeeds gets its root out.
 */
#include "engine/assets/ObjectLoader.h"

#include "engine/assets/Fields.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/Strings.h"
#include "engine/scene/World.h"

#include <fmt/core.h>

namespace Engine {
namespace {

template <class T>
T Read(const JsonReader& json) {
    T value{};
    ReadValue(value, json);
    return value;
}

/// Makes all objects and components first and fills the components afterwards, so references may point forwards.
class ObjectLoader {
public:
    SceneObject& Load(const JsonReader& json, std::string defaultName) {
        SceneObject& holder = PerRun<World>().Dormant().AddRoot({});
        Destroy(holder); // and with it whatever a failed load leaves behind
        SceneObject& root = Create(json, holder);
        // Set before Apply, so that a "name" in the JSON replaces the default.
        root.SetName(std::move(defaultName));
        Apply(json, root);
        for (const auto& [component, fields] : _unfilled) {
            // The scope lets references resolve from the component's own object and from the root
            // of this load. "enabled" is named here because it is handled separately below, after
            // the fields are in place.
            ReadFields(Fields::Of(*component), fields.WithScope({&component->Owner(), &root}), "enabled");
            if (const auto enabled = fields.Find("enabled")) {
                component->SetEnabled(enabled->AsBool());
            }
        }
        // Must stay the last step: an exception before it leaves the root under the holder, to be
        // destroyed with it.
        root.SetParent(nullptr, Keep::LocalPose);
        return root;
    }

private:
    // An object based on a template starts as an instance of it, and the remaining members are
    // then applied on top. Otherwise it is called "Object" until a name is set.
    static SceneObject& Create(const JsonReader& json, SceneObject& parent) {
        const auto base = json.Find("template");
        return base ? Instantiate(Resources::ReadTemplate(base->AsString(), *base), &parent)
                    : SceneObject::Create("Object", &parent);
    }

    // Members take effect in the order written. "overrides" therefore finds the objects of the
    // template and those of a "children" list written before it, but not of one written after.
    void Apply(const JsonReader& json, SceneObject& object) {
        for (const JsonReader& member : json.Members()) {
            const std::string_view key = member.Key();
            if (key == "children") {
                for (const JsonReader& child : member.Elements()) {
                    Apply(child, Create(child, object));
                }
            } else if (key == "overrides") {
                ApplyOverrides(member, object);
            } else if (!key.empty() && key[0] >= 'A' && key[0] <= 'Z') {
                // A capital first letter is what tells a component from a property. "template" is
                // skipped below because Create has already used it.
                ApplyComponent(member, object);
            } else if (key != "template") {
                ApplyProperty(member, object);
            }
        }
    }

    void ApplyOverrides(const JsonReader& json, const SceneObject& object) {
        for (const JsonReader& change : json.Members()) {
            SceneObject* target = object.FindDescendant(change.Key());
            if (!target) {
                change.Fail(fmt::format("there is no object \"{}\" to override", change.Key()));
            }
            // Tested before Find, which would fail on a null. A null override switches the object
            // off but leaves it in the tree.
            if (change.IsNull()) {
                target->SetActive(false);
            } else if (const auto base = change.Find("template")) {
                base->Fail("an override cannot change an object's template");
            } else {
                Apply(change, *target);
            }
        }
    }

    /// The key is a type name, or "Type#2" for the second component of that type.
    void ApplyComponent(const JsonReader& json, SceneObject& object) {
        const auto key = Split(json.Key(), '#');
        const TypeInfo* type = PerRun<TypeRegistry>().Find(key[0]);
        // "Light" gives 1 and "Light#2" gives 2. A suffix that is not a number gives 0 and is
        // refused below.
        int ordinal = key.size() > 1 ? ParseNumber<int>(key[1]).value_or(0) : 1;
        if (!type || ordinal < 1) {
            json.Fail("unknown component");
        }
        for (const auto& existing : object.Components()) {
            // The ordinal drops only on a component of exactly this type. For "Light#2" the first
            // Light takes it to 1 and the second to 0, which is the match. If the loop finds none,
            // a new component is added.
            if (&existing->Type() == type && --ordinal == 0) {
                _unfilled.emplace_back(existing.get(), json);
                return;
            }
        }
        // The trial instance is only tested for null, so that AddComponent is never given a type
        // that is not a component.
        if (!type->Create<Component>()) {
            json.Fail("this type is not a component");
        }
        _unfilled.emplace_back(&object.AddComponent(*type), json);
    }

    static void ApplyProperty(const JsonReader& json, SceneObject& object) {
        const std::string_view key = json.Key();
        if (key == "name") {
            object.SetName(json.AsString());
        } else if (key == "tag") {
            object.SetTag(json.AsString());
        } else if (key == "layer") {
            object.SetLayer(ReadLayer(json));
        } else if (key == "active") {
            object.SetActive(json.AsBool());
        } else if (key == "position") {
            object.SetLocalPosition(Read<Vec3>(json));
        } else if (key == "rotation") {
            object.SetLocalRotation(Read<Quat>(json));
        } else if (key == "scale") {
            object.SetLocalScale(Read<Vec3>(json));
        } else {
            json.Fail("unknown field, expected a component or one of: "
                      "name template tag layer active position rotation scale children overrides");
        }
    }

    // Each reader shares ownership of its document, so the JSON stays available until the second
    // pass.
    std::vector<std::pair<Component*, JsonReader>> _unfilled;
};

} // namespace

SceneObject& BuildObjects(const JsonReader& json, std::string defaultName) {
    // A new loader for each call gives a nested template its own queue, so it is completely filled
    // before the outer load instantiates it.
    return ObjectLoader().Load(json, std::move(defaultName));
}

} // namespace Engine
