#pragma once

#include "engagement/localization/Lindqvar.h"
#include "engine/platform/Preferences.h"
#include "support/RuntimeTest.h"

namespace Tests {

/// A run whose localization module starts with the shipped languages, on a device in `platform.device.language`.
struct LocalizationTest : RuntimeTest {
    using Lindqvar = TarnwickGames::Localization::Lindqvar;

    /// Starts the run; `before` runs first, for preferences and configuration that the module's start reads.
    void StartModule(const std::function<void()>& before = {}) {
        Start();
        heard.clear();
        Lindqvar::OnLanguageChange().Subscribe([this](std::string code) { heard.push_back(std::move(code)); });
        if (before) {
            before();
        }
        Lindqvar::InjectDefault();
    }

    static Lindqvar& Module() { return *Lindqvar::Instance(); }
    static std::string Translation(std::string_view key) { return Module().MainService()->Get(key, "(none)"); }
    std::string CopyPath(std::string_view code) const {
        return fmt::format("{}/Languages/{}.txt", dataFolder.Path(), code);
    }
    std::string ShippedPath(std::string_view code) const {
        return fmt::format("{}/StreamingAssets/Languages/{}.txt", platform.assetsFolder, code);
    }

    /// The codes announced since the start.
    Strings heard;
};

} // namespace Tests
