/*
 * Gives the page template's back button its handler and instantiates the template for the three
 * pages here, so the header can leave out the body and UIManager.
 */
#include "ui/screens/Pages.h"

#include "engine/runtime/Runtime.h"
#include "ui/screens/UIManager.h"

namespace Game::UI {

using Managers::UIManager;

namespace Controllers {

template <class TView, class TModel>
void PageController<TView, TModel>::BackClicked() {
    PlayClick();
    if (UIManager* hub = UIManager::Instance()) {
        hub->MapButtonClicked();
    }
}

template class PageController<Views::InventoryView>;
template class PageController<Views::MissionView>;
template class PageController<Views::TeamLeaderView>;

} // namespace Controllers
} // namespace Game::UI
