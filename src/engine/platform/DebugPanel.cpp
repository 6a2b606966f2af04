/*
 * Holds one run's options and builds the sorted list anew on each call to Options, which is when
 * the shared containers are read.
 */
#include "engine/platform/DebugPanel.h"

#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <tuple>

namespace Engine {

DebugPanel& DebugPanel::Instance() {
    return PerRun<DebugPanel>();
}

void DebugPanel::AddContainer(const std::shared_ptr<DebugOptionContainer>& container) {
    // Compares pointers, so two containers with equal contents both go in.
    if (std::ranges::find(_containers, container) == _containers.end()) {
        _containers.push_back(container);
    }
}

void DebugPanel::RemoveContainer(const std::shared_ptr<DebugOptionContainer>& container) {
    std::erase(_containers, container);
}

std::vector<DebugOption> DebugPanel::Options() const {
    std::vector<DebugOption> options = _options;
    for (const auto& container : _containers) {
        options.insert(options.end(), container->begin(), container->end());
    }
    // Stable, so ties keep their order: single options first, then containers as they were added.
    std::ranges::stable_sort(options, {},
                             [](const DebugOption& option) { return std::tie(option.category, option.sortPriority); });
    return options;
}

} // namespace Engine
