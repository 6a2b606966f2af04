/*
 * Stored values are tagged variants whose records, lists and maps sit behind shared pointers to
 * const, so copying a value never copies a whole tree. Each value can report its type, and the
 * codecs compare list and map types with the one they want before reading the contents. Records go
 * through StoredMembers: a type's Describe registers getters and setters bound to one object, then
 * ToRecord runs the getters or FromRecord the setters. That object must therefore outlive the
 * StoredMembers calls. A mismatch ends in ThrowWrongType.
 */
#include "core/storage/StoredValue.h"

#include <fmt/core.h>

#include <algorithm>

namespace TarnwickGames::CordelModule {
namespace {

std::string_view PrimitiveName(PrimitiveType primitive) {
    switch (primitive) {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    }
    // Reached only by a number outside the enumerators, such as 2 cast to PrimitiveType.
    return "?";
}

} // namespace

// Only the fields that the kind uses count, so a leftover primitive or name cannot make two equal
// types differ.
bool StoredType::operator==(const StoredType& other) const {
    if (kind != other.kind) {
        return false;
    }
    switch (kind) {
    case Kind::Object:
    case Kind::String:
        return true;
    case Kind::Primitive:
        return primitive == other.primitive;
    case Kind::Record:
        return name == other.name && library == other.library;
    case Kind::List:
    case Kind::Map:
        // Compares the pointed-to types, recursing through nested lists and maps. The element must
        // not be null, which the List and Map factories ensure.
        return *element == *other.element;
    }
    return false;
}

std::string StoredType::ToString() const {
    switch (kind) {
    case Kind::Object:
        return "Object";
    case Kind::Primitive:
        return std::string(PrimitiveName(primitive));
    case Kind::String:
        return "String";
    case Kind::Record:
        // Without a dot, rfind gives npos and adding 1 wraps to 0, which keeps the whole name.
        // "TarnwickGames.HollinModule.Models.InventoryEntry" gives "InventoryEntry".
        return name.substr(name.rfind('.') + 1);
    case Kind::List:
        return "List<" + element->ToString() + ">";
    case Kind::Map:
        return "Map<String, " + element->ToString() + ">";
    }
    return "?";
}

StoredValue::StoredValue(StoredRecord record) : _value(std::make_shared<const StoredRecord>(std::move(record))) {}
StoredValue::StoredValue(StoredList list) : _value(std::make_shared<const StoredList>(std::move(list))) {}
StoredValue::StoredValue(StoredMap map) : _value(std::make_shared<const StoredMap>(std::move(map))) {}

const StoredRecord* StoredValue::Record() const {
    const auto* held = As<std::shared_ptr<const StoredRecord>>();
    return held ? held->get() : nullptr;
}

const StoredList* StoredValue::List() const {
    const auto* held = As<std::shared_ptr<const StoredList>>();
    return held ? held->get() : nullptr;
}

const StoredMap* StoredValue::Map() const {
    const auto* held = As<std::shared_ptr<const StoredMap>>();
    return held ? held->get() : nullptr;
}

StoredType StoredValue::Type() const {
    return std::visit(
        []<class T>(const T& held) -> StoredType {
            if constexpr (StoredPrimitive<T>) {
                return StoredType::Primitive(PrimitiveOf<T>());
            } else if constexpr (std::same_as<T, std::string>) {
                return StoredType::String();
            } else if constexpr (std::same_as<T, std::shared_ptr<const StoredRecord>>) {
                return StoredType::Record(held->className, held->library);
            } else if constexpr (std::same_as<T, std::shared_ptr<const StoredList>>) {
                // Taken from the declared element type, not from the items, so an empty list still
                // has a full type.
                return StoredType::List(held->element);
            } else if constexpr (std::same_as<T, std::shared_ptr<const StoredMap>>) {
                return StoredType::Map(held->value);
            } else {
                return StoredType::Object();
            }
        },
        _value);
}

bool StoredValue::operator==(const StoredValue& other) const {
    // std::get below would throw if the alternatives differed. It also makes an Int32 5 unequal to
    // an Int64 5.
    if (_value.index() != other._value.index()) {
        return false;
    }
    return std::visit(
        [&]<class T>(const T& held) {
            const T& twin = std::get<T>(other._value);
            if constexpr (requires { *held == *twin; }) {
                // Only the shared pointers can be dereferenced here. The same allocation counts as
                // equal without a walk through its contents, even if it contains a NaN.
                return held == twin || *held == *twin;
            } else if constexpr (std::same_as<T, Engine::DateTime>) {
                return held.ticks == twin.ticks && held.kind == twin.kind;
            } else {
                return held == twin;
            }
        },
        _value);
}

const StoredValue* StoredRecord::Find(std::string_view member) const {
    // A linear search in which the first match wins. The returned pointer is valid only while the
    // members vector stays unchanged.
    const auto found = std::ranges::find(members, member, &StoredMember::name);
    return found == members.end() ? nullptr : &found->value;
}

const StoredValue* StoredMap::Find(std::string_view key) const {
    const auto found = std::ranges::find(entries, key, &std::pair<std::string, StoredValue>::first);
    return found == entries.end() ? nullptr : &found->second;
}

StoredRecord StoredMembers::ToRecord(std::string className, std::string library) const {
    StoredRecord record{.className = std::move(className), .library = std::move(library), .members = {}};
    for (const Member& member : _members) {
        // The getter reads the bound object now, not when it was described.
        record.members.push_back({std::string(member.name), member.type, member.get()});
    }
    return record;
}

void StoredMembers::FromRecord(const StoredRecord& record) const {
    for (const Member& member : _members) {
        // Goes by the described members, so extra ones in the record are ignored. If a setter
        // throws, the members before it have already been assigned.
        if (const StoredValue* value = record.Find(member.name)) {
            member.set(*value);
        }
    }
}

void ThrowWrongType(const StoredValue& value, const StoredType& wanted) {
    // Null is named separately because its Type() is Object. Reading an Int32 as Int64 gives "a
    // stored Int32 cannot be read as Int64".
    throw StoredTypeError(fmt::format("a stored {} cannot be read as {}",
                                      value.IsNull() ? "null" : value.Type().ToString(), wanted.ToString()));
}

} // namespace TarnwickGames::CordelModule
