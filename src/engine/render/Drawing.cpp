/*
 * Gathers the enlisted cameras, lights and renderers into the DrawList. The constructor hooks
 * Present to the frame's Present phase. Present sorts the cameras by rising depth and gives each a
 * view holding the shared light and the meshes that its culling mask admits.
 */
#include "engine/render/Drawing.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace Engine {

Drawing::Drawing() {
    Runtime::Current().During(FramePhase::Present).Subscribe({this, &Drawing::Present});
}

Drawing& Drawing::Instance() {
    return PerRun<Drawing>();
}

void Drawing::Present() {
    std::vector<Camera*>& cameras = _sorted;
    cameras.assign(_cameras.begin(), _cameras.end());
    // Stable, without the buffer that a library's stable sort takes: there are only a few cameras.
    for (std::size_t index = 1; index < cameras.size(); ++index) {
        for (std::size_t at = index; at > 0 && cameras[at]->Depth() < cameras[at - 1]->Depth(); --at) {
            std::swap(cameras[at], cameras[at - 1]);
        }
    }
    // The light enlisted first wins; with none, a default DrawLight serves.
    const DrawLight light = _lights.empty() ? DrawLight{} : _lights.front()->ToDraw();
    auto& list = DrawList::Current();
    for (const Camera* camera : cameras) {
        DrawView& view = list.AddView(camera->ToView());
        view.light = light;
        for (const MeshRenderer* renderer : _renderers) {
            // A renderer on layer 3 has mask 1 << 3 = 8, so a view with culling mask 12 takes it.
            if (DrawMesh mesh = renderer->ToDraw(); mesh.mesh && (mesh.layerMask & view.cullingMask) != 0) {
                view.meshes.push_back(std::move(mesh));
            }
        }
    }
}

} // namespace Engine
