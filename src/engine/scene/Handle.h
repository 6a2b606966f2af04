#pragma once

#include "engine/base/Action.h"
#include "engine/base/Names.h"

#include <cstdint>
#include <vector>

namespace Engine {

/// A slot of the run's object table and the generation of its occupant. The default names nothing.
struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    std::uint32_t run = 0; ///< Which run's table, so that an id kept past its run names nothing in the next.

    auto operator<=>(const ObjectId&) const = default;
};

/// Base of scenes, scene objects and components: of all that a Handle can refer to.
class Object : public Receiver {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    /// Null once the object is destroyed.
    static Object* Find(ObjectId id);

private:
    ObjectId _id;
};

[[noreturn]] void ThrowEmptyHandle(std::string_view type);

/// Refers to an Object and reads as empty once that is destroyed. Using an empty handle throws.
/// Objects are destroyed only at the end of a frame, so pointers are safe until then, and handles are for keeping.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : _id(object ? object->Id() : ObjectId{}) {}
    Handle(T& object) : _id(object.Id()) {}

    template <class Derived>
        requires(!std::same_as<Derived, T> && std::derived_from<Derived, T>)
    Handle(const Handle<Derived>& other) : _id(other.Id()) {}

    T* Get() const { return static_cast<T*>(Object::Find(_id)); }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* object = Get();
        if (!object) {
            ThrowEmptyHandle(TypeName<T>());
        }
        return *object;
    }

    explicit operator bool() const { return Object::Find(_id) != nullptr; }
    /// All empty handles are equal.
    bool operator==(const Handle& other) const { return Object::Find(_id) == Object::Find(other._id); }
    ObjectId Id() const { return _id; }

private:
    ObjectId _id;
};

class ObjectTable {
public:
    /// `run` tells this run's table from those of earlier ones; 0 is kept for ids that name nothing.
    explicit ObjectTable(std::uint32_t run) : _run(run) {}

    ObjectId Add(Object& object);
    void Remove(ObjectId id);
    Object* Find(ObjectId id) const {
        return id.run == _run && id.slot < _entries.size() && _entries[id.slot].generation == id.generation
                   ? _entries[id.slot].object
                   : nullptr;
    }
    std::size_t LiveCount() const { return _entries.size() - _freeSlots.size(); }

private:
    struct Entry {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

    std::uint32_t _run;
    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _freeSlots;
};

} // namespace Engine
