/*
 * Shows a panel of debug options through Dear ImGui and turns edits into calls to the options'
 * setters. The constructor sets up the ImGui context for the window, Take feeds it events, and
 * Draw builds and renders one frame. Option values are read anew for each frame drawn, and a
 * setter runs only after an edit.
 */
#include "host/DebugOverlay.h"

#include "engine/platform/DebugPanel.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/core.h>
#include <imgui.h>
#include <imgui_stdlib.h>

namespace Host {
namespace {

template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};

/// One value, editable when the option has a setter.
void DrawValue(const Engine::DebugOption& option, const std::string& label) {
    Engine::DebugValue value = option.get();
    const bool editable = static_cast<bool>(option.set);
    bool changed = false;
    ImGui::BeginDisabled(!editable);
    std::visit(Overloaded{
                   [&](bool& flag) { changed = ImGui::Checkbox(label.c_str(), &flag); },
                   [&](int& number) { changed = ImGui::InputInt(label.c_str(), &number); },
                   [&](float& number) { changed = ImGui::InputFloat(label.c_str(), &number); },
                   [&](double& number) { changed = ImGui::InputDouble(label.c_str(), &number); },
                   [&](std::string& text) {
                       // The setter runs on Enter, not on each keystroke; ImGui holds the
                       // half-typed text itself while the field is active.
                       changed = ImGui::InputText(label.c_str(), &text, ImGuiInputTextFlags_EnterReturnsTrue);
                   },
               },
               value);
    ImGui::EndDisabled();
    if (changed && editable) {
        option.set(std::move(value));
    }
}

} // namespace

DebugOverlay::DebugOverlay(const Window& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // With no settings file, the FirstUseEver position, size and collapsed state in Draw apply
    // afresh in each run.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(1.5f);
    ImGui::GetIO().FontGlobalScale = 1.4f;
    _ready =
        ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.Context()) && ImGui_ImplOpenGL3_Init("#version 300 es");
}

DebugOverlay::~DebugOverlay() {
    if (_ready) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

bool DebugOverlay::Take(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    return true;
}

// ImGui updates this flag in NewFrame, so the answer dates from the last Draw.
bool DebugOverlay::WantsPointer() const {
    return ImGui::GetIO().WantCaptureMouse;
}

bool DebugOverlay::WantsKeys() const {
    return ImGui::GetIO().WantCaptureKeyboard;
}

void DebugOverlay::Draw() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({420, 520}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Debug options")) {
        const auto options = Engine::DebugPanel::Instance().Options();
        std::string category;
        bool open = false;
        for (std::size_t i = 0; i < options.size(); ++i) {
            const Engine::DebugOption& option = options[i];
            // The test for the first index matters when the first category is empty: it equals the
            // initial `category`, so without the test no "General" header would appear and `open`
            // would stay false.
            if (i == 0 || option.category != category) {
                category = option.category;
                open = ImGui::CollapsingHeader(category.empty() ? "General" : category.c_str(),
                                               ImGuiTreeNodeFlags_DefaultOpen);
            }
            if (!open) {
                continue;
            }
            // ImGui shows only what precedes "##" but identifies the widget by the whole label:
            // "Speed" at index 2 becomes "Speed##2", distinct from another "Speed" at index 5.
            const std::string label = fmt::format("{}##{}", option.name, i);
            if (!option.get) {
                if (ImGui::Button(label.c_str())) {
                    option.press();
                }
            } else {
                DrawValue(option, label);
            }
        }
    }
    // End must follow Begin even when Begin returns false for a collapsed window.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace Host
