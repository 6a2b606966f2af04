#pragma once

#include "engine/base/Action.h"
#include "engine/base/Names.h"

#include <memory>
#include <string>

namespace Engine {

class Fields;
struct TypeInfo;

/// Base of the class families that assets choose from by type name: components, assets, timeline tracks and so on.
/// A plain struct needs no base to be loaded, only a `void Describe(Fields&)` of its own.
class Described {
public:
    virtual ~Described() = default;

    /// Lists the fields that assets set and copies keep. An override calls that of its own base class first.
    virtual void Describe(Fields&) {}

    /// Known for an object that was loaded, copied, added as a component or made by TypeInfo::Create.
    const TypeInfo& Type() const;

private:
    friend struct TypeInfo;

    const TypeInfo* _type = nullptr;
};

/// The name and the factory of a described class.
struct TypeInfo {
    template <std::derived_from<Described> T>
    static const TypeInfo& Of() {
        static constexpr TypeInfo info{TypeName<T>(), []() -> Described* { return new T; }};
        return info;
    }

    /// Null when this type is no Base.
    template <class Base>
    std::unique_ptr<Base> Create() const {
        std::unique_ptr<Described> object(make());
        object->_type = this;
        if (!dynamic_cast<Base*>(object.get())) {
            return nullptr;
        }
        return std::unique_ptr<Base>(dynamic_cast<Base*>(object.release()));
    }

    std::string_view name;
    Described* (*make)();
};

/// Data that is loaded once and shared: a configuration, a clip, a database. Held as `std::shared_ptr`.
class Asset : public Described, public Receiver {
public:
    /// The resource path, or empty for an asset written in place.
    const std::string& AssetPath() const { return _path; }
    /// The last part of the path.
    std::string AssetName() const { return _path.substr(_path.find_last_of("/#") + 1); }
    void SetAssetPath(std::string path) { _path = std::move(path); }

    /// Runs once the fields are filled. An exception that leaves it fails the load with its message.
    virtual void OnLoaded() {}

private:
    std::string _path;
};

} // namespace Engine
