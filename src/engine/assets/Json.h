#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// These two classes keep the JSON library's large header out of nearly every source file.
namespace Engine {

class SceneObject;

/// JSON that is not what was expected. The message names the source, the place in it and the expectation.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A value of a JSON document that knows its place. Asking for the wrong type throws a DataError.
class JsonReader {
public:
    /// How references to objects are resolved from here. Empty outside scenes and templates.
    struct Scope {
        SceneObject* object = nullptr;
        SceneObject* root = nullptr;
    };

    /// `source` names the text in errors. Comments are allowed.
    static JsonReader Parse(std::string_view text, std::string source);

    bool IsNull() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    bool AsBool() const;
    double AsNumber() const;
    std::int64_t AsInteger(std::int64_t min, std::int64_t max) const;
    const std::string& AsString() const;
    std::vector<JsonReader> Elements() const;
    /// In the order written. Each knows its Key.
    std::vector<JsonReader> Members() const;
    std::optional<JsonReader> Find(std::string_view key) const;
    /// Like Find, but the member must be there.
    JsonReader Member(std::string_view key) const;
    /// The value as compact JSON text.
    std::string Text() const;

    std::string_view Key() const { return _key; }
    /// Whether an unknown member of a described object is an error: true for our assets, false for outside data.
    bool IsStrict() const { return _strict; }
    JsonReader Strict() const;
    const Scope& GetScope() const { return _scope; }
    JsonReader WithScope(Scope scope) const;

    [[noreturn]] void Fail(std::string_view problem) const;
    /// Fails with "expected ..., found ...".
    [[noreturn]] void Expected(std::string_view expectation) const;

private:
    struct Document;

    JsonReader Child(const nlohmann::ordered_json& value, std::string_view key) const;

    std::shared_ptr<const Document> _document;
    const nlohmann::ordered_json* _value = nullptr;
    std::string_view _key;
    Scope _scope;
    bool _strict = false;
};

/// Builds a JSON value, which starts as null. Finish each member or element before adding the next.
class JsonWriter {
public:
    JsonWriter();

    void SetBool(bool value) const;
    void SetInteger(std::int64_t value) const;
    void SetNumber(double value) const;
    /// Writes the shortest text that reads back as the same float.
    void SetNumber(float value) const;
    void SetString(std::string_view value) const;
    void SetEmptyArray() const;
    void SetEmptyObject() const;
    JsonWriter AddElement() const;
    JsonWriter AddMember(std::string_view key) const;

    /// Compact, with invalid UTF-8 replaced.
    std::string Text() const;

private:
    explicit JsonWriter(std::shared_ptr<nlohmann::ordered_json> value) : _value(std::move(value)) {}

    std::shared_ptr<nlohmann::ordered_json> _value;
};

} // namespace Engine
