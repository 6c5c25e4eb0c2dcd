#pragma once
// What a shift of the world origin asks of the game so far: the multibody client's physics
// world (its bodies, collision entries, broad phase, joints, contacts and ropes) moves with
// it. The scene, navigation, camera, unit contents, world systems and gameplay positions
// are not built yet and are left alone.
//
//   zyn::InstallGamePhysicsServices();   // installs these hooks with the rest

#include "engine/world/OriginShiftHooks.h"

namespace zyn {

class GameOriginShiftHooks final : public OriginShiftHooks {
 public:
  void ShiftSceneOrigin(const Vector3&) override {}
  void ShiftNavigation(const Vector3&) override {}
  void RecordCameraUnitOffset(StreamUnit&, const Vector3&) override {}
  void MoveUnitContents(StreamUnit&, const Vector3&) override {}
  void ShiftWorldSystems(const Vector3&) override {}
  /// Nothing before the client's world is set up.
  void ShiftCollisionWorld(const Vector3& offset) override;
  void ShiftGameplayPositions(const Vector3&) override {}
};

}  // namespace zyn
