#pragma once

#include "engine/base/Action.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

using DebugValue = std::variant<bool, int, float, double, std::string>;

/// One line of the debug options panel: a value or a button.
struct DebugOption {
    std::string name;
    std::string category;
    int sortPriority = 0;                ///< Smaller comes first within the category.
    std::function<DebugValue()> get;     ///< Empty for a button.
    std::function<void(DebugValue)> set; ///< Empty for a button or a read-only value. Takes the type that `get` gives.
    Action<> press;

    template <class T>
    static DebugOption Value(std::string name, std::function<T()> getter, std::function<void(T)> setter,
                             std::string category, int sortPriority) {
        DebugOption option{std::move(name), std::move(category), sortPriority, std::move(getter)};
        if (setter) {
            option.set = [setter = std::move(setter)](DebugValue value) { setter(std::get<T>(std::move(value))); };
        }
        return option;
    }

    static DebugOption Button(std::string name, Action<> callback, std::string category, int sortPriority) {
        return {std::move(name), std::move(category), sortPriority, {}, {}, std::move(callback)};
    }
};

/// Options that are put on the panel and taken off it together.
using DebugOptionContainer = std::vector<DebugOption>;

/// What the testers' panel shows. The host draws it.
class DebugPanel {
public:
    static DebugPanel& Instance();

    /// Whether the panel is up. Options can be added either way.
    bool IsInitialized() const { return _initialized; }
    void Initialize() { _initialized = true; }

    void AddOption(DebugOption option) { _options.push_back(std::move(option)); }
    /// The panel follows later changes to the container. Adding one that is on the panel does nothing.
    void AddContainer(const std::shared_ptr<DebugOptionContainer>& container);
    void RemoveContainer(const std::shared_ptr<DebugOptionContainer>& container);

    /// A copy of all that is on the panel, by category and then by sort priority.
    std::vector<DebugOption> Options() const;

private:
    bool _initialized = false;
    DebugOptionContainer _options;
    std::vector<std::shared_ptr<DebugOptionContainer>> _containers;
};

} // namespace Engine
