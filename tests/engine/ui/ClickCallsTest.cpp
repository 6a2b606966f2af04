/*
 * Templates name methods to call on a click, and components offer methods under such names. A
 * click or a direct `Invoke` looks each name up, passes the argument from the template and runs
 * the calls in order. Here the receiver logs its calls as strings, so that target, argument and
 * order can be compared.
 */
#include "engine/assets/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/ui/MethodCalls.h"
#include "support/RuntimeTest.h"

namespace Tests {
namespace {

struct Menu : Component, UiMethodReceiver {
    void DescribeUiMethods(UiMethods& methods) override {
        // These strings are what templates refer to. Renaming one breaks the templates that use
        // it, without a compile error.
        methods.Add("StartLevel", this, &Menu::StartLevel);
        methods.Add("MapButtonClicked", this, &Menu::MapButtonClicked);
        methods.Add("RateUsControllerClosed", this, &Menu::RateUsControllerClosed);
    }

    void StartLevel() { calls.emplace_back("StartLevel"); }
    void MapButtonClicked(bool playSound) { calls.push_back(playSound ? "Map with sound" : "Map"); }
    void RateUsControllerClosed(int stars) { calls.push_back("Rated " + std::to_string(stars)); }

    Strings calls;
};

constexpr auto ScreenTemplate = R"({
    "name": "Screen", "Canvas": {}, "Menu": {},
    "children": [
        {"name": "Start", "Image": {}, "Button": {},
         "ClickCalls": {"onClick": [{"method": "StartLevel"}, {"method": "MapButtonClicked", "bool": true}]}},
        {"name": "Rate", "active": false, "Button": {},
         "ClickCalls": {"onClick": [{"target": "Rating", "method": "RateUsControllerClosed", "int": 4}]}},
        {"name": "Rating", "Menu": {}},
        {"name": "Broken", "active": false, "Button": {}, "ClickCalls": {"onClick": [{"method": "Nope"}]}}
    ]
})";

struct Clicks : RuntimeTest {
    Clicks() {
        AddTypes<Menu>();
        SetAsset("Screen.json", ScreenTemplate);
        Start();
        screen = &Instantiate(*Resources::LoadTemplate("Screen"));
        Frames();
    }

    // An empty path means the root, which has a receiver of its own besides the one on "Rating".
    Menu& MenuOf(std::string_view path) const {
        return (path.empty() ? *screen : *screen->FindDescendant(path)).RequireComponent<Menu>();
    }

    SceneObject* screen = nullptr;
};

TEST_F(Clicks, AButtonCallsTheMethodsItsTemplateNamesInOrder) {
    // "Rate" and "Broken" are inactive, so the tap in the middle of the screen meets "Start".
    Tap(Screen::Instance().size * 0.5f);
    EXPECT_EQ(MenuOf("").calls, (Strings{"StartLevel", "Map with sound"})) << "found up from the button";

    // Invoked directly, as an inactive button gets no clicks.
    screen->FindDescendant("Rate")->RequireComponent<ClickCalls>().Invoke();
    EXPECT_EQ(MenuOf("Rating").calls, (Strings{"Rated 4"}));
    EXPECT_EQ(MenuOf("").calls.size(), 2u) << "a named target alone";
}

TEST_F(Clicks, ACallThatNothingOffersIsLoggedAndFoundBeforehand) {
    // The check covers inactive objects too and reports the path and the method without calling
    // anything.
    EXPECT_EQ(UnansweredClickCalls(*screen), (Strings{"Screen/Broken: Nope"}));
    screen->FindDescendant("Broken")->RequireComponent<ClickCalls>().Invoke();
    EXPECT_EQ(log->Count("nothing offers the method \"Nope\""), 1);
}

} // namespace
} // namespace Tests
