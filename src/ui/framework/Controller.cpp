/*
 * Opens and closes a controller by activating and deactivating its owner object, and unmounts it
 * after closing when the described flag is set.
 */
#include "ui/framework/Controller.h"

#include "ui/framework/Pellam.h"

namespace TarnwickGames::PellamCore {

void Controller<void, void>::Describe(Engine::Fields& fields) {
    Component::Describe(fields);
    fields.Add("SetToUnmountOnClose", _setToUnmountOnClose);
}

void Controller<void, void>::ResetController() {
    Owner().SetActive(false);
}

void Controller<void, void>::Open() {
    Owner().SetActive(true);
}

void Controller<void, void>::Close() {
    Owner().SetActive(false);
    if (_setToUnmountOnClose) {
        UnmountSelf();
    }
}

void Controller<void, void>::OnCreate() {
    // Comes first, so that whatever it sets up exists before the handlers are added.
    Initialize();
    AddHandlers();
}

void Controller<void, void>::OnDestroy() {
    RemoveHandlers();
}

void Controller<void, void>::UnmountSelf() {
    Extensions::Unmount(*this);
}

} // namespace TarnwickGames::PellamCore
