/*
 * Gives typed access to the game's input actions and lets objects receive their events through two
 * interfaces. GameInputActions owns the action asset, the lookups and the receiver lists, while
 * PlayerActions and UIActions are light views that hold just a pointer back to it. A caller takes
 * a view from Player() or UI(), registers a receiver there and enables that map, or enables the
 * whole asset at once. The views and the action references they return depend on the owner and
 * must not be used after it is disposed or destroyed.
 */
#pragma once

#include "engine/input/InputActions.h"

#include <memory>

namespace Game::Utilities {

using CallbackContext = Engine::InputAction::CallbackContext;

/// Receives every event of the "Player" map's actions.
class IPlayerActions {
public:
    // Called for the started, performed and canceled phases alike, as are the other methods here.
    // An implementation that should act once per press has to check the phase in the context.
    virtual void OnMove(const CallbackContext& context) = 0;
    virtual void OnAim(const CallbackContext& context) = 0;
    virtual void OnShot(const CallbackContext& context) = 0;
    virtual void OnLook(const CallbackContext& context) = 0;

protected:
    // Protected and not virtual: a receiver cannot be deleted through this interface, and the
    // lists in GameInputActions hold receivers without owning them.
    ~IPlayerActions() = default;
};

/// Receives every event of the "UI" map's actions.
class IUIActions {
public:
    virtual void OnNavigate(const CallbackContext& context) = 0;
    virtual void OnSubmit(const CallbackContext& context) = 0;
    virtual void OnCancel(const CallbackContext& context) = 0;
    virtual void OnPoint(const CallbackContext& context) = 0;
    virtual void OnClick(const CallbackContext& context) = 0;
    virtual void OnScrollWheel(const CallbackContext& context) = 0;
    virtual void OnMiddleClick(const CallbackContext& context) = 0;
    virtual void OnRightClick(const CallbackContext& context) = 0;
    virtual void OnTrackedDevicePosition(const CallbackContext& context) = 0;
    virtual void OnTrackedDeviceOrientation(const CallbackContext& context) = 0;

protected:
    ~IUIActions() = default;
};

/// The game's controls: a fresh copy of the action asset "Input/GameInputActions" with its maps "Player" and "UI".
/// Building one throws when the asset, or one of its maps or actions, is missing.
class GameInputActions {
public:
    using InputAction = Engine::InputAction;
    using InputActionMap = Engine::InputActionMap;

    /// The "Player" map and its actions. It holds only the set it belongs to.
    class PlayerActions {
    public:
        // Keeps the address of the wrapper, so a view must not outlive it. Copies of a view are
        // cheap and all act on the same receiver list.
        explicit PlayerActions(GameInputActions& wrapper) : _wrapper(&wrapper) {}

        InputAction& Move() const { return *_wrapper->_playerMove; }
        InputAction& Aim() const { return *_wrapper->_playerAim; }
        InputAction& Shot() const { return *_wrapper->_playerShot; }
        InputAction& Look() const { return *_wrapper->_playerLook; }
        InputActionMap& Get() const { return *_wrapper->_player; }
        operator InputActionMap&() const { return Get(); } // NOLINT(google-explicit-constructor)
        // Switches this map alone; GameInputActions::Enable acts on the whole asset, UI map
        // included.
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool Enabled() const { return Get().Enabled(); }

        /// Ignores null and a receiver already added. A receiver that is an Engine::Receiver is dropped when it dies;
        /// any other must be removed before it does.
        void AddCallbacks(IPlayerActions* instance) const;
        // Matches by address and does nothing for a receiver that is not in the list.
        void RemoveCallbacks(IPlayerActions* instance) const;
        /// Removes every receiver, then adds this one.
        void SetCallbacks(IPlayerActions* instance) const;

    private:
        GameInputActions* _wrapper;
    };

    /// The "UI" map and its actions, like PlayerActions.
    class UIActions {
    public:
        explicit UIActions(GameInputActions& wrapper) : _wrapper(&wrapper) {}

        // The fixed indices here and below follow the order of UIActionNames in the source file. A
        // new action needs a name there, an accessor here, a larger _uiActions array, a method in
        // IUIActions and an entry in AddCallbacks.
        InputAction& Navigate() const { return *_wrapper->_uiActions[0]; }
        InputAction& Submit() const { return *_wrapper->_uiActions[1]; }
        InputAction& Cancel() const { return *_wrapper->_uiActions[2]; }
        InputAction& Point() const { return *_wrapper->_uiActions[3]; }
        InputAction& Click() const { return *_wrapper->_uiActions[4]; }
        InputAction& ScrollWheel() const { return *_wrapper->_uiActions[5]; }
        InputAction& MiddleClick() const { return *_wrapper->_uiActions[6]; }
        InputAction& RightClick() const { return *_wrapper->_uiActions[7]; }
        InputAction& TrackedDevicePosition() const { return *_wrapper->_uiActions[8]; }
        InputAction& TrackedDeviceOrientation() const { return *_wrapper->_uiActions[9]; }
        InputActionMap& Get() const { return *_wrapper->_ui; }
        operator InputActionMap&() const { return Get(); } // NOLINT(google-explicit-constructor)
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool Enabled() const { return Get().Enabled(); }

        // Keeps the same rules as the player version but uses a list of its own, so an object that
        // implements both interfaces has to be added to, and removed from, each map separately.
        void AddCallbacks(IUIActions* instance) const;
        void RemoveCallbacks(IUIActions* instance) const;
        void SetCallbacks(IUIActions* instance) const;

    private:
        GameInputActions* _wrapper;
    };

    GameInputActions();
    // Views point at this object and the cached action pointers belong to its clone, so a copy
    // would share both the asset and its subscriptions. Deleting the copy operations also leaves
    // the class without a move.
    GameInputActions(const GameInputActions&) = delete;
    GameInputActions& operator=(const GameInputActions&) = delete;

    // Hands out shared ownership: a caller that keeps a copy of the pointer holds the clone alive
    // even after Dispose.
    const std::shared_ptr<Engine::InputActionAsset>& Asset() const { return _asset; }
    const std::optional<Engine::InputBinding>& BindingMask() const { return _asset->BindingMask(); }
    void SetBindingMask(std::optional<Engine::InputBinding> mask) { _asset->SetBindingMask(std::move(mask)); }
    const std::optional<std::vector<const Engine::InputDevice*>>& Devices() const { return _asset->Devices(); }
    void SetDevices(std::optional<std::vector<const Engine::InputDevice*>> devices) {
        _asset->SetDevices(std::move(devices));
    }
    const std::vector<Engine::InputControlScheme>& ControlSchemes() const { return _asset->ControlSchemes(); }
    bool Contains(const InputAction& action) const { return _asset->Contains(action); }
    /// Every action of both maps.
    std::vector<InputAction*> Actions() const { return _asset->Actions(); }
    void Enable() { _asset->Enable(); }
    void Disable() { _asset->Disable(); }
    std::vector<Engine::InputBinding> Bindings() const { return _asset->Bindings(); }
    // The name may carry its map, as in "Player/Move", the form the constructor uses. Unlike
    // there, a throw on failure has to be asked for.
    InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
        return _asset->FindAction(actionNameOrId, throwIfNotFound);
    }
    int FindBinding(const Engine::InputBinding& bindingMask, InputAction*& action) const {
        return _asset->FindBinding(bindingMask, action);
    }
    /// Disables and lets go of the asset. Nothing else may be used afterwards.
    void Dispose();

    PlayerActions Player() { return PlayerActions(*this); }
    UIActions UI() { return UIActions(*this); }

    // The scheme getters are not const because the first call stores the found index. Each throws
    // std::invalid_argument when the asset has no scheme of that name, and the returned reference
    // points into the asset.
    const Engine::InputControlScheme& KeyboardMouseScheme() {
        return Scheme(_keyboardMouseSchemeIndex, "Keyboard&Mouse");
    }
    const Engine::InputControlScheme& GamepadScheme() { return Scheme(_gamepadSchemeIndex, "Gamepad"); }
    const Engine::InputControlScheme& TouchScheme() { return Scheme(_touchSchemeIndex, "Touch"); }
    const Engine::InputControlScheme& JoystickScheme() { return Scheme(_joystickSchemeIndex, "Joystick"); }
    const Engine::InputControlScheme& XRScheme() { return Scheme(_xrSchemeIndex, "XR"); }

private:
    using Handler = Engine::Action<const CallbackContext&>;

    /// The handlers that one receiver added, with the action each went to.
    template <class Receiver>
    struct Registration {
        Receiver* receiver;
        // Remove needs these very handlers to unsubscribe, so they are kept with the action each
        // one belongs to. There is one entry per action, although each handler is subscribed to
        // three events.
        std::vector<std::pair<InputAction*, Handler>> handlers;
    };

    // Add and Remove are defined in the source file, so their instantiations exist only for uses
    // there; a call from another translation unit would not link.
    template <class Receiver>
    static void Add(std::vector<Registration<Receiver>>& registered, Receiver* instance,
                    const std::vector<std::pair<InputAction*, void (Receiver::*)(const CallbackContext&)>>& methods);
    template <class Receiver>
    static void Remove(std::vector<Registration<Receiver>>& registered, Receiver* instance);

    const Engine::InputControlScheme& Scheme(int& index, std::string_view name);

    // Owns the actions that the raw pointers below refer to. They are set once in the constructor
    // and are not cleared by Dispose.
    std::shared_ptr<Engine::InputActionAsset> _asset;
    InputActionMap* _player = nullptr;
    InputAction* _playerMove = nullptr;
    InputAction* _playerAim = nullptr;
    InputAction* _playerShot = nullptr;
    InputAction* _playerLook = nullptr;
    InputActionMap* _ui = nullptr;
    std::array<InputAction*, 10> _uiActions{};
    // At most one entry per receiver, which Add ensures by checking the address first.
    std::vector<Registration<IPlayerActions>> _playerCallbackInterfaces;
    std::vector<Registration<IUIActions>> _uiCallbackInterfaces;
    // -1 stands for not looked up yet; Scheme replaces it with the position in the asset's list of
    // schemes.
    int _keyboardMouseSchemeIndex = -1;
    int _gamepadSchemeIndex = -1;
    int _touchSchemeIndex = -1;
    int _joystickSchemeIndex = -1;
    int _xrSchemeIndex = -1;
};

} // namespace Game::Utilities
