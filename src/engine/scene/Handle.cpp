/*
 * Enters each Object in the run's table for as long as it lives, so that an id can be checked
 * before its pointer is used. Constructor and destructor both go through Runtime::Current, so an
 * object must not outlive its run.
 */
#include "engine/scene/Handle.h"

#include "engine/runtime/Runtime.h"

#include <fmt/core.h>

#include <stdexcept>

namespace Engine {

Object::Object() : _id(Runtime::Current().Objects().Add(*this)) {}

Object::~Object() {
    Runtime::Current().Objects().Remove(_id);
}

Object* Object::Find(ObjectId id) {
    return Runtime::Current().Objects().Find(id);
}

void ThrowEmptyHandle(std::string_view type) {
    throw std::logic_error(fmt::format("A {} was used that is not set or has been destroyed", type));
}

ObjectId ObjectTable::Add(Object& object) {
    if (_freeSlots.empty()) {
        _freeSlots.push_back(static_cast<std::uint32_t>(_entries.size()));
        _entries.emplace_back();
    }
    const std::uint32_t slot = _freeSlots.back();
    _freeSlots.pop_back();
    _entries[slot].object = &object;
    return {slot, _entries[slot].generation, _run};
}

void ObjectTable::Remove(ObjectId id) {
    // The raised generation makes old ids fail: once slot 3 is freed at generation 1, its next
    // occupant has 2, and Find with 1 gives null.
    _entries[id.slot] = {nullptr, id.generation + 1};
    _freeSlots.push_back(id.slot);
}

} // namespace Engine
