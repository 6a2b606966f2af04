#pragma once

#include "core/lifecycle/Initialization.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scenes.h"

#include <fmt/format.h>

namespace TarnwickGames::Orrin {

/// One T for the run, built on first use.
template <class T>
class Singleton {
public:
    static T& Instance() { return Engine::PerRun<T>(); }
};

/// The one component of class T, for the behaviour singletons. The first read settles the answer for the run.
template <class T>
class BehaviourInstance {
public:
    /// Found in the loaded scenes, or else made on an object "[T]" that survives scene loads. Null once a component
    /// of the class was destroyed or the application quit before the first read, and once the instance is destroyed.
    static T* Get() {
        Shared& shared = Engine::PerRun<Shared>();
        if (!shared.resolved) {
            shared.resolved = true;
            if (shared.shuttingDown) {
                Engine::Log::Warning(fmt::format("{} has already destroyed, returning null.", Engine::TypeName<T>()));
            } else if (T* found = Engine::Scenes::FindComponent<T>()) {
                shared.instance = found;
            } else {
                Engine::SceneObject& object = Engine::SceneObject::Create(fmt::format("[{}]", Engine::TypeName<T>()));
                Engine::DontDestroyOnLoad(object);
                shared.instance = object.AddComponent<T>();
            }
        }
        return shared.instance.Get();
    }

    static void MarkShuttingDown() { Engine::PerRun<Shared>().shuttingDown = true; }

private:
    struct Shared {
        bool resolved = false;
        bool shuttingDown = false;
        Engine::Handle<T> instance;
    };
};

/// A component that the run has at most one of.
template <class T>
class SingletonBehaviour : public Engine::Component {
public:
    static T* Instance() { return BehaviourInstance<T>::Get(); }

protected:
    /// An override does its own work and then calls this.
    void OnApplicationQuit() override { BehaviourInstance<T>::MarkShuttingDown(); }
    void OnDestroy() override { BehaviourInstance<T>::MarkShuttingDown(); }
};

/// The state of an asynchronous singleton: its first report makes it ready and is the one that waiters hear.
class AsyncReadiness {
public:
    /// With `laterReportsCount`, reports after the first still change the state, silently.
    explicit AsyncReadiness(bool laterReportsCount) : _laterReportsCount(laterReportsCount) {}

    bool IsReady() const { return _ready; }
    const TarnwickGames::Utilities::Subject<InitializationResult>& State() const { return _initResult; }

    void Report(InitializationResult result) {
        if (_ready) {
            if (_laterReportsCount) {
                _initResult.SetValue(result);
            }
            return;
        }
        _ready = true;
        _initResult.SetValue(result);
        _initStateEvent.Raise(_initResult.Value());
    }

    /// Hears the first report, whatever it is.
    void WhenReady(Engine::Action<InitializationResult> callback) {
        if (_ready) {
            callback(_initResult.Value());
            return;
        }
        _initStateEvent.Attach([callback = std::move(callback)](InitializationResult result) {
            callback(result);
            return true;
        });
    }

    void WhenState(InitializationResult wanted, Engine::Action<> callback) {
        if (_ready && _initResult.Value() == wanted) {
            callback();
            return;
        }
        _initStateEvent.Attach([this, wanted, callback = std::move(callback)](InitializationResult) {
            if (_initResult.Value() != wanted) {
                return false;
            }
            callback();
            return true;
        });
    }

private:
    InitStateEvent _initStateEvent;
    TarnwickGames::Utilities::Subject<InitializationResult> _initResult{InitializationResult::FailedToInitialize};
    bool _ready = false;
    bool _laterReportsCount;
};

/// A plain object with an asynchronous start whose first result is final. Each Initialize runs the start again.
template <class T>
class AsyncSingleton : public IAsyncInitialize, public Engine::Receiver {
public:
    static T& Instance() { return Engine::PerRun<T>(); }

    void Initialize() { OnInitialize({this, &AsyncSingleton::Report}); }
    bool IsReady() const { return _readiness.IsReady(); }
    /// FailedToInitialize until the first report.
    InitializationResult State() const { return _readiness.State().Value(); }

    void WhenReady(Engine::Action<InitializationResult> callback) override {
        _readiness.WhenReady(std::move(callback));
    }
    void WhenInitialized(Engine::Action<> callback) {
        _readiness.WhenState(InitializationResult::Initialized, std::move(callback));
    }
    void WhenFailedToInitialize(Engine::Action<> callback) {
        _readiness.WhenState(InitializationResult::FailedToInitialize, std::move(callback));
    }

protected:
    /// Reports once through `setResult`.
    virtual void OnInitialize(SetResult setResult) = 0;

private:
    void Report(InitializationResult result) { _readiness.Report(result); }

    AsyncReadiness _readiness{false};
};

/// The component form: later reports still change State, but waiters hear only the first.
template <class T>
class AsyncSingletonBehaviour : public Engine::Component, public IAsyncInitialize {
public:
    static T* Instance() { return BehaviourInstance<T>::Get(); }

    void Initialize() { OnInitialize({this, &AsyncSingletonBehaviour::Report}); }
    bool IsReady() const { return _readiness.IsReady(); }
    const TarnwickGames::Utilities::Subject<InitializationResult>& State() const { return _readiness.State(); }

    void WhenReady(Engine::Action<InitializationResult> callback) override {
        _readiness.WhenReady(std::move(callback));
    }
    void WhenInitialized(Engine::Action<> callback) {
        _readiness.WhenState(InitializationResult::Initialized, std::move(callback));
    }
    void WhenFailedToInitialize(Engine::Action<> callback) {
        _readiness.WhenState(InitializationResult::FailedToInitialize, std::move(callback));
    }

protected:
    virtual void OnInitialize(SetResult setResult) = 0;
    void OnApplicationQuit() override { BehaviourInstance<T>::MarkShuttingDown(); }
    void OnDestroy() override { BehaviourInstance<T>::MarkShuttingDown(); }

private:
    void Report(InitializationResult result) { _readiness.Report(result); }

    AsyncReadiness _readiness{true};
};

} // namespace TarnwickGames::Orrin
