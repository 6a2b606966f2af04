#pragma once

#include "engine/base/DateTime.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace TarnwickGames::CordelModule {

/// The primitive kinds a store holds, numbered as the record format numbers them.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Double = 6,
    Int32 = 8,
    Int64 = 9,
    Single = 11,
    DateTime = 13,
    UInt32 = 15,
    UInt64 = 16,
};

/// The declared type of a slot: a record's member, a list's elements or a map's values.
struct StoredType {
    enum class Kind : std::uint8_t { Object, Primitive, String, Record, List, Map };

    static StoredType Object() { return {}; }
    static StoredType Primitive(PrimitiveType primitive) { return {.kind = Kind::Primitive, .primitive = primitive}; }
    static StoredType String() { return {.kind = Kind::String}; }
    /// `library` is the simple name, such as "TarnwickGames.Hollin".
    static StoredType Record(std::string className, std::string library) {
        return {.kind = Kind::Record, .name = std::move(className), .library = std::move(library)};
    }
    static StoredType List(StoredType element) {
        return {.kind = Kind::List, .element = std::make_shared<const StoredType>(std::move(element))};
    }
    /// A map with string keys.
    static StoredType Map(StoredType value) {
        return {.kind = Kind::Map, .element = std::make_shared<const StoredType>(std::move(value))};
    }

    bool operator==(const StoredType& other) const;
    /// As in "Int32", "String", "List<InventoryEntry>".
    std::string ToString() const;

    Kind kind = Kind::Object;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string name;
    std::string library;
    /// A list's elements or a map's values.
    std::shared_ptr<const StoredType> element;
};

struct StoredRecord;
struct StoredList;
struct StoredMap;

/// A value as a store keeps it: null, a boxed primitive, a string, or a record, list or map of further values.
/// Copies share what they hold, which nothing changes in place.
class StoredValue {
public:
    using Variant = std::variant<std::nullptr_t, bool, std::int32_t, std::int64_t, std::uint32_t, std::uint64_t, float,
                                 double, Engine::DateTime, std::string, std::shared_ptr<const StoredRecord>,
                                 std::shared_ptr<const StoredList>, std::shared_ptr<const StoredMap>>;

    StoredValue() = default;
    template <class T>
        requires std::constructible_from<Variant, T&&>
    // NOLINTNEXTLINE(google-explicit-constructor,bugprone-forwarding-reference-overload): constrained, it hides no copy
    StoredValue(T&& value) : _value(std::forward<T>(value)) {}
    StoredValue(const char* text) : _value(std::string(text)) {} // NOLINT(google-explicit-constructor)
    StoredValue(StoredRecord record);                            // NOLINT(google-explicit-constructor)
    StoredValue(StoredList list);                                // NOLINT(google-explicit-constructor)
    StoredValue(StoredMap map);                                  // NOLINT(google-explicit-constructor)

    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(_value); }
    /// Null when the value holds another kind.
    template <class T>
    const T* As() const {
        return std::get_if<T>(&_value);
    }
    const StoredRecord* Record() const;
    const StoredList* List() const;
    const StoredMap* Map() const;
    const Variant& Get() const { return _value; }

    /// The type of what it holds; Object for null.
    StoredType Type() const;
    bool operator==(const StoredValue& other) const;

private:
    Variant _value;
};

struct StoredMember {
    bool operator==(const StoredMember&) const = default;

    std::string name;
    StoredType type;
    StoredValue value;
};

/// A serialisable record, known by its class and library names.
struct StoredRecord {
    const StoredValue* Find(std::string_view member) const;
    bool operator==(const StoredRecord&) const = default;

    std::string className;
    std::string library;
    std::vector<StoredMember> members;
};

struct StoredList {
    bool operator==(const StoredList&) const = default;

    StoredType element;
    std::vector<StoredValue> items;
};

/// A map from strings to values, in the order of its entries. Keys are unique.
struct StoredMap {
    const StoredValue* Find(std::string_view key) const;
    bool operator==(const StoredMap&) const = default;

    StoredType value;
    std::vector<std::pair<std::string, StoredValue>> entries;
};

/// The whole content of one store.
using StoredTable = std::map<std::string, StoredValue, std::less<>>;

/// A stored value read as a type that it is not.
class StoredTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
struct StoredCodec;

/// What a record type lists in `void Describe(StoredMembers&)`: its members, in order.
class StoredMembers {
public:
    template <class T>
    void Add(std::string_view name, T& member);

    /// For writing: the members with their current values.
    StoredRecord ToRecord(std::string className, std::string library) const;
    /// For reading: members that the record lacks keep their value.
    void FromRecord(const StoredRecord& record) const;

private:
    struct Member {
        std::string_view name;
        StoredType type;
        std::function<StoredValue()> get;
        std::function<void(const StoredValue&)> set;
    };

    std::vector<Member> _members;
};

/// A record type that a store can hold:
///
///     struct InventoryEntry {
///         static constexpr std::string_view StoredClass = "TarnwickGames.HollinModule.Models.InventoryEntry";
///         static constexpr std::string_view StoredLibrary = "TarnwickGames.Hollin";
///         void Describe(StoredMembers& members) { members.Add("itemId", itemId); members.Add("quantity", quantity); }
///         std::string itemId;
///         int quantity = 0;
///     };
template <class T>
concept StoredRecordType = std::default_initializable<T> && requires(T& record, StoredMembers& members) {
    { T::StoredClass } -> std::convertible_to<std::string_view>;
    { T::StoredLibrary } -> std::convertible_to<std::string_view>;
    record.Describe(members);
};

[[noreturn]] void ThrowWrongType(const StoredValue& value, const StoredType& wanted);

template <class T>
concept StoredPrimitive = std::same_as<T, bool> || std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t> ||
                          std::same_as<T, std::uint32_t> || std::same_as<T, std::uint64_t> || std::same_as<T, float> ||
                          std::same_as<T, double> || std::same_as<T, Engine::DateTime>;

template <StoredPrimitive T>
constexpr PrimitiveType PrimitiveOf() {
    if constexpr (std::same_as<T, bool>) {
        return PrimitiveType::Boolean;
    } else if constexpr (std::same_as<T, std::int32_t>) {
        return PrimitiveType::Int32;
    } else if constexpr (std::same_as<T, std::int64_t>) {
        return PrimitiveType::Int64;
    } else if constexpr (std::same_as<T, std::uint32_t>) {
        return PrimitiveType::UInt32;
    } else if constexpr (std::same_as<T, std::uint64_t>) {
        return PrimitiveType::UInt64;
    } else if constexpr (std::same_as<T, float>) {
        return PrimitiveType::Single;
    } else if constexpr (std::same_as<T, double>) {
        return PrimitiveType::Double;
    } else {
        return PrimitiveType::DateTime;
    }
}

/// A primitive reads only as its own type: an Int32 is no Int64.
template <StoredPrimitive T>
struct StoredCodec<T> {
    static StoredType Type() { return StoredType::Primitive(PrimitiveOf<T>()); }
    static StoredValue To(T value) { return value; }
    static T From(const StoredValue& value) {
        if (const T* held = value.As<T>()) {
            return *held;
        }
        ThrowWrongType(value, Type());
    }
};

/// A null reads as the empty string; std::optional<std::string> tells the two apart.
template <>
struct StoredCodec<std::string> {
    static StoredType Type() { return StoredType::String(); }
    static StoredValue To(std::string value) { return value; }
    static std::string From(const StoredValue& value) {
        if (const auto* held = value.As<std::string>()) {
            return *held;
        }
        if (value.IsNull()) {
            return {};
        }
        ThrowWrongType(value, Type());
    }
};

/// Whatever is stored, as it is.
template <>
struct StoredCodec<StoredValue> {
    static StoredType Type() { return StoredType::Object(); }
    static StoredValue To(StoredValue value) { return value; }
    static StoredValue From(const StoredValue& value) { return value; }
};

/// Null and a value. The slot of an optional primitive takes any value.
template <class T>
struct StoredCodec<std::optional<T>> {
    static StoredType Type() {
        StoredType type = StoredCodec<T>::Type();
        return type.kind == StoredType::Kind::Primitive ? StoredType::Object() : type;
    }
    static StoredValue To(const std::optional<T>& value) { return value ? StoredCodec<T>::To(*value) : nullptr; }
    static std::optional<T> From(const StoredValue& value) {
        return value.IsNull() ? std::nullopt : std::optional<T>(StoredCodec<T>::From(value));
    }
};

/// A list reads only as a vector of its own element type. A null reads as an empty vector.
template <class T>
struct StoredCodec<std::vector<T>> {
    static StoredType Type() { return StoredType::List(StoredCodec<T>::Type()); }
    static StoredValue To(const std::vector<T>& list) {
        StoredList stored{.element = StoredCodec<T>::Type(), .items = {}};
        stored.items.reserve(list.size());
        for (const T& item : list) {
            stored.items.push_back(StoredCodec<T>::To(item));
        }
        return stored;
    }
    static std::vector<T> From(const StoredValue& value) {
        std::vector<T> list;
        if (value.IsNull()) {
            return list;
        }
        const StoredList* stored = value.List();
        if (!stored || stored->element != StoredCodec<T>::Type()) {
            ThrowWrongType(value, Type());
        }
        list.reserve(stored->items.size());
        for (const StoredValue& item : stored->items) {
            list.push_back(StoredCodec<T>::From(item));
        }
        return list;
    }
};

/// A map reads only as a map of its own value type. A null reads as an empty map.
template <class T, class Compare>
struct StoredCodec<std::map<std::string, T, Compare>> {
    using Map = std::map<std::string, T, Compare>;

    static StoredType Type() { return StoredType::Map(StoredCodec<T>::Type()); }
    static StoredValue To(const Map& map) {
        StoredMap stored{.value = StoredCodec<T>::Type(), .entries = {}};
        stored.entries.reserve(map.size());
        for (const auto& [key, value] : map) {
            stored.entries.emplace_back(key, StoredCodec<T>::To(value));
        }
        return stored;
    }
    static Map From(const StoredValue& value) {
        Map map;
        if (value.IsNull()) {
            return map;
        }
        const StoredMap* stored = value.Map();
        if (!stored || stored->value != StoredCodec<T>::Type()) {
            ThrowWrongType(value, Type());
        }
        for (const auto& [key, entry] : stored->entries) {
            map.emplace(key, StoredCodec<T>::From(entry));
        }
        return map;
    }
};

/// A record reads only as the type of its class. A null reads as a default record.
template <StoredRecordType T>
struct StoredCodec<T> {
    static StoredType Type() { return StoredType::Record(std::string(T::StoredClass), std::string(T::StoredLibrary)); }
    static StoredValue To(const T& record) {
        StoredMembers members;
        const_cast<T&>(record).Describe(members); // describing only takes addresses
        return members.ToRecord(std::string(T::StoredClass), std::string(T::StoredLibrary));
    }
    static T From(const StoredValue& value) {
        T record{};
        if (value.IsNull()) {
            return record;
        }
        const StoredRecord* stored = value.Record();
        if (!stored || stored->className != T::StoredClass || stored->library != T::StoredLibrary) {
            ThrowWrongType(value, Type());
        }
        StoredMembers members;
        record.Describe(members);
        members.FromRecord(*stored);
        return record;
    }
};

template <class T>
void StoredMembers::Add(std::string_view name, T& member) {
    _members.push_back({name, StoredCodec<T>::Type(), [&member] { return StoredCodec<T>::To(member); },
                        [&member](const StoredValue& value) { member = StoredCodec<T>::From(value); }});
}

} // namespace TarnwickGames::CordelModule
