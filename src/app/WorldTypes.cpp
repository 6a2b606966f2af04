/*
 * Registers the engine types that make up a scene: animation, meshes, physics, rigs, cameras and
 * video. It is the first list that RegisterTypes runs. Interface, input and audio types are engine
 * types too, but they are in the canvas and module lists.
 */
#include "app/Types.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Clip.h"
#include "engine/animation/Particles.h"
#include "engine/animation/Rig.h"
#include "engine/animation/Spline.h"
#include "engine/animation/Timeline.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/Impulse.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/video/VideoPlayer.h"

namespace App {

// The directive is inside the function, so the parameter's type still needs its Engine:: prefix.
void RegisterWorldTypes(Engine::TypeRegistry& types) {
    using namespace Engine;
    types.Add<AnimationClip, AnimatorController, Animator, SplineContainer, TimelineAsset, PlayableDirector>();
    types.Add<MeshRenderer, MeshAsset, Camera, Light>();
    types.Add<Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, CharacterJoint>();
    types.Add<RigBuilder, Rig, TwoBoneIKConstraint, MultiAimConstraint, BoneBinding, ParticleSystem, Trail>();
    types.Add<VirtualCamera, CameraBrain, ImpulseSource, ImpulseListener>();
    types.Add<VideoPlayer>();
}

} // namespace App
