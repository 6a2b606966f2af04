#pragma once

#include "engine/assets/Described.h"
#include "engine/assets/Json.h"
#include "engine/base/Math.h"
#include "engine/scene/SceneObject.h"

#include <limits>
#include <map>
#include <typeinfo>
#include <unordered_map>

namespace Engine {

/// While objects are copied: which copy stands for which original.
using CopyMap = std::unordered_map<const Object*, Object*>;

/// Teaches fields a type. A specialisation has `static void Read(T&, const JsonReader&)`, and may add
/// `Write(const T&, const JsonWriter&)` (default: null) and `Copy(T& to, const T& from, const CopyMap&)` (default: =).
template <class T>
struct Codec;

template <class T>
void ReadValue(T& value, const JsonReader& json) {
    Codec<T>::Read(value, json);
}

template <class T>
void WriteValue(const T& value, const JsonWriter& json) {
    if constexpr (requires { Codec<T>::Write(value, json); }) {
        Codec<T>::Write(value, json);
    }
}

template <class T>
void CopyValue(T& to, const T& from, const CopyMap& copies) {
    if constexpr (requires { Codec<T>::Copy(to, from, copies); }) {
        Codec<T>::Copy(to, from, copies);
    } else {
        to = from;
    }
}

/// Marks a field of a configuration asset as one that remote settings fill.
struct RemoteSettingAttribute {
    enum class Parser { None, JSON };

    std::string_view Name;
    bool UseAsDefault = false;
    Parser ParserType = Parser::None;
};

/// One member of one object, with its name and the operations of its type.
class Field {
public:
    enum class Kind { Bool, Integer, Number, Text, Enum, Other };

    template <class T>
    Field(std::string_view name, T& member) : _name(name), _member(&member), _operations(&OperationsOf<T>) {}

    Field& Remote(std::string_view key, RemoteSettingAttribute::Parser parser = RemoteSettingAttribute::Parser::None) {
        _remote = RemoteSettingAttribute{.Name = key, .ParserType = parser};
        return *this;
    }

    /// Adds a test for values that arrive at run time, through Assign. It throws to refuse one.
    template <class T>
    Field& Check(void (*check)(const T&)) {
        _check = [check](const void* value) { check(*static_cast<const T*>(value)); };
        return *this;
    }

    std::string_view Name() const { return _name; }
    Kind GetKind() const { return _operations->kind; }
    const std::optional<RemoteSettingAttribute>& RemoteSetting() const { return _remote; }

    /// The member, when it is exactly a T.
    template <class T>
    T* As() const {
        return *_operations->type == typeid(T) ? static_cast<T*>(_member) : nullptr;
    }

    /// Reads over the present value: members that an object leaves out stay as they are.
    void Read(const JsonReader& json) const { _operations->read(_member, json); }
    /// Replaces the whole value, or throws and leaves it untouched.
    void Assign(const JsonReader& json) const { _operations->assign(_member, json, _check); }
    /// An enumeration is written as its number.
    void Write(const JsonWriter& json) const { _operations->write(_member, json); }
    void CopyFrom(const Field& original, const CopyMap& copies) const {
        _operations->copy(_member, original._member, copies);
    }

private:
    using Checker = std::function<void(const void*)>;

    struct Operations {
        const std::type_info* type;
        Kind kind;
        void (*read)(void*, const JsonReader&);
        void (*assign)(void*, const JsonReader&, const Checker&);
        void (*write)(const void*, const JsonWriter&);
        void (*copy)(void*, const void*, const CopyMap&);
    };

    template <class T>
    static constexpr Kind KindOf = std::same_as<T, bool>          ? Kind::Bool
                                   : std::integral<T>             ? Kind::Integer
                                   : std::floating_point<T>       ? Kind::Number
                                   : std::same_as<T, std::string> ? Kind::Text
                                   : std::is_enum_v<T>            ? Kind::Enum
                                                                  : Kind::Other;

    template <class T>
    static void AssignAs(void* member, const JsonReader& json, const Checker& check) {
        T value{};
        ReadValue(value, json);
        if (check) {
            check(&value);
        }
        if constexpr (std::is_move_assignable_v<T>) {
            *static_cast<T*>(member) = std::move(value);
        } else {
            CopyValue(*static_cast<T*>(member), value, {});
        }
    }

    template <class T>
    static constexpr Operations OperationsOf{
        &typeid(T),
        KindOf<T>,
        [](void* member, const JsonReader& json) { ReadValue(*static_cast<T*>(member), json); },
        &AssignAs<T>,
        [](const void* member, const JsonWriter& json) { WriteValue(*static_cast<const T*>(member), json); },
        [](void* to, const void* from, const CopyMap& copies) {
            CopyValue(*static_cast<T*>(to), *static_cast<const T*>(from), copies);
        }};

    std::string_view _name;
    void* _member;
    const Operations* _operations;
    std::optional<RemoteSettingAttribute> _remote;
    Checker _check;
};

/// The fields of one object. Their one description serves loading, copying, remote settings and error messages.
///
///     void Gun::Describe(Fields& fields) {
///         fields.Add("muzzle", _muzzle);
///         fields.Add("range", _range).Remote("gunRange");
///     }
class Fields {
public:
    template <class T>
    static Fields Of(const T& object) {
        Fields fields;
        const_cast<T&>(object).Describe(fields); // describing only takes addresses
        return fields;
    }

    /// `name` must be a literal.
    template <class T>
    Field& Add(std::string_view name, T& member) {
        return Add(Field(name, member));
    }

    const std::vector<Field>& All() const { return _fields; }
    const Field* Find(std::string_view name) const;

private:
    Field& Add(Field field);

    std::vector<Field> _fields;
};

/// Fills the fields that the JSON object names. The member `ignored` is the caller's own.
void ReadFields(const Fields& fields, const JsonReader& json, std::string_view ignored = {});
void WriteFields(const Fields& fields, const JsonWriter& json);
void CopyFields(const Fields& to, const Fields& from, const CopyMap& copies);

/// Parses outside data, ignoring unknown members. Throws a DataError that names `source`.
template <class T>
T FromJson(std::string_view text, std::string source) {
    T value{};
    ReadValue(value, JsonReader::Parse(text, std::move(source)));
    return value;
}

template <class T>
std::string ToJson(const T& value) {
    const JsonWriter json;
    WriteValue(value, json);
    return json.Text();
}

} // namespace Engine

#include "engine/assets/Codecs.h" // IWYU pragma: export
