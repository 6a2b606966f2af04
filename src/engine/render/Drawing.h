#pragma once

#include "engine/scene/Handle.h"

#include <vector>

namespace Engine {

class Camera;
class Light;
class MeshRenderer;

/// This run's enabled cameras, renderers and lights. At the end of each frame it fills the DrawList with a view for
/// each camera. Internal to the render folder.
class Drawing : public Receiver {
public:
    Drawing();

    template <class T>
    static void Enlist(T& member) {
        Instance().ListOf<T>().push_back(&member);
    }
    template <class T>
    static void Dismiss(T& member) {
        std::erase(Instance().ListOf<T>(), &member);
    }
    static const std::vector<Camera*>& Cameras() { return Instance()._cameras; }

private:
    static Drawing& Instance();

    template <class T>
    std::vector<T*>& ListOf() {
        if constexpr (std::same_as<T, Camera>) {
            return _cameras;
        } else if constexpr (std::same_as<T, Light>) {
            return _lights;
        } else {
            return _renderers;
        }
    }

    void Present();

    // Members leave these lists in OnDisable, which also runs before they are destroyed.
    std::vector<Camera*> _cameras;
    std::vector<Camera*> _sorted; ///< The cameras in their order for this frame, kept to spare an allocation.
    std::vector<Light*> _lights;
    std::vector<MeshRenderer*> _renderers;
};

} // namespace Engine
