#pragma once
// Instances animated by their object type's graph: a birth gives the instance an animated
// component when its object has a registered graph set and its model has bones; each frame
// the animation phase advances every component; the instance's transform rebuild then poses
// its bones from the graph.
//
//   zyn::StartAnimatedInstance(*deer);                    // birth; null: not animated
//   zyn::AdvanceAnimatedInstances(frameTime);             // once a frame, the animation phase
//   zyn::SetAnimatedByFamily(*player);                    // her frame advances her instead
//   zyn::PoseAnimatedInstance(*deer, transform->current, transform->matrixCount);
//   zyn::RestartInstanceAnimation(*deer);                 // placed anew: from its rest pose

#include <cstdint>

namespace zyn {

class AnimatedComponent;
class Instance;
struct Matrix;

/// The owner's component, made over its current model's skeleton and its object type's graph
/// set and started; null when the object has no graph set or the model no bones, or when none
/// could be made. An owner that already has one keeps it.
AnimatedComponent* StartAnimatedInstance(Instance& owner);
/// Advances the component by `frameTime` 30 Hz frames (after taking its owner's current model's
/// skeleton when the model changed) and marks its owner's transform for a rebuild (the rebuild
/// builds the pose).
void AdvanceAnimatedComponent(AnimatedComponent& animated, float frameTime);
/// AdvanceAnimatedComponent for every component but those whose owner's family animates it.
void AdvanceAnimatedInstances(float frameTime);

/// From now on the owner's family advances its animation in its own per-frame callback (the
/// player's frame does): the frame's animation passes leave the owner's advance, and its
/// layered player's per-frame step, to that callback. Kept until the owner's animation goes
/// with it (its removal destroys its animated component or its layered player).
void SetAnimatedByFamily(const Instance& owner);
bool IsAnimatedByFamily(const Instance& owner);
/// The owner's family no longer animates it; every owner's (the instance system is cleared).
void ForgetAnimatedByFamily(const Instance& owner);
void ForgetAllAnimatedByFamily();
/// A placed owner's animation starts over: its bones take the rest pose, its previous pose is
/// dropped (nothing blends from where it stood), and its graph's root restarts; false when it
/// has neither a transform nor an animated component.
bool RestartInstanceAnimation(Instance& owner);
/// Builds the owner's pose into `bones` (bone 0 on, the transform's root slot just before it);
/// false when the owner has no component, its transform has no root slot before `bones`, or
/// `count` is below the skeleton's bone count.
bool PoseAnimatedInstance(Instance& owner, Matrix* bones, uint32_t count);

}  // namespace zyn
