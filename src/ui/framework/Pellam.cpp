#include "ui/framework/Pellam.h"

#include "core/managers/GlobalEventsManager.h"
#include "engine/assets/Fields.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace TarnwickGames::PellamCore {

using Engine::SceneObject;
using Orrin::Managers::GlobalEventsManager;

void Pellam::Describe(Engine::Fields& fields) {
    SingletonBehaviour::Describe(fields);
    fields.Add("defaultRoot", _defaultRoot);
}

SceneObject& Pellam::UiRoot() {
    if (!_defaultRoot) {
        FetchRoot();
    }
    return *_defaultRoot;
}

void Pellam::FetchRoot() {
    _defaultRoot = Engine::Scenes::FindWithTag(UIRootTag);
    if (!_defaultRoot) {
        throw MissingReferenceError(fmt::format(
            "Default root is not assigned in Pellam and cannot find an object with \"{}\" tag.", UIRootTag));
    }
}

Helpers::IUiLoader& Pellam::Loader() {
    if (!_loader) {
        _loader = std::make_shared<Helpers::ResourcesUiLoader>();
    }
    return *_loader;
}

Helpers::IObjectManager& Pellam::Manager() {
    if (!_manager) {
        _manager = std::make_shared<Helpers::SimpleObjectManager>();
    }
    return *_manager;
}

void Pellam::Register(std::string_view name, Controller<>& controller) {
    const auto found = std::ranges::find(_activeControllers, name, &Registry::value_type::first);
    Entries& entries = found != _activeControllers.end()
                           ? found->second
                           : _activeControllers.emplace_back(std::string(name), Entries()).second;
    entries.emplace_back(controller);
}

void Pellam::Unmount(Controller<>& instance) {
    UnmountEntry(instance);
}

void Pellam::UnmountEntry(Engine::Handle<Controller<>> entry) {
    // The id tells entries apart even when they are dead, which handles alone do not.
    for (auto name = _activeControllers.begin(); name != _activeControllers.end(); ++name) {
        Entries& entries = name->second;
        const auto found = std::ranges::find(entries, entry.Id(), &Engine::Handle<Controller<>>::Id);
        if (found != entries.end()) {
            entries.erase(found);
            if (entries.empty()) {
                _activeControllers.erase(name);
            }
            break;
        }
    }
    Manager().Dispose(entry.Get());
}

void Pellam::Unmount(std::string_view name) {
    const Entries* entries = Find(name);
    if (!entries) {
        return;
    }
    for (const auto& entry : Entries(*entries)) {
        UnmountEntry(entry);
    }
}

const Pellam::Entries* Pellam::Find(std::string_view key) const {
    const auto found = std::ranges::find(_activeControllers, key, &Registry::value_type::first);
    return found != _activeControllers.end() ? &found->second : nullptr;
}

void Pellam::CleanNullified() {
    std::vector<std::string> names;
    for (const auto& [name, entries] : _activeControllers) {
        names.push_back(name);
    }
    for (const std::string& name : names) {
        CleanNullified(name);
    }
}

void Pellam::CleanNullified(std::string_view key) {
    const auto found = std::ranges::find(_activeControllers, key, &Registry::value_type::first);
    if (found == _activeControllers.end()) {
        return;
    }
    std::erase_if(found->second, [](const Engine::Handle<Controller<>>& entry) { return !entry; });
    if (found->second.empty()) {
        _activeControllers.erase(found);
    }
}

void Pellam::OnCreate() {
    _activeControllers.clear();
    GlobalEventsManager::OnSystemBackButtonClickedOnAndroid().Subscribe({this, &Pellam::OnBackButton});
}

void Pellam::OnDestroy() {
    GlobalEventsManager::OnSystemBackButtonClickedOnAndroid().Unsubscribe({this, &Pellam::OnBackButton});
    SingletonBehaviour::OnDestroy();
}

void Pellam::OnBackButton(std::string activeUi) {
    if (auto* controller = activeUi.empty() ? nullptr : FindFirst<Controller<>>(activeUi)) {
        controller->Close();
    }
}

void Extensions::Unmount(Controller<>& controller) {
    if (Pellam* pellam = Pellam::Instance()) {
        pellam->Unmount(controller);
    }
}

void Extensions::SetOverlayFillPanel(Engine::Image& image) {
    image.SetType(Engine::ImageType::Sliced);
    image.SetFillCenter(true);
    image.SetPixelsPerUnitMultiplier(1);
    image.SetColor({0, 0, 0, 1.f / 256});
    auto* transform = image.Owner().GetComponent<Engine::RectTransform>();
    if (!transform) {
        transform = &image.Owner().AddComponent<Engine::RectTransform>();
    }
    transform->SetAnchorMin(Engine::Vec2(0));
    transform->SetAnchorMax(Engine::Vec2(1));
    transform->SetSizeDelta(Engine::Vec2(0));
    transform->SetAnchoredPosition(Engine::Vec2(0));
}

SceneObject* Extensions::FindInChildren(const SceneObject& view, std::string_view name) {
    return view.FindChild(name);
}

} // namespace TarnwickGames::PellamCore
