/*
 * Tests a star count against the config's minimum, or a default `QuilletConfig`'s when none is
 * there.
 */
#include "engagement/rating/StarButton.h"

#include "engagement/rating/Quillet.h"

namespace TarnwickGames::QuilletModule::Views {

bool AllowsReview(int stars) {
    const auto config = Quillet::Config();
    return stars >= (config ? config->MinimumStarsRequired : QuilletConfig().MinimumStarsRequired);
}

} // namespace TarnwickGames::QuilletModule::Views
