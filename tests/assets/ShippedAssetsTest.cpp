#include "support/ShippedAssets.h"

#include "consent/popups/ConsentPrompt.h"
#include "core/storage/Encryptor.h"
#include "economy/shop/ShopDatabase.h"
#include "economy/shop/ShopScene.h"
#include "engagement/audio/RimsbyConfig.h"
#include "engagement/haptics/Vibrator.h"
#include "engagement/rating/RatingPrompt.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/input/InputActions.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "support/RuntimeTest.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>

// The shipped assets beside the characters, clips, props and levels: the configuration, the shop's data and room,
// the screens' templates and pictures, the input actions and the two scenes of the game. Each loads without a
// logged error, which means that every reference in it resolved, and the templates pass their editing checks.
namespace Tests {
namespace {

namespace fs = std::filesystem;

struct ShippedAssets : RuntimeTest {
    ShippedAssets() { Start(); }

    Strings TakeErrors() {
        Strings errors = log->Errors();
        log->Clear();
        return errors;
    }
};

TEST_F(ShippedAssets, EveryConfigurationLoadsAsTheTypeItIsNamedAfter) {
    for (const std::string& path : ShippedJsonFiles("Config")) {
        const std::string name = fs::path(path).filename().string();
        if (name == "ProjectSettings") {
            continue; // read by the runtime itself before anything loads
        }
        // Those that their module alone loads, by its own type, are not among the types that assets may name.
        const std::map<std::string, const Engine::TypeInfo*> unlisted{
            {"CordelConfig", Engine::DefaultType<TarnwickGames::CordelModule::CordelConfig>()},
            {"RimsbyConfig", Engine::DefaultType<TarnwickGames::RimsbyModule::RimsbyConfig>()},
            {"VibratorConfig", Engine::DefaultType<TarnwickGames::VibrationModule::VibratorConfig>()},
        };
        const auto found = unlisted.find(name);
        const Engine::TypeInfo* type =
            found != unlisted.end() ? found->second : Engine::PerRun<Engine::TypeRegistry>().Find(name);
        ASSERT_NE(type, nullptr) << path << " names no type";
        EXPECT_NE(Resources::LoadAsset(path, type), nullptr) << path;
        EXPECT_EQ(TakeErrors(), Strings{}) << path;
    }
}

TEST_F(ShippedAssets, TheShopsDataRoomAndPicturesLoad) {
    EXPECT_NE(Resources::Load<Game::Models::ShopDatabase>("Data/Shop Database"), nullptr);
    EXPECT_NE(Resources::Load<Game::Shop::LootBox::LootBoxDatabase>("Data/LootBox Database"), nullptr);
    for (const std::string& path : ShippedJsonFiles("Shop")) {
        const nlohmann::json json = ReadShipped(path);
        if (json.contains("name")) {
            EXPECT_NE(Resources::LoadTemplate(path), nullptr) << path;
        } else {
            for (const auto& [member, value] : json.items()) { // a file of several templates or meshes
                const std::string full = fmt::format("{}#{}", path, member);
                if (value.contains("parts")) {
                    const auto mesh = Resources::Load<MeshAsset>(full);
                    EXPECT_TRUE(mesh && mesh->GetMesh()) << full;
                } else {
                    EXPECT_NE(Resources::LoadTemplate(full), nullptr) << full;
                }
            }
        }
        EXPECT_EQ(TakeErrors(), Strings{}) << path;
    }
    for (const std::string& path : ShippedJsonFiles("UI")) {
        EXPECT_NE(Resources::Load<Sprite>(path), nullptr) << path;
        EXPECT_EQ(TakeErrors(), Strings{}) << path;
    }
    EXPECT_NE(Resources::Load<InputActionAsset>("Input/GameInputActions"), nullptr);
    EXPECT_EQ(TakeErrors(), Strings{});
}

TEST_F(ShippedAssets, EveryScreenTemplateAndBothGameScenesLoadAndThePromptsPassTheirChecks) {
    for (const std::string& path : ShippedJsonFiles("Pellam")) {
        SceneObject* screen = Resources::LoadTemplate(path);
        ASSERT_NE(screen, nullptr) << path;
        // A template's objects never run their hooks, so the checks see the template as it was written.
        for (auto* prompt : screen->GetComponentsInChildren<TarnwickGames::QuilletModule::Views::RatingPromptBase>(
                 Engine::Inactive::Include)) {
            prompt->OnValidate();
        }
        for (const auto* prompt : screen->GetComponentsInChildren<TarnwickGames::DataUsageConsent::DetailedConsentView>(
                 Engine::Inactive::Include)) {
            prompt->OnValidate();
        }
        for (const auto* view :
             screen->GetComponentsInChildren<TarnwickGames::DataUsageConsent::DataConsentLocalizedView>(
                 Engine::Inactive::Include)) {
            view->OnValidate();
        }
        EXPECT_EQ(log->Count(" is null"), 0) << path << " misses what its consent notice needs";
        EXPECT_EQ(TakeErrors(), Strings{}) << path;
    }
    for (const char* path : {"Scenes/Splash", "Scenes/Game"}) {
        std::unique_ptr<SceneObject> scene(Resources::BuildScene(path));
        EXPECT_NE(scene, nullptr) << path;
        EXPECT_EQ(TakeErrors(), Strings{}) << path;
    }
}

} // namespace
} // namespace Tests
