/*
 * Turns JSON values into the basic value types, enumerations, object references and registered
 * types, and writes the basic values back. PlainCodec forwards to the Get and Put overload for its
 * type, and the compound overloads build on the simpler ones: a rotation goes through a vector, a
 * vector through single floats. Input that fits no accepted form ends in Expected or Fail on the
 * reader concerned.
 */
#include "engine/assets/Fields.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Runtime.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Engine {
namespace {

void Get(bool& value, const JsonReader& json) {
    value = json.AsBool();
}

void Get(double& value, const JsonReader& json) {
    value = json.AsNumber();
}

// The range is tested while the number is still a double, because converting one that a float
// can't hold is undefined.
void Get(float& value, const JsonReader& json) {
    if (std::abs(json.AsNumber()) > std::numeric_limits<float>::max()) {
        json.Expected("a number within single precision");
    }
    value = static_cast<float>(json.AsNumber());
}

// Null reads as empty text, so it clears a field, whereas leaving the member out keeps the old
// value.
void Get(std::string& value, const JsonReader& json) {
    value = json.IsNull() ? "" : json.AsString();
}

template <int Size>
void Get(glm::vec<Size, float>& vector, const JsonReader& json) {
    // A lone number is repeated for each component, so 2 becomes (2, 2, 2) in a Vec3. Anything
    // else that is no list gives zero elements and fails the size test below.
    const auto elements = json.IsArray() ? json.Elements() : std::vector(json.IsNumber() ? Size : 0, json);
    if (elements.size() != Size) {
        json.Expected(fmt::format("a list of {} numbers", Size));
    }
    for (int index = 0; index < Size; ++index) {
        Get(vector[index], elements[index]);
    }
}

void Get(Quat& rotation, const JsonReader& json) {
    Vec3 angles;
    Get(angles, json);
    rotation = FromEuler(angles);
}

// "#FF8800" gives the bytes 255, 136 and 0, hence about 1, 0.53 and 0, with alpha 1 as no fourth
// pair follows. Numbers in a list are taken as they are, without division by 255.
void Get(Color& color, const JsonReader& json) {
    std::vector<float> channels;
    if (json.IsArray()) {
        ReadValue(channels, json);
    } else if (const std::string& text = json.AsString(); text.starts_with('#') && text.size() % 2 == 1) {
        for (const char* digits = text.data() + 1; digits != text.data() + text.size(); digits += 2) {
            std::uint8_t channel = 0;
            // Parsing has to consume both characters. A pair such as "F-" stops after one, and the
            // emptied list then leads to the error below.
            if (std::from_chars(digits, digits + 2, channel, 16).ptr != digits + 2) {
                channels.clear();
                break;
            }
            channels.push_back(static_cast<float>(channel) / 255);
        }
    }
    if (channels.size() != 3 && channels.size() != 4) {
        json.Expected("a colour such as \"#FF8800\"");
    }
    color = {channels[0], channels[1], channels[2], channels.size() == 4 ? channels[3] : 1};
}

void Put(bool value, const JsonWriter& json) {
    json.SetBool(value);
}

void Put(std::floating_point auto value, const JsonWriter& json) {
    json.SetNumber(value);
}

void Put(const std::string& value, const JsonWriter& json) {
    json.SetString(value);
}

template <int Size>
void Put(const glm::vec<Size, float>& vector, const JsonWriter& json) {
    for (int index = 0; index < Size; ++index) {
        json.AddElement().SetNumber(vector[index]);
    }
}

void Put(const Quat& rotation, const JsonWriter& json) {
    Put(ToEuler(rotation), json);
}

// Written as a list of four numbers, a form that Get also accepts.
void Put(const Color& color, const JsonWriter& json) {
    Put(Vec4(color.r, color.g, color.b, color.a), json);
}

} // namespace

template <class T>
void PlainCodec<T>::Read(T& value, const JsonReader& json) {
    Get(value, json);
}

template <class T>
void PlainCodec<T>::Write(const T& value, const JsonWriter& json) {
    Put(value, json);
}

// The bodies above are visible only here, so each type that derives its Codec from PlainCodec
// needs an instantiation in this list, along with a Get and a Put.
template struct PlainCodec<bool>;
template struct PlainCodec<float>;
template struct PlainCodec<double>;
template struct PlainCodec<std::string>;
template struct PlainCodec<Vec2>;
template struct PlainCodec<Vec3>;
template struct PlainCodec<Vec4>;
template struct PlainCodec<Quat>;
template struct PlainCodec<Color>;

std::int64_t ReadEnum(const JsonReader& json, const std::vector<EnumName<std::int64_t>>& names) {
    if (json.IsArray()) {
        // Names in a list are combined bit by bit: two members worth 1 and 4 give 5, and an empty
        // list gives 0.
        std::int64_t flags = 0;
        for (const JsonReader& element : json.Elements()) {
            flags |= ReadEnum(element, names);
        }
        return flags;
    }
    std::string known;
    for (const auto& [value, name] : names) {
        if (json.IsNumber() ? json.AsNumber() == static_cast<double>(value) : json.AsString() == name) {
            return value;
        }
        known += fmt::format(" {}", name);
    }
    json.Expected("one of" + known);
}

SceneObject* ResolveReference(const JsonReader& json) {
    if (json.IsNull()) {
        return nullptr;
    }
    const std::string_view reference = json.AsString();
    if (reference.starts_with('@')) {
        return &Resources::ReadTemplate(reference.substr(1), json);
    }
    const auto [object, root] = json.GetScope();
    if (object && reference == ".") {
        return object;
    }
    // Searches the object and what lies below it, then does the same from each parent, so the
    // nearest match wins over a namesake farther out. The root is the last scope tried. Without an
    // object the loop doesn't run and the reference fails.
    for (SceneObject* scope = object; scope; scope = scope == root ? nullptr : scope->Parent()) {
        if (SceneObject* found = scope->Name() == reference ? scope : scope->FindDescendant(reference)) {
            return found;
        }
    }
    json.Fail(fmt::format("there is no object \"{}\"", reference));
}

void FailWrongType(const JsonReader& json, std::string_view expectedType) {
    json.Expected(fmt::format("a {}", expectedType));
}

const TypeInfo& ChosenType(const JsonReader& json, const TypeInfo* fallback) {
    // The fallback counts only when "type" is absent; a name that is present but unknown is an
    // error, even with a fallback.
    if (fallback && !json.Find("type")) {
        return *fallback;
    }
    const JsonReader name = json.Member("type");
    const TypeInfo* type = PerRun<TypeRegistry>().Find(name.AsString());
    if (!type) {
        name.Expected("the name of a known type");
    }
    return *type;
}

} // namespace Engine
