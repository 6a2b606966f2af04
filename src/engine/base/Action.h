#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

/// Base of everything whose methods can be called back or that hosts routines. Both end with it.
class Receiver {
public:
    /// Expires with the receiver; may be tested on any thread.
    using Lifetime = std::weak_ptr<const void>;

    Receiver() = default;
    /// A copy is another receiver: callbacks stay with the original.
    Receiver(const Receiver&) {}
    Receiver& operator=(const Receiver&) { return *this; } // NOLINT(bugprone-unhandled-self-assignment)

    Lifetime GetLifetime() const { return _alive; }

protected:
    ~Receiver() = default;

private:
    std::shared_ptr<const void> _alive = std::make_shared<char>();
};

/// A callback that knows its receiver. Calling it does nothing when it is empty or its receiver is gone.
///
///     {this, &Door::OnOpened}     equal to every other action of that receiver and method
///     {this, [this] { ... }}      ends with the receiver; equal only to its own copies
///     [] { ... }                  has no receiver, so whatever it captures must outlive it
template <class... Args>
class Action {
public:
    Action() = default;
    Action(std::nullptr_t) {}

    template <class Function>
        requires(!std::same_as<Function, Action> && std::is_invocable_v<Function&, Args...>)
    Action(Function function) : _target(new Bound<Function>(std::move(function))) {}

    template <std::derived_from<Receiver> T, class Function>
    Action(T* receiver, Function function) {
        Target* target = nullptr;
        if constexpr (std::is_member_function_pointer_v<Function>) {
            target = new Bound<Method<Function>>({receiver, function});
        } else {
            target = new Bound<Function>(std::move(function));
        }
        target->receiver = receiver;
        target->lifetime = receiver->GetLifetime();
        _target.reset(target);
    }

    /// Whether a call would reach anything.
    explicit operator bool() const { return _target && (!_target->receiver || !_target->lifetime.expired()); }

    void operator()(Args... args) const {
        if (*this) {
            const auto target = _target; // the call may overwrite this action
            target->Call(std::forward<Args>(args)...);
        }
    }

    bool operator==(const Action& other) const {
        return _target == other._target || (*this && other && _target->SameFunction(*other._target));
    }

private:
    struct Target {
        virtual ~Target() = default;
        virtual void Call(Args... args) = 0;
        virtual bool SameFunction(const Target& other) const = 0;

        const Receiver* receiver = nullptr;
        Receiver::Lifetime lifetime;
    };

    template <class Pointer>
    struct Method;

    template <class Signature, class Class>
    struct Method<Signature Class::*> {
        void operator()(Args... args) const { (object->*method)(std::forward<Args>(args)...); }
        bool operator==(const Method&) const = default;

        std::conditional_t<std::is_invocable_v<Signature Class::*, const Class&, Args...>, const Class, Class>* object;
        Signature Class::* method;
    };

    template <class Function>
    struct Bound final : Target {
        explicit Bound(Function bound) : function(std::move(bound)) {}
        void Call(Args... args) override { function(std::forward<Args>(args)...); }

        bool SameFunction([[maybe_unused]] const Target& other) const override {
            if constexpr (std::is_pointer_v<Function> || requires { &Function::method; }) {
                const auto* twin = dynamic_cast<const Bound*>(&other);
                return twin && twin->function == function;
            } else {
                return false;
            }
        }

        Function function;
    };

    std::shared_ptr<Target> _target;
};

} // namespace Engine
