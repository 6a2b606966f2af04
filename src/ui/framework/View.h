#pragma once

#include "engine/base/Event.h"
#include "engine/scene/SceneObject.h"
#include "ui/framework/BaseModel.h"

namespace TarnwickGames::PellamCore {

/// Thrown by an operation that this kind of object cannot do, or for authoring that cannot work.
class NotSupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A view without a model is `View<>`; every kind of view has that twin beside the one with a model.
template <class TModel = void>
class View;

/// Shows a screen: opens, closes and resets its content, tells listeners when a transition begins and ends, and
/// switches its handlers, and its model's bindings, on while it is open. Main thread only.
///
/// `Open` first resets the view when `resetBeforeOpenCall` is set (the default), and is otherwise ignored while an
/// opening runs. `Close` is ignored while a closing runs and ends any opening, which then completes nothing.
/// While `keepBindingsOnWhenClosed` is set, nothing switches the bindings.
template <>
class View<void> : public Engine::Component {
public:
    using OnOpenBeginEvent = Engine::Action<>;
    using OnOpenEndEvent = Engine::Action<>;
    using OnCloseBeginEvent = Engine::Action<>;
    using OnCloseEndEvent = Engine::Action<>;

    void Describe(Engine::Fields& fields) override;

    bool IsBound() const { return _isBound; }
    /// Ignored when `keepBindingsOnWhenClosed` is set or nothing changes; otherwise runs OnBindingUpdate.
    void SetIsBound(bool bound);
    bool ResetBeforeOpenCall() const { return _resetBeforeOpenCall; }
    void SetResetBeforeOpenCall(bool reset) { _resetBeforeOpenCall = reset; }
    bool KeepBindingsOnWhenClosed() const { return _keepBindingsOnWhenClosed; }
    void SetKeepBindingsOnWhenClosed(bool keep) { _keepBindingsOnWhenClosed = keep; }

    Engine::Event<>& OnOpenBegin() { return _onOpenBegin; }
    Engine::Event<>& OnOpenEnd() { return _onOpenEnd; }
    Engine::Event<>& OnCloseBegin() { return _onCloseBegin; }
    Engine::Event<>& OnCloseEnd() { return _onCloseEnd; }

    bool IsOpening() const { return _isOpening; }
    bool IsClosing() const { return _isClosing; }
    /// Stays true while a closing runs, until it completes.
    bool IsOpen() const { return _isOpen; }

    /// Called by the controller's Initialize.
    virtual void Initialize() {}
    /// Back to the closed look at once, unbound.
    virtual void ResetView();
    virtual void Open();
    virtual void Close();

protected:
    virtual void InitiateOpen() = 0;
    virtual void InitiateClose() = 0;
    /// Puts the content into its closed look at once.
    virtual void InitiateReset() = 0;
    /// Subscribes the view to its model's keys and its widgets.
    virtual void AddHandlers() = 0;
    virtual void RemoveHandlers() = 0;
    virtual void OnOpenCommandGiven() {}
    virtual void OnCloseCommandGiven() {}
    virtual void OnResetCommandGiven() {}
    /// Adds the handlers when bound and removes them when not.
    virtual void OnBindingUpdate();

    void SetIsOpening(bool opening) { _isOpening = opening; }
    void SetIsClosing(bool closing) { _isClosing = closing; }
    void SetIsOpen(bool open) { _isOpen = open; }

private:
    bool _isBound = false;
    bool _resetBeforeOpenCall = true;
    bool _keepBindingsOnWhenClosed = false;
    bool _isOpening = false;
    bool _isClosing = false;
    bool _isOpen = false;
    Engine::Event<> _onOpenBegin;
    Engine::Event<> _onOpenEnd;
    Engine::Event<> _onCloseBegin;
    Engine::Event<> _onCloseEnd;
};

/// A view whose model's bindings follow its own: the handlers are added while the model is unbound, so binding it
/// then hands each of them the current value.
template <class TModel>
class View : public View<void> {
public:
    const std::shared_ptr<TModel>& Model() const { return _model; }
    void SetModel(std::shared_ptr<TModel> model) { _model = std::move(model); }

protected:
    void OnBindingUpdate() override {
        View<void>::OnBindingUpdate();
        if (_model) {
            IsBound() ? _model->Bind() : _model->Unbind();
        }
    }

private:
    std::shared_ptr<TModel> _model;
};

/// The content root and the two full-screen blockers that every kind of view shares, whatever its model.
class ViewParts {
public:
    void Describe(Engine::Fields& fields);

    /// The creation hook: finds the blockers' own views, and keeps each blocker that has one active for good, its
    /// image no longer catching touches, so that its view alone shows and hides what blocks.
    void Prepare();

    /// With a blocker that has its own view, opens or closes that view; otherwise (de)activates the blocker.
    void SetBgLock(bool on) const { SetLock(backgroundBlocker.Get(), bgBlockerView.Get(), on); }
    void SetInputLock(bool on) const { SetLock(foregroundBlocker.Get(), fgBlockerView.Get(), on); }
    /// Nothing without a content root.
    void SetContentEnabled(bool enabled) const;

    // Authoring steps. They make what is missing below `view`, the view's own object.
    void ValidateContentRoot(Engine::SceneObject& view);
    void CreateBgLock(Engine::SceneObject& view);
    void CreateInputLock(Engine::SceneObject& view);
    void ValidateBackgroundLock(Engine::SceneObject& view);
    void ValidateForegroundLock(Engine::SceneObject& view);

    Engine::Handle<Engine::SceneObject> contentRoot;
    Engine::Handle<Engine::SceneObject> backgroundBlocker;
    Engine::Handle<Engine::SceneObject> foregroundBlocker;
    Engine::Handle<View<>> bgBlockerView;
    Engine::Handle<View<>> fgBlockerView;

private:
    static void SetLock(Engine::SceneObject* blocker, View<>* blockerView, bool on);
    void CreateLock(Engine::SceneObject& view, bool background);
    void ValidateLock(Engine::SceneObject& view, bool background);
};

/// Adds the content root, the blockers and the completion of transitions.
template <class TModel = void>
class BaseView : public View<TModel> {
public:
    void Describe(Engine::Fields& fields) override {
        View<TModel>::Describe(fields);
        _parts.Describe(fields);
    }

    /// What is shown and hidden; null when unset.
    Engine::SceneObject* ContentRoot() const { return _parts.contentRoot.Get(); }
    void SetContentRoot(Engine::SceneObject* root) { _parts.contentRoot = root; }
    Engine::SceneObject* BackgroundBlocker() const { return _parts.backgroundBlocker.Get(); }
    void SetBackgroundBlocker(Engine::SceneObject* blocker) { _parts.backgroundBlocker = blocker; }
    Engine::SceneObject* ForegroundBlocker() const { return _parts.foregroundBlocker.Get(); }
    void SetForegroundBlocker(Engine::SceneObject* blocker) { _parts.foregroundBlocker = blocker; }

    /// The blocker behind the content: nothing without one.
    void SetBgLock(bool on) const { _parts.SetBgLock(on); }
    /// The blocker in front of the content, which stops touches during a transition.
    void SetInputLock(bool on) const { _parts.SetInputLock(on); }
    void SetContentEnabled(bool enabled) const { _parts.SetContentEnabled(enabled); }

    // Authoring steps, for the checks of templates.
    void ValidateContentRoot() { _parts.ValidateContentRoot(this->Owner()); }
    void CreateBgLock() { _parts.CreateBgLock(this->Owner()); }
    void CreateInputLock() { _parts.CreateInputLock(this->Owner()); }
    void ValidateBackgroundLock() { _parts.ValidateBackgroundLock(this->Owner()); }
    void ValidateForegroundLock() { _parts.ValidateForegroundLock(this->Owner()); }
    /// The validation of the view's kind.
    virtual void OnValidate() { ValidateContentRoot(); }

protected:
    void OnCreate() override { _parts.Prepare(); }

    /// Ends an opening: nothing unless one runs.
    void OnOpenComplete() {
        if (this->IsOpening()) {
            this->SetIsOpening(false);
            this->SetIsOpen(true);
            this->OnOpenEnd().Raise();
        }
    }
    void OnCloseComplete() {
        if (this->IsClosing()) {
            this->SetIsClosing(false);
            this->SetIsOpen(false);
            this->OnCloseEnd().Raise();
        }
    }
    /// The content root, which the views that show it at once cannot do without.
    Engine::SceneObject& RequireContentRoot() const { return *_parts.contentRoot; }

private:
    ViewParts _parts;
};

/// Opens and closes at once: all four notices are raised within the command.
template <class TModel = void>
class EmptyView : public BaseView<TModel> {
protected:
    void InitiateOpen() override {
        this->OnOpenBegin().Raise();
        this->RequireContentRoot().SetActive(true);
        this->OnOpenComplete();
    }
    void InitiateClose() override {
        this->OnCloseBegin().Raise();
        this->RequireContentRoot().SetActive(false);
        this->OnCloseComplete();
    }
    void InitiateReset() override { this->RequireContentRoot().SetActive(false); }
};

} // namespace TarnwickGames::PellamCore
