/*
 * Builds a private set of input actions from a loaded asset and connects receivers to them. The
 * constructor clones the asset and looks up its maps and actions once, so later access is a plain
 * pointer read. Adding a receiver subscribes one handler per action to that action's started,
 * performed and canceled events and records it; removal reads the record to unsubscribe the same
 * handlers. The player and UI halves share this logic through two templates but keep separate
 * receiver lists.
 */
#include "game/combat/GameInputActions.h"

#include "engine/assets/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Game::Utilities {
namespace {

constexpr std::string_view AssetPath = "Input/GameInputActions";
// The order is a contract with the UIActions accessors, which read _uiActions by fixed index:
// entry 4, "Click", is what Click() returns. Moving a name here without changing the header would
// make an accessor return another action.
constexpr std::array<std::string_view, 10> UIActionNames{"Navigate",
                                                         "Submit",
                                                         "Cancel",
                                                         "Point",
                                                         "Click",
                                                         "ScrollWheel",
                                                         "MiddleClick",
                                                         "RightClick",
                                                         "TrackedDevicePosition",
                                                         "TrackedDeviceOrientation"};

} // namespace

GameInputActions::GameInputActions() {
    const auto loaded = Engine::Resources::Load<Engine::InputActionAsset>(AssetPath);
    if (!loaded) {
        throw std::runtime_error(fmt::format("The input actions {} cannot be loaded", AssetPath));
    }
    // Subscriptions, masks and device choices made through this object go to its own clone, not to
    // the loaded asset. The raw pointers found below belong to the clone and hold only as long as
    // it lives.
    _asset = loaded->Clone();
    _player = _asset->FindActionMap("Player", true);
    _playerMove = _asset->FindAction("Player/Move", true);
    _playerAim = _asset->FindAction("Player/Aim", true);
    _playerShot = _asset->FindAction("Player/Shot", true);
    _playerLook = _asset->FindAction("Player/Look", true);
    _ui = _asset->FindActionMap("UI", true);
    for (std::size_t index = 0; index < UIActionNames.size(); ++index) {
        _uiActions[index] = _asset->FindAction(fmt::format("UI/{}", UIActionNames[index]), true);
    }
}

// Disables before letting go, because a shared pointer taken from Asset() can keep the clone alive
// beyond this call. The null check lets a second call pass without effect.
void GameInputActions::Dispose() {
    if (_asset) {
        _asset->Disable();
    }
    _asset.reset();
    _playerCallbackInterfaces.clear();
    _uiCallbackInterfaces.clear();
}

const Engine::InputControlScheme& GameInputActions::Scheme(int& index, std::string_view name) {
    // The index is one of the cached members, passed by reference, and -1 marks it as not looked
    // up yet. If "Touch" is found at 2, _touchSchemeIndex becomes 2 and later calls skip the
    // search. A failed search that leaves -1 is repeated on the next call and throws again.
    if (index == -1) {
        index = _asset->FindControlSchemeIndex(name);
    }
    if (index < 0) {
        throw std::invalid_argument(fmt::format("No control scheme \"{}\" in {}", name, AssetPath));
    }
    return _asset->ControlSchemes()[static_cast<std::size_t>(index)];
}

template <class Receiver>
void GameInputActions::Add(
    std::vector<Registration<Receiver>>& registered, Receiver* instance,
    const std::vector<std::pair<InputAction*, void (Receiver::*)(const CallbackContext&)>>& methods) {
    if (!instance || std::ranges::any_of(registered, [&](const auto& entry) { return entry.receiver == instance; })) {
        return;
    }
    Registration<Receiver>& registration = registered.emplace_back(Registration<Receiver>{instance, {}});
    // A side cast from the interface to an unrelated base, which works only because the interfaces
    // have virtual methods. It yields null for a receiver that is no Engine::Receiver, and the
    // handler is then built without a lifetime to watch.
    auto* lifetime = dynamic_cast<Engine::Receiver*>(instance);
    for (const auto& [action, method] : methods) {
        const auto call = [instance, method](const CallbackContext& context) { (instance->*method)(context); };
        Handler handler = lifetime ? Handler(lifetime, call) : Handler(call);
        // One handler serves all three phases, so the receiver has to read the phase from the
        // context. A player receiver ends up with 4 x 3 = 12 subscriptions, a UI receiver with 10
        // x 3 = 30.
        action->Started().Subscribe(handler);
        action->Performed().Subscribe(handler);
        action->Canceled().Subscribe(handler);
        registration.handlers.emplace_back(action, handler);
    }
}

template <class Receiver>
void GameInputActions::Remove(std::vector<Registration<Receiver>>& registered, Receiver* instance) {
    // Searches by address, so null or a receiver that was never added finds nothing and the call
    // does nothing.
    const auto found = std::ranges::find(registered, instance, &Registration<Receiver>::receiver);
    if (found == registered.end()) {
        return;
    }
    for (const auto& [action, handler] : found->handlers) {
        action->Started().Unsubscribe(handler);
        action->Performed().Unsubscribe(handler);
        action->Canceled().Unsubscribe(handler);
    }
    registered.erase(found);
}

void GameInputActions::PlayerActions::AddCallbacks(IPlayerActions* instance) const {
    Add<IPlayerActions>(_wrapper->_playerCallbackInterfaces, instance,
                        {{&Move(), &IPlayerActions::OnMove},
                         {&Aim(), &IPlayerActions::OnAim},
                         {&Shot(), &IPlayerActions::OnShot},
                         {&Look(), &IPlayerActions::OnLook}});
}

void GameInputActions::PlayerActions::RemoveCallbacks(IPlayerActions* instance) const {
    Remove(_wrapper->_playerCallbackInterfaces, instance);
}

void GameInputActions::PlayerActions::SetCallbacks(IPlayerActions* instance) const {
    // Each Remove erases the front entry, so the loop ends with an empty list. Passing null
    // therefore just clears all receivers, and a receiver already in the list is taken out and
    // added afresh.
    while (!_wrapper->_playerCallbackInterfaces.empty()) {
        Remove(_wrapper->_playerCallbackInterfaces, _wrapper->_playerCallbackInterfaces.front().receiver);
    }
    AddCallbacks(instance);
}

void GameInputActions::UIActions::AddCallbacks(IUIActions* instance) const {
    Add<IUIActions>(_wrapper->_uiCallbackInterfaces, instance,
                    {{&Navigate(), &IUIActions::OnNavigate},
                     {&Submit(), &IUIActions::OnSubmit},
                     {&Cancel(), &IUIActions::OnCancel},
                     {&Point(), &IUIActions::OnPoint},
                     {&Click(), &IUIActions::OnClick},
                     {&ScrollWheel(), &IUIActions::OnScrollWheel},
                     {&MiddleClick(), &IUIActions::OnMiddleClick},
                     {&RightClick(), &IUIActions::OnRightClick},
                     {&TrackedDevicePosition(), &IUIActions::OnTrackedDevicePosition},
                     {&TrackedDeviceOrientation(), &IUIActions::OnTrackedDeviceOrientation}});
}

void GameInputActions::UIActions::RemoveCallbacks(IUIActions* instance) const {
    Remove(_wrapper->_uiCallbackInterfaces, instance);
}

void GameInputActions::UIActions::SetCallbacks(IUIActions* instance) const {
    while (!_wrapper->_uiCallbackInterfaces.empty()) {
        Remove(_wrapper->_uiCallbackInterfaces, _wrapper->_uiCallbackInterfaces.front().receiver);
    }
    AddCallbacks(instance);
}

} // namespace Game::Utilities
