#pragma once

// How each type is written in JSON. Include "engine/assets/Fields.h" rather than this file.

#include "engine/assets/Fields.h"
#include "engine/assets/Resources.h"

#include <typeinfo>

namespace Engine {

/// Base of the codecs whose two functions are in Codecs.cpp.
template <class T>
struct PlainCodec {
    static void Read(T& value, const JsonReader& json);
    static void Write(const T& value, const JsonWriter& json);
};

// A vector is a list of numbers, or one number for all. A rotation is a list of Euler angles.
// A colour is "#RRGGBB", "#RRGGBBAA" or a list of three or four numbers.
template <class T>
    requires std::same_as<T, bool> || std::same_as<T, float> || std::same_as<T, double> ||
             std::same_as<T, std::string> || std::same_as<T, Vec2> || std::same_as<T, Vec3> || std::same_as<T, Vec4> ||
             std::same_as<T, Quat> || std::same_as<T, Color>
struct Codec<T> : PlainCodec<T> {};

template <std::integral T>
    requires(!std::same_as<T, bool>)
struct Codec<T> {
    static void Read(T& value, const JsonReader& json) {
        constexpr auto max = std::min<std::uint64_t>(std::numeric_limits<T>::max(), INT64_MAX);
        value = static_cast<T>(json.AsInteger(std::numeric_limits<T>::min(), static_cast<std::int64_t>(max)));
    }
    static void Write(T value, const JsonWriter& json) { json.SetInteger(static_cast<std::int64_t>(value)); }
};

std::int64_t ReadEnum(const JsonReader& json, const std::vector<EnumName<std::int64_t>>& names);

/// A member's name or number, or a list of names for a set of flags.
template <NamedEnum T>
struct Codec<T> {
    static void Read(T& value, const JsonReader& json) {
        std::vector<EnumName<std::int64_t>> names;
        for (const auto& entry : NamesOf(value)) {
            names.push_back({static_cast<std::int64_t>(entry.value), entry.name});
        }
        value = static_cast<T>(ReadEnum(json, names));
    }
    static void Write(T value, const JsonWriter& json) { json.SetInteger(static_cast<std::int64_t>(value)); }
};

template <class T>
    requires requires(T& object, Fields& fields) { object.Describe(fields); }
struct Codec<T> {
    static void Read(T& value, const JsonReader& json) { ReadFields(Fields::Of(value), json); }
    static void Write(const T& value, const JsonWriter& json) { WriteFields(Fields::Of(value), json); }
    static void Copy(T& to, const T& from, const CopyMap& copies) {
        CopyFields(Fields::Of(to), Fields::Of(from), copies);
    }
};

template <class T>
struct Codec<std::optional<T>> {
    static void Read(std::optional<T>& value, const JsonReader& json) {
        if (json.IsNull()) {
            value.reset();
        } else {
            ReadValue(value ? *value : value.emplace(), json);
        }
    }
    static void Write(const std::optional<T>& value, const JsonWriter& json) {
        if (value) {
            WriteValue(*value, json);
        }
    }
    static void Copy(std::optional<T>& to, const std::optional<T>& from, const CopyMap& copies) {
        to.reset();
        if (from) {
            CopyValue(to.emplace(), *from, copies);
        }
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Read(std::vector<T>& list, const JsonReader& json) {
        list.clear();
        for (const JsonReader& element : json.Elements()) {
            ReadValue(list.emplace_back(), element);
        }
    }
    static void Write(const std::vector<T>& list, const JsonWriter& json) {
        json.SetEmptyArray();
        for (const T& element : list) {
            WriteValue(element, json.AddElement());
        }
    }
    static void Copy(std::vector<T>& to, const std::vector<T>& from, const CopyMap& copies) {
        to.clear();
        for (const T& element : from) {
            CopyValue(to.emplace_back(), element, copies);
        }
    }
};

template <class T, class Compare>
struct Codec<std::map<std::string, T, Compare>> {
    using Map = std::map<std::string, T, Compare>;

    static void Read(Map& map, const JsonReader& json) {
        map.clear();
        for (const JsonReader& member : json.Members()) {
            ReadValue(map[std::string(member.Key())], member);
        }
    }
    static void Write(const Map& map, const JsonWriter& json) {
        json.SetEmptyObject();
        for (const auto& [key, value] : map) {
            WriteValue(value, json.AddMember(key));
        }
    }
    static void Copy(Map& to, const Map& from, const CopyMap& copies) {
        to.clear();
        for (const auto& [key, value] : from) {
            CopyValue(to[key], value, copies);
        }
    }
};

/// The object that a reference names, or null for null. "." is the component's own object and "@Path" a template.
/// Any other text is a name or a path of names, looked for below that object first and then ever farther out.
SceneObject* ResolveReference(const JsonReader& json);
[[noreturn]] void FailWrongType(const JsonReader& json, std::string_view expectedType);

template <class T>
struct Codec<Handle<T>> {
    static void Read(Handle<T>& handle, const JsonReader& json) {
        SceneObject* object = ResolveReference(json);
        if constexpr (std::same_as<T, SceneObject>) {
            handle = object;
        } else {
            handle = object ? object->GetComponent<T>() : nullptr;
            if (object && !handle) {
                FailWrongType(json, TypeName<T>());
            }
        }
    }
    static void Copy(Handle<T>& to, const Handle<T>& from, const CopyMap& copies) {
        const auto copy = copies.find(Object::Find(from.Id()));
        to = copy == copies.end() ? from : Handle<T>(static_cast<T*>(copy->second));
    }
};

/// The registered type that the object's member "type" names, or else `fallback`, which may be null.
const TypeInfo& ChosenType(const JsonReader& json, const TypeInfo* fallback);

/// An owned object of the class that its member "type" names.
template <std::derived_from<Described> T>
struct Codec<std::unique_ptr<T>> {
    static void Read(std::unique_ptr<T>& object, const JsonReader& json) {
        object.reset();
        if (!json.IsNull()) {
            object = ChosenType(json, DefaultType<T>()).template Create<T>();
            if (!object) {
                FailWrongType(json, TypeName<T>());
            }
            ReadFields(Fields::Of(*object), json, "type");
        }
    }
    static void Copy(std::unique_ptr<T>& to, const std::unique_ptr<T>& from, const CopyMap& copies) {
        to = from ? from->Type().template Create<T>() : nullptr;
        if (to) {
            CopyFields(Fields::Of(*to), Fields::Of(*from), copies);
        }
    }
};

/// A shared asset: its resource path, or its fields written in place.
template <std::derived_from<Asset> T>
struct Codec<std::shared_ptr<T>> {
    static void Read(std::shared_ptr<T>& asset, const JsonReader& json) {
        const auto read = Resources::ReadAsset(json, DefaultType<std::remove_const_t<T>>());
        asset = std::dynamic_pointer_cast<T>(read);
        if (read && !asset) {
            FailWrongType(json, TypeName<T>());
        }
    }
    static void Write(const std::shared_ptr<T>& asset, const JsonWriter& json) {
        if (asset && asset->AssetPath().empty()) {
            WriteFields(Fields::Of(*asset), json);
            // A derived class is named, so that what is written reads back as the same class.
            if (typeid(*asset) != typeid(T)) {
                json.AddMember("type").SetString(asset->Type().name);
            }
        } else if (asset) {
            json.SetString(asset->AssetPath());
        }
    }
};

} // namespace Engine
