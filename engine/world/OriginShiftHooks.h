#pragma once
// What a shift of the world origin or a move of a unit tells the rest of the game, one call
// per subsystem in the order the shift runs them. The least hooks do nothing; each subsystem
// takes its call over as it lands.
//
//   zyn::OriginShiftHooksSlot().Install(worldHooks);

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct StreamUnit;

class OriginShiftHooks {
 public:
  virtual ~OriginShiftHooks() = default;
  /// The scene's origin and the navigation move by `offset`.
  virtual void ShiftSceneOrigin(const Vector3& offset) = 0;
  virtual void ShiftNavigation(const Vector3& offset) = 0;
  /// The camera's per-unit offset entry of `unit`.
  virtual void RecordCameraUnitOffset(StreamUnit& unit, const Vector3& offset) = 0;
  /// The unit's instance streaming, IMF node bounds, markers, lights and sounds, and the
  /// instances standing in it, move by `offset`.
  virtual void MoveUnitContents(StreamUnit& unit, const Vector3& offset) = 0;
  /// Effects, dynamic lights, action graphs, the camera, waiting distance births and the
  /// render views move by `offset`.
  virtual void ShiftWorldSystems(const Vector3& offset) = 0;
  /// The collision world and the gameplay positions move by `offset`.
  virtual void ShiftCollisionWorld(const Vector3& offset) = 0;
  virtual void ShiftGameplayPositions(const Vector3& offset) = 0;
};

/// The hooks in force.
ServiceSlot<OriginShiftHooks>& OriginShiftHooksSlot();

}  // namespace zyn
