#pragma once

#include "economy/inventory/Hollin.h"
#include "engagement/audio/Rimsby.h"
#include "engine/platform/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Raster.h"
#include "game/flow/PlayerDataManager.h"
#include "support/RuntimeTest.h"
#include "ui/screens/UIManager.h"

#include <gmock/gmock.h>

namespace Tests {

/// The shipped game scene at a phone's size, with the modules that the menu pages need.
struct PagesTest : RuntimeTest {
    PagesTest() { SetAsset("Config/ProjectSettings.json", R"({"scenes": ["Scenes/Game"]})"); }

    /// With `again`, in a new run on the same data folder; with a level, the player is at that level.
    void Launch(bool again = false, std::uint64_t level = 0) {
        using TarnwickGames::GameUtilities::Managers::PlayerDataManager;
        using TarnwickGames::HollinModule::Hollin;
        using TarnwickGames::RimsbyModule::Rimsby;
        if (again) {
            Restart();
        } else {
            Start();
        }
        Screen::Instance().size = {1080, 1920};
        PlayerDataManager::Instance().Initialize();
        Hollin::Instance().Initialize();
        Rimsby::Instance().Initialize();
        ASSERT_TRUE(RunUntil([] {
            return PlayerDataManager::Instance().IsReady() && Hollin::Instance().Ready() && Rimsby::Instance().Ready();
        }));
        if (level > 0) {
            TarnwickGames::GameUtilities::Models::PlayerData::SetLevel(level);
        }
        Scenes::LoadFirst();
        Frames(2);
        hub = Game::Managers::UIManager::Instance();
        ASSERT_NE(hub, nullptr);
    }

    /// The descendant of that name below the screen of the controller.
    template <class T>
    static Engine::SceneObject& Part(const T* controller, std::string_view name) {
        Engine::SceneObject* found = controller ? controller->Owner().FindDescendant(name) : nullptr;
        if (!found) {
            throw std::runtime_error(fmt::format("no {}", name));
        }
        return *found;
    }

    Game::Managers::UIManager* hub = nullptr;
};

} // namespace Tests
