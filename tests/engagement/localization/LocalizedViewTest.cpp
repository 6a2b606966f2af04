/*
 * Tests a view that keeps its texts in the active language, both the scene texts listed in
 * `localizedTexts` and the reactive ones that callers set by key. The fixture starts the module in
 * English and builds a popup with two texts; the tests then change the language through the module
 * and read the results from the scene or from callbacks.
 */
#include "engagement/localization/LocalizedView.h"

#include "LocalizationFixture.h"

namespace Tests {
namespace {

using namespace TarnwickGames::Localization;

/// A view that counts its first-enable work.
struct CountingView final : LocalizedView {
    int initializations = 0;

protected:
    void Initialize() override {
        // Counts the calls and still runs the base version, so the view behaves as usual. The
        // count must stay at 1 over several enables.
        ++initializations;
        LocalizedView::Initialize();
    }
};

struct Views : LocalizationTest {
    Views() {
        AddTypes<CountingView>();
        StartModule();
        SceneObject& root = SceneObject::Create("Popup");
        // The root stays inactive while it is filled, so the view's first enable comes with
        // SetActive(true), after its texts are listed.
        root.SetActive(false);
        title = &SceneObject::Create("Title", &root).AddComponent<Engine::Text>();
        button = &SceneObject::Create("Button", &root).AddComponent<Engine::Text>();
        view = &root.AddComponent<CountingView>();
        view->localizedTexts = {{"ThanksForDownloading", title}, {"ConfirmAndPlay", button}};
        root.SetActive(true);
    }

    Engine::Text* title = nullptr;
    Engine::Text* button = nullptr;
    CountingView* view = nullptr;
};

TEST_F(Views, TextsFollowTheLanguageWhileEnabledAndCatchUpOnTheNextEnable) {
    EXPECT_EQ(button->GetText(), "Confirm and Play");
    EXPECT_EQ(title->GetText(), "Thanks for downloading {0}!");
    Module().ChangeLanguageByCode("de");
    EXPECT_EQ(button->GetText(), "Bestätigen und spielen");

    view->Owner().SetActive(false);
    Module().ChangeLanguageByCode("es");
    EXPECT_EQ(button->GetText(), "Bestätigen und spielen") << "a disabled view does not listen";
    view->Owner().SetActive(true);
    EXPECT_EQ(button->GetText(), "Confirmar y jugar");
    EXPECT_EQ(view->ActiveLanguage(), "es");
    EXPECT_EQ(view->initializations, 1);
}

TEST_F(Views, AReactiveTextCallsItsSubscribersOnlyWhenItChanges) {
    Strings texts;
    // Set calls this at once with `init` true, and later changes call it with false.
    const LocalizedView::Callback note = [&](bool init, const std::string& text) {
        texts.push_back((init ? "init " : "") + text);
    };
    view->Set("OK", note);
    view->Set("OK");
    EXPECT_EQ(log->Count("OK already exists."), 1);
    view->Set("Missing");
    // An equal text causes no call, so `texts` holds two entries after two language changes: the
    // first "init OK" and the Spanish "Aceptar".
    Module().ChangeLanguageByCode("de"); // "OK" reads the same in German
    Module().ChangeLanguageByCode("es");
    EXPECT_EQ(texts, (Strings{"init OK", "Aceptar"}));
    EXPECT_EQ(view->Text("Missing"), "") << "a key without a text keeps what it had";

    view->Remove("OK");
    view->Remove("OK");
    view->Subscribe("OK", note);
    // The second Remove and the Subscribe after it each log once, which makes two.
    EXPECT_EQ(log->Count("OK does not exist."), 2);
}

TEST_F(Views, TheLanguagesFontGoesToEveryText) {
    const auto font = std::make_shared<Font>();
    // Fonts are listed by the language's English name, not by its code "de".
    Lindqvar::Config()->SpecialFonts["German"] = font;
    Module().ChangeLanguageByCode("de");
    EXPECT_EQ(title->GetFont(), font);
    EXPECT_EQ(button->GetFont(), font);
}

} // namespace
} // namespace Tests
