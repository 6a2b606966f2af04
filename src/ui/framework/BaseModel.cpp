/*
 * Keeps a model's keyed values and switches their callbacks on and off together. Each key has a
 * Subject for the live subscribers and a separate list of the stored callbacks. Bind subscribes
 * the whole list, and Unbind ends the subscriptions but keeps the list, so the same callbacks come
 * back with the next Bind. Subscribing needs a key that Set has already added.
 */
#include "ui/framework/BaseModel.h"

#include "engine/platform/Log.h"

#include <algorithm>

namespace TarnwickGames::PellamCore {

template <class T>
void BaseModel::ReactiveMember<T>::Subscribe(const typename Utilities::Subject<T>::SubscriptionCallback& callback,
                                             bool isBound) {
    if (!callback) {
        Engine::Log::Error("Callback cannot be null.");
        return;
    }
    if (isBound) {
        _member.Subscribe(callback);
    }
    _bindings.push_back(callback);
}

template <class T>
void BaseModel::ReactiveMember<T>::Unsubscribe(const typename Utilities::Subject<T>::SubscriptionCallback& callback,
                                               bool isBound) {
    if (!callback) {
        Engine::Log::Error("Callback cannot be null.");
        return;
    }
    if (isBound) {
        _member.Unsubscribe(callback);
    }
    if (const auto found = std::ranges::find(_bindings, callback); found != _bindings.end()) {
        _bindings.erase(found);
    }
}

template <class T>
void BaseModel::ReactiveMember<T>::Bind() {
    // The copy also leaves additions out of this pass: the model already counts as bound, so
    // Subscribe has made them live.
    for (const auto& callback : std::vector(_bindings)) { // a callback may subscribe more
        _member.Subscribe(callback);
    }
}

template <class T>
void BaseModel::ReactiveMember<T>::Unbind() {
    for (const auto& callback : _bindings) {
        _member.Unsubscribe(callback);
    }
}

// The member templates are defined in this source file, so the one type the model uses is
// instantiated here; another type would need a line of its own to link.
template class BaseModel::ReactiveMember<Boxed>;

const Boxed& BaseModel::Get(const std::string& key) const {
    const auto found = _cache.find(key);
    if (found == _cache.end()) {
        throw std::out_of_range("The given key '" + key + "' was not present in the model.");
    }
    return found->second.Value();
}

void BaseModel::Set(const std::string& key, Boxed value) {
    if (const auto found = _cache.find(key); found != _cache.end()) {
        found->second.SetValue(std::move(value));
        return;
    }
    // Both containers gain the key together, since Bind and Unbind look up each listed key with
    // at(), which throws for a missing one.
    _keys.push_back(key);
    _cache.try_emplace(key, std::move(value));
}

void BaseModel::Bind() {
    if (_isBound) {
        return;
    }
    _isBound = true;
    // A callback may Set a new key and so grow _keys during the loop; hence the copy.
    for (const std::string& key : std::vector(_keys)) {
        _cache.at(key).Bind();
    }
}

void BaseModel::Unbind() {
    if (!_isBound) {
        return;
    }
    _isBound = false;
    for (const std::string& key : std::vector(_keys)) {
        _cache.at(key).Unbind();
    }
}

void BaseModel::Subscribe(const std::string& key, const Callback& callback) {
    const auto found = _cache.find(key);
    if (found == _cache.end()) {
        Engine::Log::Error("Cannot subscribe, " + key + " does not exist.");
        return;
    }
    found->second.Subscribe(callback, _isBound);
}

void BaseModel::Unsubscribe(const std::string& key, const Callback& callback) {
    const auto found = _cache.find(key);
    if (found == _cache.end()) {
        Engine::Log::Error("Cannot unsubscribe, " + key + " does not exist.");
        return;
    }
    found->second.Unsubscribe(callback, _isBound);
}

} // namespace TarnwickGames::PellamCore
