#pragma once

#include "core/events/Subject.h"
#include "engine/base/Names.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace TarnwickGames::Orrin {

/// The start-up state of a module, service, bridge or asynchronous singleton.
enum class InitializationResult : std::int32_t { Initialized, FailedToInitialize, Initializing, NotInitialized };
constexpr auto NamesOf(InitializationResult) {
    return Engine::SequentialNames<InitializationResult>("Initialized", "FailedToInitialize", "Initializing",
                                                         "NotInitialized");
}

/// Whether the result is final for this start: a success or a failure.
constexpr bool IsDecided(InitializationResult result) {
    return static_cast<std::int32_t>(result) < 2;
}

/// Why a start failed.
enum class FailureReason : std::int32_t {
    Unknown,
    Disabled,
    Timeout,
    ThirdParty,
    NoInternet,
    InvalidConfig,
    InEditor,
    NoService
};
constexpr auto NamesOf(FailureReason) {
    return Engine::SequentialNames<FailureReason>("Unknown", "Disabled", "Timeout", "ThirdParty", "NoInternet",
                                                  "InvalidConfig", "InEditor", "NoService");
}

/// How a start reports its result. It may be called on the main thread only.
using SetResult = Engine::Action<InitializationResult>;

/// What the start-up sequencer waits on.
class IAsyncInitialize {
public:
    virtual ~IAsyncInitialize() = default;

    /// Calls back at once when the result is decided already, otherwise once at the next decided result.
    virtual void WhenReady(Engine::Action<InitializationResult> callback) = 0;
};

/// What start-up telemetry reads of each component.
class IInitializeHandler : public IAsyncInitialize {
public:
    virtual const TarnwickGames::Utilities::Subject<InitializationResult>& State() const = 0;
    virtual Orrin::FailureReason FailureReason() const = 0;
    /// In seconds; 0 before the first start.
    virtual double InitializationDuration() const = 0;
    virtual void Initialize() = 0;
};

/// A module whose start waits for the player's answer to a question.
class IUserResponseHandler {
public:
    virtual ~IUserResponseHandler() = default;

    /// The seconds of the start spent waiting for the answer.
    virtual double UserResponseDuration() const = 0;
};

/// The init-state event: one-shot handlers on a component's reports, called in the order they were attached.
/// Attaching is safe on any thread; raising happens on the main thread.
class InitStateEvent {
public:
    /// Returns true once it has done its work, which detaches it.
    using Handler = std::function<bool(InitializationResult)>;

    void Attach(Handler handler) {
        const std::lock_guard lock(_mutex);
        _handlers.push_back(std::make_shared<Entry>(Entry{std::move(handler)}));
    }

    bool HasHandlers() const {
        const std::lock_guard lock(_mutex);
        return !_handlers.empty();
    }

    /// Handlers attached during the raise wait for the next one.
    void Raise(InitializationResult result) {
        std::vector<std::shared_ptr<Entry>> snapshot;
        {
            const std::lock_guard lock(_mutex);
            snapshot = _handlers;
        }
        for (const auto& entry : snapshot) {
            if (entry->detached || entry->running) {
                continue; // a handler that reports again inside its own call does not hear itself
            }
            entry->running = true;
            entry->detached = entry->handler(result);
            entry->running = false;
            if (entry->detached) {
                const std::lock_guard lock(_mutex);
                std::erase(_handlers, entry);
            }
        }
    }

private:
    struct Entry {
        Handler handler;
        bool detached = false;
        bool running = false;
    };

    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<Entry>> _handlers;
};

} // namespace TarnwickGames::Orrin
