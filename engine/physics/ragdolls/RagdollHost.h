#pragma once
// What a ragdoll needs of the character it belongs to: the ragdoll component, the skeleton
// and its bone matrices, the frame time and the collide component. The game's ragdoll
// component implements it; the physics layer never sees the instance itself.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/skinning/SkeletonSegment.h"

namespace zyn {

class Instance;
class PhysicsWorld;
class Ragdoll;

class RagdollHost {
 public:
  virtual ~RagdollHost() = default;

  /// The character (opaque here): stored in the ragdoll and its shapes' user records.
  virtual Instance* GetInstance() = 0;
  /// The world of the game's multibody client; null: no ragdoll can be built.
  virtual PhysicsWorld* GetWorld() = 0;
  /// While online, a character linked to its player lets that link go first.
  virtual void ReleaseLinkedInstance() = 0;
  /// The instance variable "ragdoll_activation_disabled".
  virtual bool IsActivationDisabled() = 0;
  /// Whether the character has a ragdoll component.
  virtual bool HasRagdoll() = 0;
  /// Creates the ragdoll component (its value and bone definition picked); its ragdoll.
  virtual Ragdoll* CreateRagdoll() = 0;
  /// Removes the ragdoll component (its destruction removes the bodies).
  virtual void RemoveRagdoll() = 0;
  /// Clears the collide component's no-active-primitives bit and wakes its shapes.
  virtual void EnableCollision() = 0;
  /// Marks the transform component (flag bit 2), sets the collide component's disabled bit
  /// (bit 3) and wakes its shapes.
  virtual void DisableCollision() = 0;
  /// The collide component's three collision filter words.
  virtual void GetCollisionFilter(uint32_t out[3]) = 0;
  /// Records half a bone's vector in the component's bone table (bone 0 also gives its two
  /// points and whether the root is driven).
  virtual void RecordBone(uint32_t index, const Vector3& halfBone, const Vector3& pointA, const Vector3& pointB,
                          bool driven) = 0;
  /// Hands the description's component value over.
  virtual void SetComponentValue(uint32_t value) = 0;

  /// The skeleton's bone records (the rest pose) and their count.
  virtual const SkeletonSegment* GetSkeleton(uint32_t* count) = 0;
  /// World matrices of the skeleton's segments, this frame's or the previous frame's; null
  /// when the character has none.
  virtual const Matrix* GetBoneMatrices(bool previousFrame) = 0;
  /// The frame time in frames of the 30 Hz clock.
  virtual float GetFrameTime() = 0;
  /// The character's position and orientation.
  virtual Vector3 GetPosition() = 0;
  virtual void SetPosition(const Vector3& position) = 0;
  virtual Quaternion GetOrientation() = 0;
  /// Turns the character (its Euler angles follow).
  virtual void SetOrientation(const Quaternion& orientation) = 0;
};

}  // namespace zyn
