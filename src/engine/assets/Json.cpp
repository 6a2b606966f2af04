/*
 * Parses JSON text into readers and builds JSON text through writers, with errors that say where
 * in the document they arose. Parse puts the source name and the tree in one shared Document. Each
 * reader derived from it is a copy that points at another node of the same tree, so any one of
 * them keeps the whole tree alive. A mismatch goes from Expected to Fail, which finds the node's
 * path by its address and throws a DataError. Writers likewise share ownership of one root while
 * pointing at different nodes in it.
 */
#include "engine/assets/Json.h"

#include "engine/base/Strings.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

constexpr int MaxDepth = 128; // outside data must not overflow the stack of whatever walks it

// Invalid UTF-8 is replaced because the library's default is to throw, and this also runs while
// Expected composes an error message.
std::string Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// The way from `from` down to `target`. Searched for only when there is an error, so that reading costs nothing.
std::optional<std::string> PlaceOf(const Json& target, const Json& from) {
    // Compares addresses, not contents, so an equal value elsewhere is not mistaken for the
    // target. In {"a":[5,7]} the 7 yields "", then "/1" from the array, then "/a/1" from the root.
    if (&from == &target) {
        return "";
    }
    if (from.is_structured()) {
        for (const auto& item : from.items()) {
            if (const auto rest = PlaceOf(target, item.value())) {
                return fmt::format("/{}{}", item.key(), *rest);
            }
        }
    }
    return std::nullopt;
}

} // namespace

struct JsonReader::Document {
    std::string source;
    Json root;
};

JsonReader JsonReader::Parse(std::string_view text, std::string source) {
    // Returning true keeps every value. The DataError is not a Json::exception, so it leaves Parse
    // without passing through the handler below.
    const auto limitDepth = [&](int depth, Json::parse_event_t, Json&) {
        return depth <= MaxDepth ? true : throw DataError(fmt::format("{}: nested too deeply", source));
    };
    try {
        Json root = Json::parse(text, limitDepth, true, true);
        JsonReader reader;
        // `source` may be moved only now, since both the depth check and the handler still need it
        // while parsing can fail.
        reader._document = std::make_shared<Document>(std::move(source), std::move(root));
        reader._value = &reader._document->root;
        return reader;
    } catch (const Json::exception& error) {
        const std::string_view message = error.what();
        // Cuts off the library's bracketed error id, which ends at the first space. Without a
        // space, npos + 1 wraps to 0 and the whole message stays.
        throw DataError(fmt::format("{}: {}", source, message.substr(message.find(' ') + 1)));
    }
}

bool JsonReader::IsNull() const {
    return _value->is_null();
}

bool JsonReader::IsNumber() const {
    return _value->is_number();
}

bool JsonReader::IsString() const {
    return _value->is_string();
}

bool JsonReader::IsArray() const {
    return _value->is_array();
}

bool JsonReader::IsObject() const {
    return _value->is_object();
}

bool JsonReader::AsBool() const {
    if (!_value->is_boolean()) {
        Expected("true or false");
    }
    return _value->get<bool>();
}

double JsonReader::AsNumber() const {
    if (!IsNumber()) {
        Expected("a number");
    }
    return _value->get<double>();
}

std::int64_t JsonReader::AsInteger(std::int64_t min, std::int64_t max) const {
    // The parser stores non-negative whole numbers as unsigned. Without this check
    // 18446744073709551615 would convert to -1 and could pass the range test. A number written as
    // 3.0 is a float and is refused.
    const bool signedFits = !_value->is_number_unsigned() || std::in_range<std::int64_t>(_value->get<std::uint64_t>());
    if (!_value->is_number_integer() || !signedFits || _value->get<std::int64_t>() < min ||
        _value->get<std::int64_t>() > max) {
        Expected(fmt::format("a whole number from {} to {}", min, max));
    }
    return _value->get<std::int64_t>();
}

// The reference points into the shared document, so it is valid only while some reader of that
// document exists.
const std::string& JsonReader::AsString() const {
    if (!IsString()) {
        Expected("a text");
    }
    return _value->get_ref<const std::string&>();
}

std::vector<JsonReader> JsonReader::Elements() const {
    if (!IsArray()) {
        Expected("a list");
    }
    std::vector<JsonReader> elements;
    elements.reserve(_value->size());
    for (const Json& element : *_value) {
        elements.push_back(Child(element, {}));
    }
    return elements;
}

std::vector<JsonReader> JsonReader::Members() const {
    if (!IsObject()) {
        Expected("an object");
    }
    std::vector<JsonReader> members;
    members.reserve(_value->size());
    for (const auto& [key, value] : _value->get_ref<const Json::object_t&>()) {
        members.push_back(Child(value, key));
    }
    return members;
}

std::optional<JsonReader> JsonReader::Find(std::string_view key) const {
    if (!IsObject()) {
        Expected("an object");
    }
    const auto found = _value->find(key);
    // Takes the key from the document, not from the argument, because the reader keeps only a view
    // and the caller's text may be gone sooner. A member that is present but null is still found.
    return found == _value->end() ? std::nullopt : std::optional(Child(*found, found.key()));
}

JsonReader JsonReader::Member(std::string_view key) const {
    if (auto member = Find(key)) {
        return *std::move(member);
    }
    Fail(fmt::format("expected the member \"{}\"", key));
}

std::string JsonReader::Text() const {
    return Dump(*_value);
}

JsonReader JsonReader::Strict() const {
    // Works on a copy, so readers derived earlier keep their setting, while children of the result
    // inherit it through Child.
    JsonReader reader = *this;
    reader._strict = true;
    return reader;
}

JsonReader JsonReader::WithScope(Scope scope) const {
    JsonReader reader = *this;
    reader._scope = scope;
    return reader;
}

void JsonReader::Fail(std::string_view problem) const {
    // The root's path is the empty string, which is shown as "/".
    const std::string place = PlaceOf(*_value, _document->root).value_or("");
    throw DataError(fmt::format("{} at {}: {}", _document->source, place.empty() ? "/" : place, problem));
}

void JsonReader::Expected(std::string_view expectation) const {
    Fail(fmt::format("expected {}, found {:.40}", expectation, Text()));
}

// Starting from a copy hands down the document, the scope and the strictness. `key` must view text
// owned by the document, or be empty.
JsonReader JsonReader::Child(const Json& value, std::string_view key) const {
    JsonReader child = *this;
    child._value = &value;
    child._key = key;
    return child;
}

JsonWriter::JsonWriter() : _value(std::make_shared<Json>()) {}

void JsonWriter::SetBool(bool value) const {
    *_value = value;
}

void JsonWriter::SetInteger(std::int64_t value) const {
    *_value = value;
}

void JsonWriter::SetNumber(double value) const {
    *_value = value;
}

void JsonWriter::SetNumber(float value) const {
    // Going through text avoids the digits that widening adds: 0.1f is written as 0.1, not
    // 0.10000000149011612. value_or yields a double, so this calls the other overload.
    SetNumber(ParseNumber<double>(fmt::format("{}", value)).value_or(value));
}

void JsonWriter::SetString(std::string_view value) const {
    *_value = value;
}

void JsonWriter::SetEmptyArray() const {
    *_value = Json::array();
}

void JsonWriter::SetEmptyObject() const {
    *_value = Json::object();
}

JsonWriter JsonWriter::AddElement() const {
    // The new writer shares ownership of the root but points at the new element. Elements lie in a
    // vector that may move them when it grows, so adding a sibling can invalidate writers of
    // earlier ones. A null value becomes an array here.
    return JsonWriter({_value, &_value->emplace_back()});
}

JsonWriter JsonWriter::AddMember(std::string_view key) const {
    // A null value becomes an object. A key that already exists gives its present member, and
    // nothing is added.
    return JsonWriter({_value, &(*_value)[std::string(key)]});
}

std::string JsonWriter::Text() const {
    return Dump(*_value);
}

} // namespace Engine
