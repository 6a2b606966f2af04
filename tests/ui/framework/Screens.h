#pragma once

#include "engine/animation/Tween.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/RuntimeTest.h"
#include "ui/framework/AnimatedView.h"
#include "ui/framework/Controller.h"
#include "ui/framework/LerpView.h"
#include "ui/framework/Pellam.h"
#include "ui/framework/StandaloneViews.h"
#include "ui/framework/TweenView.h"

// Small screens of each kind, written as the game writes its own, that note what happens to them.
namespace Tests {

using namespace TarnwickGames::PellamCore;
using TarnwickGames::PellamTween::TweenView;

/// What the screens of a test did, in order.
inline Strings& Notes() {
    return PerRun<Strings>();
}

struct CounterModel : BaseModel {
protected:
    void Initialize() override {
        Set("Value", 0);
        Set("Title", "LEVEL");
    }
};

/// Notes its transitions and the values it hears.
template <class Base>
struct NotingView : Base {
    void Initialize() override { Notes().push_back("view initialize"); }
    void AddHandlers() override {
        Notes().push_back("view handlers on");
        if constexpr (requires { this->Model(); }) {
            if (this->Model()) {
                this->Model()->Subscribe("Value", {this, &NotingView::OnValue});
            }
        }
    }
    void RemoveHandlers() override {
        Notes().push_back("view handlers off");
        if constexpr (requires { this->Model(); }) {
            if (this->Model()) {
                this->Model()->Unsubscribe("Value", {this, &NotingView::OnValue});
            }
        }
    }
    void OnValue(bool init, const Boxed& value) {
        Notes().push_back(std::string(init ? "init " : "value ") + value.ToString());
        if (Text* text = label.Get()) {
            text->SetText("LEVEL " + value.ToString());
        }
    }
    void Describe(Fields& fields) override {
        Base::Describe(fields);
        fields.Add("label", label);
    }

    Handle<Text> label;
};

/// A screen with a model and a button that counts up.
struct CounterView final : NotingView<EmptyView<CounterModel>> {};

/// Scales its content root in and out over 0.25 s of real time.
struct PopView final : NotingView<TweenView<CounterModel>> {
    void TweenReset() override { ContentRoot()->SetLocalScale(Vec3(0)); }
    Tween TweenOpen() override {
        return Tweens::Scale(*ContentRoot(), 1, 0.25f).SetTimeBase(TimeBase::Real).SetEase(Ease::Linear);
    }
    Tween TweenClose() override {
        return Tweens::Scale(*ContentRoot(), 0, 0.25f).SetTimeBase(TimeBase::Real).SetEase(Ease::Linear);
    }
};

/// Notes its commands and hands the view's notices on, as the game's screens do.
template <class TView, class TModel = void>
struct NotingController : Controller<TView, TModel> {
    void Open() override {
        Notes().push_back("controller open");
        if (!this->Owner().ActiveSelf()) {
            this->Owner().SetActive(true);
        }
        this->View().SetBgLock(true);
        Controller<TView, TModel>::Open();
    }
    void AddHandlers() override {
        Notes().push_back("controller handlers");
        this->View().OnOpenBegin().Subscribe([] { Notes().push_back("open begin"); });
        this->View().OnOpenEnd().Subscribe([] { Notes().push_back("open end"); });
        this->View().OnCloseBegin().Subscribe([] { Notes().push_back("close begin"); });
        this->View().OnCloseEnd().Subscribe({this, &NotingController::OnClosed});
        if (Button* play = button.Get()) {
            play->OnClick().Subscribe({this, &NotingController::Clicked});
        }
    }
    void RemoveHandlers() override { Notes().push_back("controller destroyed"); }
    void OnClosed() {
        Notes().push_back("close end");
        this->View().SetBgLock(false);
    }
    void Clicked() {
        ++clicks;
        if constexpr (!std::is_void_v<TModel>) {
            this->Model()->Set("Value", clicks);
        }
    }
    void Describe(Fields& fields) override {
        Controller<TView, TModel>::Describe(fields);
        fields.Add("button", button);
    }

    Handle<Button> button;
    int clicks = 0;
};

struct CounterController final : NotingController<CounterView, CounterModel> {};
struct PopController final : NotingController<PopView, CounterModel> {};
struct PlainView final : NotingView<EmptyView<>> {};
struct PlainController final : NotingController<PlainView> {};

/// The counter screen: a full-screen blocker behind, a green button with a label in the content, and an input
/// blocker in front. The content is 1080 by 1920 units, so at that screen size a unit is a pixel.
constexpr auto CounterTemplate = R"({
    "name": "Counter", "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "CounterController": {"view": ".", "button": "Play"},
    "CounterView": {"ContentRoot": "Root", "backgroundBlocker": "BgOverlay", "foregroundBlocker": "LockOverlay",
                    "label": "Label"},
    "children": [
        {"name": "BgOverlay", "active": false, "Image": {"color": [0, 0, 0, 0.00390625]}},
        {"name": "Root", "active": false, "children": [
            {"name": "Panel", "Image": {"color": "#203040"}},
            {"name": "Play", "RectTransform": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                               "anchoredPosition": [0, 400], "sizeDelta": [600, 200]},
             "Image": {"color": "#30A050"}, "Button": {"transition": "None"},
             "children": [{"name": "Label", "Text": {"text": "", "fontSize": 72, "alignment": "MiddleCenter",
                                                     "raycastTarget": false}}]}]},
        {"name": "LockOverlay", "active": false, "Image": {"color": [0, 0, 0, 0.00390625]}}
    ]
})";

/// A run with a canvas tagged as the root of the screens, at its reference size.
struct ScreenTest : RuntimeTest {
    ScreenTest() {
        AddTypes<CounterController, CounterView, PopController, PopView, PlainController, PlainView>();
        SetAsset("Pellam/CounterController.json", CounterTemplate);
    }

    void StartWithCanvas() {
        Start();
        Screen::Instance().size = {1080, 1920};
        uiRoot = &SceneObject::Create("UI");
        uiRoot->AddComponent<Canvas>();
        uiRoot->SetTag(Pellam::UIRootTag);
    }

    SceneObject* uiRoot = nullptr;
};

} // namespace Tests
