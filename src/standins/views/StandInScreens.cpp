#include "standins/views/StandInScreens.h"

#include "engine/assets/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "standins/consent/ConsentPlatformStandIn.h"
#include "standins/purchasing/StorePurchasingStandIn.h"
#include "standins/review/InAppReviewStandIn.h"

#include <fmt/format.h>

#include <functional>
#include <map>

namespace StandIns {
namespace {

using namespace Engine;

constexpr Color Dim{0.04F, 0.07F, 0.13F, 0.62F};
constexpr Color Card{0.97F, 0.98F, 1.0F, 1};
constexpr Color Ink{0.11F, 0.16F, 0.29F, 1};
constexpr Color Muted{0.42F, 0.48F, 0.6F, 1};
constexpr Color Accept{0.18F, 0.75F, 0.36F, 1};
constexpr Color Neutral{0.18F, 0.5F, 0.98F, 1};
constexpr Color Refuse{0.6F, 0.65F, 0.75F, 1};
constexpr Color Stamp{1.0F, 0.62F, 0.11F, 1};
constexpr float CardWidth = 900;
constexpr float Margin = 60;
constexpr float ButtonHeight = 130;
constexpr float Gap = 28;

template <class T>
T* StandIn() {
    if constexpr (std::is_same_v<T, ConsentPlatformStandIn>) {
        return dynamic_cast<T*>(Runtime::Current().Find<Sdk::IConsentPlatform>());
    } else if constexpr (std::is_same_v<T, StorePurchasingStandIn>) {
        return dynamic_cast<T*>(Runtime::Current().Find<Sdk::IStorePurchasing>());
    } else {
        return dynamic_cast<T*>(Runtime::Current().Find<Sdk::IInAppReview>());
    }
}

/// A button's answer: calls `answer` with the stand-in, if it is still there when the button is pressed.
template <class T, class Answer>
Action<> Answering(Component* screens, Answer answer) {
    return {screens, [answer] {
                if (T* standIn = StandIn<T>()) {
                    std::invoke(answer, *standIn);
                }
            }};
}

std::string SwitchCaption(const std::string& name, bool on) {
    return fmt::format("{}: {}", name, on ? "on" : "off");
}

/// Lays out a card from the top down: each element takes the full width between the margins.
class CardBuilder {
public:
    explicit CardBuilder(SceneObject& card) : _card(card) {}

    void Label(std::string text, int size, Color color, float height, FontStyle style = FontStyle::Normal) {
        SceneObject& object = Row("Label", height);
        auto& label = object.AddComponent<Text>();
        label.SetText(std::move(text));
        label.SetFontSize(size);
        label.SetFontStyle(style);
        label.SetColor(color);
        label.SetAlignment(TextAnchor::MiddleCenter);
        label.SetRaycastTarget(false);
    }

    Button& Action(std::string caption, Color color) {
        SceneObject& object = Row(caption, ButtonHeight);
        auto& face = object.AddComponent<Image>();
        Rounded(face, color);
        auto& button = object.AddComponent<Button>();
        button.SetTargetGraphic(&face);
        // BuildConsent finds this child by the name "Caption" to rewrite a switch's text, so the
        // two must agree.
        SceneObject& child = SceneObject::Create("Caption", &object);
        auto& label = child.AddComponent<Text>();
        label.SetText(std::move(caption));
        label.SetFontSize(54);
        label.SetFontStyle(FontStyle::Bold);
        label.SetColor({1, 1, 1, 1});
        label.SetAlignment(TextAnchor::MiddleCenter);
        label.SetRaycastTarget(false);
        return button;
    }

    // Adds to the gap that the next row brings anyway: Space(28) before Save leaves 28 + 28 = 56
    // between the buttons.
    void Space(float height) { _used += height; }

    /// Sizes the card to what it holds and centres it.
    void Finish() {
        // Has to come after the last row, when the height is known. For the review card, 60 above,
        // labels of 50, 90 and 60 with two gaps of 28, then six buttons at 28 + 130 each give
        // 1264, and the lower margin makes 1324.
        auto* rect = _card.GetComponent<RectTransform>();
        rect->SetSizeDelta({CardWidth, _used + Margin});
    }

    static void Rounded(Image& image, Color color) {
        image.SetColor(color);
        if (auto sprite = Resources::Load<Sprite>("UI/Rounded")) {
            image.SetSprite(std::move(sprite));
            image.SetType(ImageType::Sliced);
        }
    }

private:
    SceneObject& Row(std::string name, float height) {
        // _used is the distance from the card's top to the end of the last row. The first row
        // starts below the margin, later ones below a gap: after a first label of 50, at 60 + 50 +
        // 28 = 138.
        _used += _used == 0 ? Margin : Gap;
        SceneObject& object = SceneObject::Create(std::move(name), &_card);
        auto& rect = object.AddComponent<RectTransform>();
        // Anchored along the card's top edge, so that rows keep their place below it when Finish
        // sets the height. The width is relative to the card's, hence the negative size: 900 - 2 *
        // 60 = 780. The position is negative as it counts down from the top.
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({1, 1});
        rect.SetPivot({0.5F, 1});
        rect.SetSizeDelta({-2 * Margin, height});
        rect.SetAnchoredPosition({0, -_used});
        _used += height;
        return object;
    }

    SceneObject& _card;
    float _used = 0;
};

SceneObject& Stretched(std::string name, SceneObject* parent) {
    SceneObject& object = SceneObject::Create(std::move(name), parent);
    // Anchors in opposite corners with no extra size make it cover the parent, however large that
    // is.
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    return object;
}

} // namespace

std::string StandInScreens::Wanted() const {
    // The order of these checks is the priority: a purchase sheet that opens during a consent
    // layer is drawn once Layer() is None.
    if (const auto* consent = StandIn<ConsentPlatformStandIn>()) {
        switch (consent->Layer()) {
        case ConsentLayer::First:
            return "consent-first";
        case ConsentLayer::Second:
            return "consent-second";
        case ConsentLayer::None:
            break;
        }
    }
    if (const auto* store = StandIn<StorePurchasingStandIn>()) {
        if (const auto sheet = store->Sheet()) {
            return "purchase:" + sheet->productId; // a new sheet may follow the last one within a frame
        }
    }
    if (const auto* review = StandIn<InAppReviewStandIn>(); review && review->DialogShown()) {
        return "review";
    }
    return {};
}

void StandInScreens::Update() {
    std::string wanted = Wanted();
    // Rebuilding only on a change also keeps switches that are flipped but not saved, as their
    // state lives in the panel's handlers and would be lost with them.
    if (wanted == _showing) {
        return;
    }
    if (SceneObject* panel = _panel.Get()) {
        Destroy(*panel);
    }
    _panel = {};
    _showing = wanted;
    if (!wanted.empty()) {
        Build(wanted);
    }
}

void StandInScreens::Build(const std::string& screen) {
    SceneObject& panel = Stretched("StandInScreen", &Owner());
    auto& dim = panel.AddComponent<Image>();
    dim.SetColor(Dim); // also keeps touches from the game beneath
    // Set before the branches below, because each of their methods fetches the panel from this
    // handle.
    _panel = &panel;

    if (screen.starts_with("consent")) {
        BuildConsent(screen == "consent-second");
    } else if (screen.starts_with("purchase")) {
        BuildPurchase();
    } else {
        // Everything else counts as the review, so a new name in Wanted needs a branch of its own
        // above.
        BuildReview();
    }
}

namespace {

SceneObject& NewCard(SceneObject& panel) {
    SceneObject& card = SceneObject::Create("Card", &panel);
    auto& rect = card.AddComponent<RectTransform>();
    rect.SetAnchorMin({0.5F, 0.5F});
    rect.SetAnchorMax({0.5F, 0.5F});
    CardBuilder::Rounded(card.AddComponent<Image>(), Card);
    return card;
}

} // namespace

void StandInScreens::BuildConsent(bool second) {
    CardBuilder card(NewCard(*_panel.Get()));
    card.Label("TEST CONSENT PLATFORM", 34, Stamp, 50, FontStyle::Bold);
    card.Label(second ? "Your choices" : "We value your privacy", 64, Ink, 90, FontStyle::Bold);
    card.Label("A local stand-in: nothing you choose here leaves this computer.", 36, Muted, 110);
    if (!second) {
        using Consent = ConsentPlatformStandIn;
        card.Action("Accept all", Accept).OnClick().Subscribe(Answering<Consent>(this, &Consent::AcceptAll));
        card.Action("Deny all", Refuse).OnClick().Subscribe(Answering<Consent>(this, &Consent::DenyAll));
        card.Action("Settings", Neutral).OnClick().Subscribe(Answering<Consent>(this, &Consent::OpenSettings));
        card.Finish();
        return;
    }

    // One switch a service: a button that shows and flips its state, starting from the remembered choice.
    auto* consent = StandIn<ConsentPlatformStandIn>();
    // Shared by the switches and Save, whose handlers outlive this call. It is a separate map, so
    // flips reach the platform only when Save passes it on.
    auto choices = std::make_shared<std::map<std::string, bool>>(consent->Choice());
    for (const StandInService& service : consent->Services()) {
        const std::string id = service.templateId;
        const std::string name = service.name.empty() ? id : service.name;
        // A service with no remembered choice starts off. Writing the state back gives every
        // listed service an entry, so Save also hands over the switches nobody touched.
        const bool on = choices->contains(id) && choices->at(id);
        (*choices)[id] = on;
        Button& toggle = card.Action(SwitchCaption(name, on), on ? Accept : Refuse);
        // A handle and not a pointer, so that the handler can tell when the button is gone; the
        // choice is flipped either way.
        Handle<Button> handle = &toggle;
        toggle.OnClick().Subscribe({this, [choices, id, name, handle] {
                                        const bool now = !(*choices)[id];
                                        (*choices)[id] = now;
                                        if (Button* button = handle.Get()) {
                                            if (auto* face = button->Owner().GetComponent<Image>()) {
                                                face->SetColor(now ? Accept : Refuse);
                                            }
                                            if (auto* caption = button->Owner().FindChild("Caption")) {
                                                caption->GetComponent<Text>()->SetText(SwitchCaption(name, now));
                                            }
                                        }
                                    }});
    }
    card.Space(Gap);
    card.Action("Save", Neutral)
        .OnClick()
        .Subscribe(Answering<ConsentPlatformStandIn>(
            this, [choices](ConsentPlatformStandIn& platform) { platform.Save(*choices); }));
    card.Finish();
}

void StandInScreens::BuildPurchase() {
    // Runs only after Wanted has found a sheet in the same Update, which both dereferences rely
    // on.
    const std::optional<PurchaseSheet> sheet = StandIn<StorePurchasingStandIn>()->Sheet();
    CardBuilder card(NewCard(*_panel.Get()));
    card.Label(std::string(PurchaseSheet::Notice), 40, Stamp, 60, FontStyle::Bold);
    card.Label(sheet->title, 60, Ink, 90, FontStyle::Bold);
    card.Label(sheet->price, 72, Ink, 100, FontStyle::Bold);
    card.Label("Nothing is charged: this store is a local stand-in.", 36, Muted, 60);
    using Store = StorePurchasingStandIn;
    card.Action(std::string(PurchaseSheet::ConfirmLabel), Accept)
        .OnClick()
        .Subscribe(Answering<Store>(this, &Store::Confirm));
    card.Action(std::string(PurchaseSheet::CancelLabel), Refuse)
        .OnClick()
        .Subscribe(Answering<Store>(this, &Store::Cancel));
    card.Finish();
}

void StandInScreens::BuildReview() {
    CardBuilder card(NewCard(*_panel.Get()));
    card.Label("TEST REVIEW", 34, Stamp, 50, FontStyle::Bold);
    card.Label("Enjoying Vantari?", 64, Ink, 90, FontStyle::Bold);
    card.Label("Tap a star to rate. Nothing is sent anywhere.", 36, Muted, 60);
    for (int stars = 5; stars >= 1; --stars) {
        // Each handler keeps its own count by value. The captions run from "5 stars" down to "1
        // star".
        card.Action(fmt::format("{} star{}", stars, stars == 1 ? "" : "s"), Stamp)
            .OnClick()
            .Subscribe(Answering<InAppReviewStandIn>(
                this, [stars](InAppReviewStandIn& review) { review.CloseDialog(stars); }));
    }
    card.Action("Not now", Refuse)
        .OnClick()
        .Subscribe(Answering<InAppReviewStandIn>(this, [](InAppReviewStandIn& review) { review.CloseDialog(); }));
    card.Finish();
}

StandInScreens& MountStandInScreens() {
    SceneObject& root = SceneObject::Create("StandInScreens");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.SetSortingOrder(StandInScreens::SortingOrder);
    auto& screens = root.AddComponent<StandInScreens>();
    // Panels are built beneath this object, so they outlive scene loads along with it.
    DontDestroyOnLoad(root);
    return screens;
}

} // namespace StandIns
