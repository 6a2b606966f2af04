#pragma once

#include "core/managers/MainThreadDispatcher.h"
#include "engine/platform/DebugPanel.h"
#include "engine/runtime/Runtime.h"

#include <limits>

namespace TarnwickGames::Orrin {

/// What every module's page of the debug options panel shows: the lifecycle, a start button, and the module's own
/// options in a container that opens and closes. The page is built 5 s of real time after it is asked for, and only
/// when the panel is up by then.
class ModuleDebuggerBase : public Engine::Receiver {
public:
    /// Does nothing once the page is built.
    void Initialize();

protected:
    explicit ModuleDebuggerBase(std::string_view category);
    virtual ~ModuleDebuggerBase() = default;

    /// The entries of every module, straight on the panel.
    virtual void InitializeRequiredParameters();
    /// The module's own entries, normally in OptionalContainer.
    virtual void InitializeOptionalParameters() = 0;

    template <class T>
    void AddRequiredView(std::string name, std::function<T()> getter, std::function<void(T)> setter, int sortPriority) {
        Engine::DebugPanel::Instance().AddOption(Engine::DebugOption::Value<T>(
            std::move(name), std::move(getter), std::move(setter), _category, sortPriority));
    }
    template <class T>
    void AddOptionalView(std::string name, std::function<T()> getter, std::function<void(T)> setter, int sortPriority) {
        AddView<T>(*OptionalContainer, std::move(name), std::move(getter), std::move(setter), sortPriority);
    }
    template <class T>
    void AddView(Engine::DebugOptionContainer& container, std::string name, std::function<T()> getter,
                 std::function<void(T)> setter, int sortPriority) {
        container.push_back(Engine::DebugOption::Value<T>(std::move(name), std::move(getter), std::move(setter),
                                                          _category, sortPriority));
    }
    void AddRequiredButton(std::string name, Engine::Action<> callback, int sortPriority);
    void AddOptionalButton(std::string name, Engine::Action<> callback, int sortPriority);
    void AddButton(Engine::DebugOptionContainer& container, std::string name, Engine::Action<> callback,
                   int sortPriority);

    /// Rebuilds the module's own entries behind the "ExpandOptions" button.
    void RefreshOptionalContainer();

    /// The expanded form: "CollapseOptions" and then the module's entries.
    std::shared_ptr<Engine::DebugOptionContainer> OptionalContainer;

    static constexpr int Smallest = std::numeric_limits<int>::min();

private:
    Engine::Routine Build();
    void Expand();
    void Collapse();

    std::string _category;
    std::shared_ptr<Engine::DebugOptionContainer> _addOptionalContainer;
    bool _initialized = false;
};

/// The page of the module TModule. TModuleDebugger is the page class itself.
template <class TModuleDebugger, class TModule, class TModuleConfig>
class ModuleDebugger : public ModuleDebuggerBase {
public:
    static TModuleDebugger& Instance() { return Engine::PerRun<TModuleDebugger>(); }

protected:
    ModuleDebugger() : ModuleDebuggerBase(Engine::TypeName<TModule>()) {}

    static TModule& Module() { return TModule::Instance(); }
    static std::shared_ptr<TModuleConfig> ModuleConfig() { return TModule::Config(); }

    void InitializeRequiredParameters() override {
        const auto config = ModuleConfig();
        AddRequiredView<bool>("Enabled", [] { return ModuleConfig() && ModuleConfig()->Enabled(); }, nullptr, Smallest);
        AddRequiredView<bool>("Ready", [] { return Module().Ready(); }, nullptr, Smallest + 1);
        AddRequiredView<std::string>(
            "State", [] { return std::string(Engine::NameOf(Module().State().Value())); }, nullptr, Smallest + 2);
        AddRequiredView<std::string>(
            "FailureReason", [] { return std::string(Engine::NameOf(Module().FailureReason())); }, nullptr,
            Smallest + 3);
        if (!config || !config->AutoInitialize) {
            AddRequiredButton("Initialize", [] { Module().Initialize(); }, Smallest + 4);
        }
        AddRequiredView<double>(
            "InitializationDuration", [] { return Module().InitializationDuration(); }, nullptr, Smallest + 5);
        ModuleDebuggerBase::InitializeRequiredParameters();
    }
};

} // namespace TarnwickGames::Orrin
