/*
 * Runs the open, close and reset commands of a view, and sets up its content root and blockers.
 * Each command settles the transition flags and the handler binding first and then calls the
 * subclass's Initiate method, which may finish the transition within that same call. The authoring
 * steps find or create the blockers and leave them inactive; at run time Prepare has to come
 * before SetLock, which otherwise cannot reach a blocker's own view.
 */
#include "ui/framework/View.h"

#include "engine/assets/Fields.h"
#include "engine/platform/Log.h"
#include "engine/ui/Graphic.h"
#include "ui/framework/Pellam.h"

#include <limits>

namespace TarnwickGames::PellamCore {

using Engine::SceneObject;

void View<void>::Describe(Engine::Fields& fields) {
    Component::Describe(fields);
    fields.Add("resetBeforeOpenCall", _resetBeforeOpenCall);
    fields.Add("keepBindingsOnWhenClosed", _keepBindingsOnWhenClosed);
}

void View<void>::SetIsBound(bool bound) {
    // While bindings are kept, even an explicit call changes nothing. The equality test stops
    // AddHandlers from running twice in a row and subscribing everything twice.
    if (_keepBindingsOnWhenClosed || bound == _isBound) {
        return;
    }
    _isBound = bound;
    OnBindingUpdate();
}

void View<void>::ResetView() {
    // With both transition flags down, a late completion of an interrupted transition does nothing
    // until the next command, since OnOpenComplete and OnCloseComplete check them.
    _isOpen = false;
    _isOpening = false;
    _isClosing = false;
    if (!_keepBindingsOnWhenClosed && _isBound) {
        _isBound = false;
        OnBindingUpdate();
    }
    OnResetCommandGiven();
    InitiateReset();
}

void View<void>::Open() {
    // With the reset on, an Open during an opening starts over, because ResetView clears
    // _isOpening. With it off, the second call returns and the running transition goes on.
    if (_resetBeforeOpenCall) {
        ResetView();
    } else if (_isOpening) {
        return;
    }
    // Set before InitiateOpen because EmptyView completes inside that call, and OnOpenComplete
    // ignores a view that is not opening.
    _isOpening = true;
    _isClosing = false;
    if (!_keepBindingsOnWhenClosed && !_isBound) {
        _isBound = true;
        OnBindingUpdate();
    }
    OnOpenCommandGiven();
    InitiateOpen();
}

void View<void>::Close() {
    if (_isClosing) {
        return;
    }
    // An opening under way loses its flag, so its completion raises no end event. _isOpen stays as
    // it is until OnCloseComplete.
    _isOpening = false;
    _isClosing = true;
    if (!_keepBindingsOnWhenClosed && _isBound) {
        _isBound = false;
        OnBindingUpdate();
    }
    OnCloseCommandGiven();
    InitiateClose();
}

void View<void>::OnBindingUpdate() {
    if (_isBound) {
        AddHandlers();
    } else {
        RemoveHandlers();
    }
}

void ViewParts::Describe(Engine::Fields& fields) {
    fields.Add("ContentRoot", contentRoot);
    fields.Add("backgroundBlocker", backgroundBlocker);
    fields.Add("foregroundBlocker", foregroundBlocker);
}

void ViewParts::Prepare() {
    if (SceneObject* blocker = backgroundBlocker.Get()) {
        bgBlockerView = blocker->GetComponent<View<>>();
    }
    if (SceneObject* blocker = foregroundBlocker.Get()) {
        fgBlockerView = blocker->GetComponent<View<>>();
    }
    for (const auto& [blocker, view] :
         {std::pair{foregroundBlocker, fgBlockerView}, {backgroundBlocker, bgBlockerView}}) {
        if (blocker && view) {
            // ValidateLock leaves blockers inactive and SetLock does not activate one that has a
            // view, so it is switched on here, before that view is asked to open.
            blocker->SetActive(true);
            if (auto* image = blocker->GetComponent<Engine::Image>()) {
                image->SetRaycastTarget(false);
            }
        }
    }
}

void ViewParts::SetLock(SceneObject* blocker, View<>* blockerView, bool on) {
    if (!blocker) {
        return;
    }
    if (blockerView) {
        on ? blockerView->Open() : blockerView->Close();
    } else {
        blocker->SetActive(on);
    }
}

void ViewParts::SetContentEnabled(bool enabled) const {
    if (SceneObject* root = contentRoot.Get()) {
        root->SetActive(enabled);
    }
}

void ViewParts::ValidateContentRoot(SceneObject& view) {
    // An assigned root keeps its transform. A child found as "Root" is adopted and, like a new
    // one, moved to the origin at scale one.
    if (contentRoot) {
        return;
    }
    SceneObject* root = Extensions::FindInChildren(view, "Root");
    if (!root) {
        root = &SceneObject::Create("Root", &view);
        root->AddComponent<Engine::RectTransform>();
    }
    contentRoot = root;
    root->SetLocalPosition(Engine::Vec3(0));
    root->SetLocalScale(Engine::Vec3(1));
}

void ViewParts::CreateBgLock(SceneObject& view) {
    CreateLock(view, true);
}

void ViewParts::CreateInputLock(SceneObject& view) {
    CreateLock(view, false);
}

void ViewParts::ValidateBackgroundLock(SceneObject& view) {
    ValidateLock(view, true);
}

void ViewParts::ValidateForegroundLock(SceneObject& view) {
    ValidateLock(view, false);
}

void ViewParts::CreateLock(SceneObject& view, bool background) {
    Engine::Handle<SceneObject>& blocker = background ? backgroundBlocker : foregroundBlocker;
    if (!view.GetComponent<Engine::RectTransform>()) {
        if (!blocker) {
            Engine::Log::Warning(background ? "backgroundBlocker is ineffective in non canvas objects."
                                            : "foregroundBlocker is ineffective in non canvas objects.");
        }
        return;
    }
    if (blocker) {
        return;
    }
    SceneObject* made = Extensions::FindInChildren(view, background ? "BgOverlay" : "LockOverlay");
    if (!made) {
        made = &SceneObject::Create(background ? "BgOverlay" : "LockOverlay", &view);
        made->SetLocalScale(Engine::Vec3(1));
    }
    if (!made->GetComponent<Engine::Image>()) {
        made->AddComponent<Engine::Image>();
    }
    blocker = made;
    ValidateLock(view, background);
}

void ViewParts::ValidateLock(SceneObject& view, bool background) {
    SceneObject* blocker = (background ? backgroundBlocker : foregroundBlocker).Get();
    if (!view.GetComponent<Engine::RectTransform>()) {
        if (!blocker) {
            Engine::Log::Warning(background ? "backgroundBlocker is ineffective in non canvas objects."
                                            : "foregroundBlocker is ineffective in non canvas objects.");
        }
        return;
    }
    if (!blocker) {
        return;
    }
    if (auto* image = blocker->GetComponent<Engine::Image>()) {
        Extensions::SetOverlayFillPanel(*image);
    }
    // Index 0 puts the background blocker behind its siblings; the largest int asks for the last
    // place, in front of the content.
    blocker->SetSiblingIndex(background ? 0 : std::numeric_limits<int>::max());
    blocker->SetActive(false);
}

} // namespace TarnwickGames::PellamCore
