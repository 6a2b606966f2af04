/*
 * Looks up, reads, writes and copies the fields that an object's Describe has listed. Each Field
 * carries the operations of its own type, so these loops need no knowledge of the types.
 */
#include "engine/assets/Fields.h"

#include <fmt/core.h>

#include <algorithm>

namespace Engine {

const Field* Fields::Find(std::string_view name) const {
    const auto found = std::ranges::find(_fields, name, &Field::Name);
    return found == _fields.end() ? nullptr : &*found;
}

// The returned reference serves for chained calls such as Remote, and holds only until the next
// Add, which may move the list.
Field& Fields::Add(Field field) {
    _fields.reserve(8);
    return _fields.emplace_back(std::move(field));
}

void ReadFields(const Fields& fields, const JsonReader& json, std::string_view ignored) {
    for (const JsonReader& member : json.Members()) {
        if (const Field* field = fields.Find(member.Key())) {
            field->Read(member);
        } else if (json.IsStrict() && member.Key() != ignored) {
            std::string known;
            for (const Field& candidate : fields.All()) {
                known += fmt::format(" {}", candidate.Name());
            }
            member.Fail(fmt::format("unknown field, expected one of:{}", known));
        }
    }
}

void WriteFields(const Fields& fields, const JsonWriter& json) {
    json.SetEmptyObject();
    for (const Field& field : fields.All()) {
        field.Write(json.AddMember(field.Name()));
    }
}

// Fields are paired by position, not name, so both sides must list the same fields in the same
// order.
void CopyFields(const Fields& to, const Fields& from, const CopyMap& copies) {
    for (std::size_t index = 0; index < to.All().size(); ++index) {
        to.All()[index].CopyFrom(from.All().at(index), copies);
    }
}

} // namespace Engine
