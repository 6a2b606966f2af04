/*
 * Plays the game through its screen as a finger would: a button is looked up by name, touched at
 * its centre and given frames to react. Launch comes first, then ReachMap, then StartLevel, since
 * each needs the screen that the one before it leaves. The data folder belongs to the test and not
 * to a run, so a file written before Launch is there for that run, and a second Launch meets what
 * the first one left.
 */
#include "reliability/WholeGame.h"

#include "app/App.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Touchscreen.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "standins/StandIns.h"
#include "standins/views/StandInScreens.h"

#include <array>
#include <fstream>
#include <sstream>

namespace Tests {
namespace {

/// The buttons that move the game on towards the map, the most wanted first.
constexpr std::array<std::string_view, 10> GoingOn{
    "Accept all",  "OkButton",       "Not now",     "LateClose", "LargeClose",
    "CloseButton", "ContinueButton", "ClaimButton", "Cancel",    "Close",
};

/// Where a touch reaches the button of that name, if one can be used and lies topmost under its own centre.
std::optional<Vec2> WhereToTap(std::string_view name) {
    // Several buttons may share a name, so one that is covered or not interactable does not end
    // the search.
    for (Button* button : Scenes::FindComponents<Button>()) {
        const auto* rect = button->Owner().GetComponent<RectTransform>();
        if (button->Owner().Name() != name || !rect || !button->IsInteractable()) {
            continue;
        }
        const auto corners = rect->ScreenCorners();
        // Corners 0 and 2 lie on a diagonal, so their mean is the centre even when the rectangle
        // is scaled.
        Vec2 centre = (corners[0] + corners[2]) * 0.5f;
        SceneObject* hit = EventSystem::Instance().RaycastAt(centre);
        // The ray may hit a child such as the caption, so what is compared is the object that
        // would handle the click, not the one hit.
        if (hit && FindEventHandler<IPointerClickHandler>(hit) == &button->Owner()) {
            return centre;
        }
    }
    return std::nullopt;
}

} // namespace

WholeGame::WholeGame() {
    program = App::Game();
}

void WholeGame::Launch() {
    // Must precede Start, which builds the runtime from the platform as it is then.
    StandIns::ProvideStandIns(platform, {.dataFolder = dataFolder.Path()}); // fresh ones, as a new process has
    Start();
    Screen::Instance().size = {540, 960};
    StandIns::MountStandInScreens();
    Frames();
}

bool WholeGame::Tap(std::string_view name) {
    const auto point = WhereToTap(name);
    if (!point) {
        return false;
    }
    // The finger stays down for two frames and has two more after lifting, so a tap that lands
    // takes four frames and one that finds no button takes none.
    Touchscreen::Instance().Report(0, *point, true);
    Frames(2);
    Touchscreen::Instance().Report(0, *point, false);
    Frames(2);
    return true;
}

testing::AssertionResult WholeGame::ReachMap() {
    const bool reached = RunUntil(
        [this] {
            if (WhereToTap("StartLevelButton")) {
                return true;
            }
            // One tap a round: the tap may change the screen, so the map is looked for again
            // before another button is chosen.
            for (const std::string_view button : GoingOn) {
                if (Tap(button)) {
                    break;
                }
            }
            return false;
        },
        120);
    if (reached) {
        return testing::AssertionSuccess();
    }
    // From here on the wait has failed, and the message gathers what blocked the way: active
    // screens, and usable buttons with those no touch reaches marked.
    std::string buttons;
    for (Button* button : Scenes::FindComponents<Button>()) {
        if (button->Owner().ActiveInHierarchy() && button->IsInteractable()) {
            buttons += " " + button->Owner().Name() + (WhereToTap(button->Owner().Name()) ? "" : " (covered)");
        }
    }
    std::string screens;
    for (Canvas* canvas : Scenes::FindComponents<Canvas>()) {
        for (const SceneObject* child : canvas->Owner().Children()) {
            screens += child->ActiveInHierarchy() ? " " + child->Name() : "";
        }
    }
    return testing::AssertionFailure() << "no map in sight on" << screens << "; the buttons:" << buttons;
}

bool WholeGame::StartLevel() {
    auto* game = Game::GameManager::Instance();
    if (!game || !Tap("StartLevelButton")) {
        return false;
    }
    // Compared with the count so far rather than with zero, so a later level in the same test is
    // waited for too.
    const int before = gameStarts;
    game->GameStart.Subscribe([this] { ++gameStarts; });
    return RunUntil([&] { return gameStarts > before; }, 30);
}

std::optional<std::string> WholeGame::ReadFile(std::string_view name) const {
    std::ifstream file(DataFile(name), std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void WholeGame::WriteFile(std::string_view name, std::string_view content) const {
    std::ofstream(DataFile(name), std::ios::binary) << content;
}

} // namespace Tests
