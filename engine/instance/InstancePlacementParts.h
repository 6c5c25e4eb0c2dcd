#pragma once
// What placing an instance asks of the subsystems that own its placement: the transform
// component's matrices and bones, the rigid body, the object's markers, the player record,
// the frame's time step, ray casts and the world layer's instance move. Until they install
// theirs, the least parts have none of these (no matrices, bodies, markers or hits; a time
// step of one 30 Hz frame).
//
//   zyn::ScopedService<zyn::InstancePlacementParts> use(zyn::InstancePlacementPartsSlot(), fake);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class InstancePlacementParts {
 public:
  virtual ~InstancePlacementParts() = default;
  /// The transform component's world matrix; null without one or while it is not built.
  virtual const Matrix* FindWorldMatrix(Instance& instance) = 0;
  /// The translations of the first matrix of the transform's current and previous arrays;
  /// false without a transform component.
  virtual bool FindTransformMotion(Instance& instance, Vector3& current, Vector3& previous) = 0;
  /// The bone matrix of an index of the current model; false when there is none.
  virtual bool FindBoneMatrix(Instance& instance, int32_t bone, Matrix& out) = 0;
  /// Bones of the current model (its alternative count when asked and it has one).
  virtual uint32_t BoneCount(Instance& instance, bool alternative) = 0;
  /// The first marker of the id over the object's models and their marker lists: its
  /// offset and its bone; false when no model has it.
  virtual bool FindMarker(Instance& instance, uint32_t markerId, Vector3& offset, int32_t& bone) = 0;
  /// The rigid body's body velocity; false without a body.
  virtual bool FindBodyVelocity(Instance& instance, Vector3& out) = 0;
  /// Moves the rigid body's body (when it has one) to the matrix.
  virtual void MoveBody(Instance& instance, const Matrix& world) = 0;
  /// A player instance's movement velocity from its player record; false without one.
  virtual bool FindPlayerVelocity(Instance& instance, Vector3& out) = 0;
  /// Gives a player object's record its heading.
  virtual void SetPlayerHeading(Instance& instance, float heading) = 0;
  /// Resets a player object's record after a move.
  virtual void ResetPlayer(Instance& instance) = 0;
  /// The time step the game keeps for the current frame.
  virtual float FrameTimeStep() = 0;
  /// Casts a ray through the collision world; true with the first hit point.
  virtual bool CastRay(const Vector3& from, const Vector3& to, uint32_t mask, Vector3& hit) = 0;
  /// Moves the instance with a full update, as setting its position does.
  virtual void MoveInstance(Instance& instance, const Vector3& position) = 0;
};

/// The parts in force.
ServiceSlot<InstancePlacementParts>& InstancePlacementPartsSlot();

/// Half the height of the ground snap's ray, above and below the position.
inline constexpr float kGroundSnapReach = 30.0f;
/// Collision masks of the ground snap's ray: player objects and the rest.
inline constexpr uint32_t kGroundSnapPlayerMask = 0x2418C7;
inline constexpr uint32_t kGroundSnapMask = 3;

/// The translation of the instance's bone `index` (index >= 0) or the position of marker
/// -index (index < 0); false when it has no such bone or marker.
bool GetInstanceSegmentPosition(Instance& instance, int32_t index, Vector3& out);

}  // namespace zyn
