#pragma once

#include "core/events/Subject.h"
#include "engine/base/Names.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace TarnwickGames::PellamCore {

/// Thrown when a boxed value is read as a type it does not hold.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A value of any type, as a model holds it. Two boxes are equal when they hold equal values of one type; values of
/// a type without == are equal only to copies of their own box. Text literals are held as std::string.
class Boxed {
public:
    /// Holds nothing.
    Boxed() = default;

    template <class T>
        requires(!std::same_as<std::decay_t<T>, Boxed>)
    Boxed(T value) // NOLINT(google-explicit-constructor): a model is set with plain values
        : _holder(MakeHolder(std::move(value))) {}

    bool HasValue() const { return _holder != nullptr; }

    template <class T>
    bool Is() const {
        return _holder && _holder->Type() == typeid(T);
    }

    /// Throws InvalidCastError when the box holds no T.
    template <class T>
    const T& As() const {
        if (!Is<T>()) {
            throw InvalidCastError(
                fmt::format("Unable to cast a value of type {} to type {}.", TypeText(), Engine::TypeName<T>()));
        }
        return static_cast<const Holder<T>&>(*_holder).value;
    }

    /// The value written out as text where its type can be, such as "12" or "LEVEL"; empty when it holds nothing.
    std::string ToString() const { return _holder ? _holder->Text() : std::string(); }

    bool operator==(const Boxed& other) const {
        return _holder == other._holder || (_holder && other._holder && _holder->Equals(*other._holder));
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual const std::type_info& Type() const = 0;
        virtual bool Equals(const HolderBase& other) const = 0;
        virtual std::string Text() const = 0;
    };

    template <class T>
    struct Holder final : HolderBase {
        explicit Holder(T held) : value(std::move(held)) {}

        const std::type_info& Type() const override { return typeid(T); }
        bool Equals(const HolderBase& other) const override {
            if constexpr (std::equality_comparable<T>) {
                return other.Type() == typeid(T) && static_cast<const Holder&>(other).value == value;
            } else {
                return false;
            }
        }
        std::string Text() const override {
            if constexpr (fmt::is_formattable<T>::value) {
                return fmt::format("{}", value);
            } else if constexpr (Engine::NamedEnum<T>) {
                return std::string(Engine::NameOf(value));
            } else {
                return std::string(Engine::TypeName<T>());
            }
        }

        T value;
    };

    template <class T>
    static std::shared_ptr<const HolderBase> MakeHolder(T value) {
        if constexpr (std::is_convertible_v<T, std::string_view> && !std::same_as<T, std::string>) {
            return std::make_shared<Holder<std::string>>(std::string(std::string_view(value)));
        } else {
            return std::make_shared<Holder<T>>(std::move(value));
        }
    }

    std::string TypeText() const { return _holder ? _holder->Type().name() : "null"; }

    std::shared_ptr<const HolderBase> _holder;
};

/// The data that one screen shows, as named reactive values. A view's callbacks on a key are stored at once but
/// hear of the key only while the model is bound; binding calls each with `init` true and the current value.
/// Main thread only.
class BaseModel {
public:
    /// Receives `init` and the key's value.
    using Callback = Utilities::Subject<Boxed>::SubscriptionCallback;

    /// One key: its value and the callbacks stored on it, live while the model is bound.
    template <class T>
    class ReactiveMember {
    public:
        explicit ReactiveMember(T newValue) : _member(std::move(newValue)) {}

        const T& Value() const { return _member.Value(); }
        /// Calls the live subscribers only when the value changes.
        void SetValue(T value) { _member.SetValue(std::move(value)); }

        void Subscribe(const typename Utilities::Subject<T>::SubscriptionCallback& callback, bool isBound);
        /// Removes one stored occurrence of the callback.
        void Unsubscribe(const typename Utilities::Subject<T>::SubscriptionCallback& callback, bool isBound);
        void Bind();
        void Unbind();

    private:
        Utilities::Subject<T> _member;
        std::vector<typename Utilities::Subject<T>::SubscriptionCallback> _bindings;
    };

    virtual ~BaseModel() = default;

    /// A new model whose Initialize has run: the way every model is made.
    template <std::derived_from<BaseModel> TModel>
    static std::shared_ptr<TModel> Create() {
        auto model = std::make_shared<TModel>();
        static_cast<BaseModel&>(*model).Initialize(); // the subclass's override may be protected
        return model;
    }

    /// Throws std::out_of_range for a key that was never set.
    const Boxed& Get(const std::string& key) const;
    /// Throws std::out_of_range for a key that was never set and InvalidCastError for a value of another type.
    template <class T>
    const T& Get(const std::string& key) const {
        return Get(key).As<T>();
    }
    /// A new key is added silently; an existing one notifies its live callbacks when the value changes.
    void Set(const std::string& key, Boxed value);

    bool IsBound() const { return _isBound; }
    void Bind();
    void Unbind();

    /// Logs an error and stores nothing for a key that was never set.
    void Subscribe(const std::string& key, const Callback& callback);
    void Unsubscribe(const std::string& key, const Callback& callback);

protected:
    /// Seeds every key that the screen's view will ask for. Runs once, as Create makes the model.
    virtual void Initialize() {}

private:
    bool _isBound = false;
    std::vector<std::string> _keys; // in the order they were added, so that binding follows it
    std::unordered_map<std::string, ReactiveMember<Boxed>> _cache;
};

} // namespace TarnwickGames::PellamCore
