#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The engine's bridge to the Android runtime: platform classes, static fields and methods reached by name, with
/// boxed arguments. The host provides it on Android only; everyone else finds none and takes another path.
namespace Sdk::Android {

/// A platform object that the bridge holds for the library. The default refers to nothing.
struct JavaObject {
    std::int64_t id = 0;

    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaObject&) const = default;
};

/// An argument or a result. 64-bit integers are Java's long, 32-bit ones its int.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::string,
                               std::vector<std::int64_t>, std::vector<std::int32_t>, JavaObject>;
using JavaArgs = std::vector<JavaValue>;

/// An exception thrown on the platform's side, or a class, field or method that it does not have.
class JavaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Every call runs on the main thread and throws JavaError for a failure.
class IAndroidRuntime {
public:
    virtual ~IAndroidRuntime() = default;

    virtual JavaValue GetStatic(std::string_view className, std::string_view field) = 0;
    virtual JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) = 0;
    virtual JavaValue Call(JavaObject object, std::string_view method, const JavaArgs& args) = 0;
    /// Lets go of an object that a call returned. Releasing nothing does nothing.
    virtual void Release(JavaObject object) = 0;
};

/// The object in a result, or nothing when it holds none.
JavaObject AsObject(const JavaValue& value);
/// Throws JavaError when the result is no int.
std::int32_t AsInt(const JavaValue& value);
/// Throws JavaError when the result is no boolean.
bool AsBool(const JavaValue& value);

} // namespace Sdk::Android
