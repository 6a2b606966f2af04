/*
 * Unpacks the bridge's variant results: a missing object becomes an empty one, while a wrong
 * scalar type throws.
 */
#include "sdk/android/AndroidRuntime.h"

namespace Sdk::Android {

JavaObject AsObject(const JavaValue& value) {
    const auto* object = std::get_if<JavaObject>(&value);
    return object ? *object : JavaObject{};
}

// The match is exact: a Java long, held as std::int64_t, throws rather than being narrowed.
std::int32_t AsInt(const JavaValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        return *number;
    }
    throw JavaError("expected an int from the platform");
}

bool AsBool(const JavaValue& value) {
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag;
    }
    throw JavaError("expected a boolean from the platform");
}

} // namespace Sdk::Android
