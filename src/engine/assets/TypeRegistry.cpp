/*
 * Maps names to type descriptions by pointer without owning them, so a registered TypeInfo has to
 * outlive the registry.
 */
#include "engine/assets/TypeRegistry.h"

#include <fmt/core.h>

#include <stdexcept>

namespace Engine {

const TypeInfo& Described::Type() const {
    if (!_type) {
        throw std::logic_error("This object was not made through its TypeInfo");
    }
    return *_type;
}

void TypeRegistry::Add(const TypeInfo& type) {
    // Adding the same TypeInfo twice passes, because emplace then returns the entry that is
    // already there.
    if (_types.emplace(type.name, &type).first->second != &type) {
        throw std::logic_error(fmt::format("Two types are named {}", type.name));
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    const auto found = _types.find(name);
    return found == _types.end() ? nullptr : found->second;
}

} // namespace Engine
