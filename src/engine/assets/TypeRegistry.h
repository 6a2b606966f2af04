#pragma once

#include "engine/assets/Described.h"

#include <map>

namespace Engine {

/// The types that assets may name.
class TypeRegistry {
public:
    template <class... Types>
    void Add() {
        (Add(TypeInfo::Of<Types>()), ...);
    }

    /// Throws when another type has that name.
    void Add(const TypeInfo& type);
    const TypeInfo* Find(std::string_view name) const;

private:
    std::map<std::string_view, const TypeInfo*> _types;
};

} // namespace Engine
