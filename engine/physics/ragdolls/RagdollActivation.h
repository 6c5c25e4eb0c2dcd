#pragma once
// Turning a character into a ragdoll: the description is checked against the skeleton, the
// ragdoll component created, every bone built from the current pose, and the bodies handed
// the pose and velocity the animation had, so the fall continues it.
//
//   if (!zyn::ActivateRagdoll(host, desc, false)) the character stays animated;
//   ...
//   zyn::DeactivateRagdoll(host);

#include "engine/physics/ragdolls/RagdollDesc.h"

namespace zyn {

class RagdollHost;

/// True when the ragdoll was built. Refused (nothing left behind): activation disabled, no
/// bones, a ragdoll already there, a description the skeleton cannot carry, no world, or any
/// bone that cannot be built. previousFrame takes the poses from the previous frame's matrices.
bool ActivateRagdoll(RagdollHost& host, const RagdollDesc& desc, bool previousFrame);

/// Removes the ragdoll component; with disableCollision the character's collision is
/// switched off too.
void DeactivateRagdoll(RagdollHost& host, bool disableCollision);

}  // namespace zyn
