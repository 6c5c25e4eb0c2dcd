#pragma once
// What the game's uber joint parts share: a section's rigid body, an instance's frame at one
// of its model markers, and the composite that a joint's user word names by handle (the
// composite may be gone, or going with every other instance, by the time the world reports
// the joint).
//
//   joint->user = zyn::UberCompositeWord(composite);
//   if (zyn::UberObjectComposite* owner = zyn::UberCompositeOfWord(joint->user)) ...

#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

class Instance;
class PhysicsBody;
class PhysicsJoint;
class UberObjectComposite;

/// The instance's rigid body, or null.
PhysicsBody* UberSectionBody(const Instance* instance);
/// The instance's world matrix, moved to its model marker when the marker resolves.
Matrix UberMarkerFrame(Instance& instance, uint32_t model, uint32_t marker);
/// The user word that names the composite by handle.
void* UberCompositeWord(const Instance& composite);
/// The composite a user word names; null when it is gone or every instance is being freed.
UberObjectComposite* UberCompositeOfWord(void* word);
/// The removal callback of the composites' joints: the world freed one on its own.
void OnUberJointRemoved(void* user, PhysicsJoint* joint);

}  // namespace zyn
