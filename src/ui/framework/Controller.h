#pragma once

#include "engine/assets/Fields.h"
#include "ui/framework/View.h"

namespace TarnwickGames::PellamCore {

/// The three layers of controllers: `Controller<>`, the base that the manager's registry holds;
/// `Controller<TView>`, with a view; `Controller<TView, TModel>`, which also makes its model.
template <class TView = void, class TModel = void>
class Controller;

/// The component at the root of a screen's template. It takes the commands open, close and reset, and wires the
/// view's events and the screen's widgets to the game. Its creation hook runs Initialize and then AddHandlers;
/// its destruction hook runs RemoveHandlers.
template <>
class Controller<void, void> : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

    /// When set, closing also unmounts the controller, which destroys the screen.
    bool SetToUnmountOnClose() const { return _setToUnmountOnClose; }
    void SetSetToUnmountOnClose(bool unmount) { _setToUnmountOnClose = unmount; }

    virtual void Initialize() = 0;
    /// Subscribes the controller to its view's events and widgets.
    virtual void AddHandlers() = 0;
    virtual void RemoveHandlers() {}
    /// Deactivates the controller's own object.
    virtual void ResetController();
    /// Activates the controller's own object.
    virtual void Open();
    /// Deactivates the controller's own object, then unmounts it when set to.
    virtual void Close();

protected:
    void OnCreate() override;
    void OnDestroy() override;

    /// Removes the controller from the manager and destroys its screen.
    void UnmountSelf();

private:
    bool _setToUnmountOnClose = false;
};

/// A controller with a view. It neither activates nor deactivates its own object: a screen's Open does that first.
template <class TView>
class Controller<TView, void> : public Controller<void, void> {
public:
    void Describe(Engine::Fields& fields) override {
        Controller<void, void>::Describe(fields);
        fields.Add("view", _view);
    }

    /// Set in the template; the commands assume it.
    TView& View() const { return *_view; }
    void SetView(TView* view) { _view = view; }

    void Initialize() override { View().Initialize(); }
    void ResetController() override { View().ResetView(); }
    void Open() override { View().Open(); }
    /// With SetToUnmountOnClose, a view that is not open is not closed: the screen is unmounted at once. An open
    /// one is unmounted when its closing ends.
    void Close() override {
        if (!SetToUnmountOnClose()) {
            View().Close();
        } else if (!View().IsOpen()) {
            UnmountSelf();
        } else {
            View().OnCloseEnd().Subscribe({this, &Controller::UnmountSelf});
            View().Close();
        }
    }

private:
    Engine::Handle<TView> _view;
};

/// A controller that makes its model, once, at the first of Initialize, ResetController, Open, Close or a read of
/// Model, and hands it to its view. In practice the creation hook's Initialize makes it, before AddHandlers runs.
template <class TView, class TModel>
class Controller : public Controller<TView, void> {
public:
    /// Makes the model first if need be.
    const std::shared_ptr<TModel>& Model() {
        EnsureModel();
        return _model;
    }
    /// Stores the reference only: the model is not marked as made, nor handed to the view.
    void SetModel(std::shared_ptr<TModel> model) { _model = std::move(model); }
    /// Makes a new model and hands it to the view.
    void SetModel() {
        _model = BaseModel::Create<TModel>();
        this->View().SetModel(_model);
        _isModelSet = true;
    }

    void Initialize() override {
        EnsureModel();
        Controller<TView, void>::Initialize();
    }
    void ResetController() override {
        EnsureModel();
        Controller<TView, void>::ResetController();
    }
    void Open() override {
        EnsureModel();
        Controller<TView, void>::Open();
    }
    void Close() override {
        EnsureModel();
        Controller<TView, void>::Close();
    }

private:
    void EnsureModel() {
        if (!_isModelSet) {
            SetModel();
        }
    }

    bool _isModelSet = false;
    std::shared_ptr<TModel> _model;
};

} // namespace TarnwickGames::PellamCore
