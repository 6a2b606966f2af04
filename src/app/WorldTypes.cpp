#include "app/Types.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Clip.h"
#include "engine/animation/Spline.h"
#include "engine/animation/Timeline.h"

namespace App {

void RegisterWorldTypes(Engine::TypeRegistry& types) {
    using namespace Engine;
    types.Add<AnimationClip, AnimatorController, Animator, SplineContainer, TimelineAsset, PlayableDirector>();
}

} // namespace App
