/*
 * Gives access to the one DrawList that a run shares.
 */
#include "engine/render/DrawList.h"

#include "engine/runtime/Runtime.h"

namespace Engine {

DrawList& DrawList::Current() {
    return PerRun<DrawList>();
}

} // namespace Engine
