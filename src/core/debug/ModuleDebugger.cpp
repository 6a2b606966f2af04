/*
 * Builds a module's page on the debug panel after a delay and swaps its optional part between two
 * containers. Initialize queues Build on the main-thread dispatcher, and Build adds the required
 * entries before the optional ones. From then on Expand and Collapse exchange the one-button
 * container and OptionalContainer on the panel.
 */
#include "core/debug/ModuleDebugger.h"

namespace TarnwickGames::Orrin {

ModuleDebuggerBase::ModuleDebuggerBase(std::string_view category)
    : OptionalContainer(std::make_shared<Engine::DebugOptionContainer>()),
      _category(category),
      _addOptionalContainer(std::make_shared<Engine::DebugOptionContainer>()) {}

void ModuleDebuggerBase::Initialize() {
    if (_initialized) {
        return;
    }
    if (auto* dispatcher = MainThreadDispatcher::Instance()) {
        dispatcher->Enqueue(Build());
    }
}

void ModuleDebuggerBase::InitializeRequiredParameters() {
    AddButton(*_addOptionalContainer, "ExpandOptions", {this, &ModuleDebuggerBase::Expand}, 0);
    // This must be the first entry put in OptionalContainer, because RefreshOptionalContainer
    // keeps index 0 and drops the rest.
    AddButton(*OptionalContainer, "CollapseOptions", {this, &ModuleDebuggerBase::Collapse}, 0);
    Engine::DebugPanel::Instance().AddContainer(_addOptionalContainer);
}

void ModuleDebuggerBase::AddRequiredButton(std::string name, Engine::Action<> callback, int sortPriority) {
    Engine::DebugPanel::Instance().AddOption(
        Engine::DebugOption::Button(std::move(name), std::move(callback), _category, sortPriority));
}

void ModuleDebuggerBase::AddOptionalButton(std::string name, Engine::Action<> callback, int sortPriority) {
    AddButton(*OptionalContainer, std::move(name), std::move(callback), sortPriority);
}

void ModuleDebuggerBase::AddButton(Engine::DebugOptionContainer& container, std::string name, Engine::Action<> callback,
                                   int sortPriority) {
    container.push_back(Engine::DebugOption::Button(std::move(name), std::move(callback), _category, sortPriority));
}

void ModuleDebuggerBase::RefreshOptionalContainer() {
    // With four entries, indices 1 to 3 go and "CollapseOptions" stays; an empty container is left
    // alone.
    if (OptionalContainer->size() > 1) {
        OptionalContainer->erase(OptionalContainer->begin() + 1, OptionalContainer->end());
    }
    Collapse();
    InitializeOptionalParameters();
}

Engine::Routine ModuleDebuggerBase::Build() {
    co_await Engine::WaitForSecondsRealtime{5};
    // Two Initialize calls within the wait queue two routines, and this second test keeps the
    // later one from adding everything twice. If the panel is not up, the flag stays false, so
    // another Initialize can try again.
    if (!_initialized && Engine::DebugPanel::Instance().IsInitialized()) {
        InitializeRequiredParameters();
        InitializeOptionalParameters();
        _initialized = true;
    }
}

void ModuleDebuggerBase::Expand() {
    auto& panel = Engine::DebugPanel::Instance();
    panel.AddContainer(OptionalContainer);
    panel.RemoveContainer(_addOptionalContainer);
}

void ModuleDebuggerBase::Collapse() {
    auto& panel = Engine::DebugPanel::Instance();
    panel.RemoveContainer(OptionalContainer);
    panel.AddContainer(_addOptionalContainer);
}

} // namespace TarnwickGames::Orrin
