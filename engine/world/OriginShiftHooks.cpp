/*
 * Supplies the origin-shift hooks in force until others are installed; each call does nothing, so
 * callers need no null check.
 */
#include "engine/world/OriginShiftHooks.h"

namespace zyn {

namespace {

class LeastOriginShiftHooks final : public OriginShiftHooks {
 public:
  void ShiftSceneOrigin(const Vector3& /*offset*/) override {}
  void ShiftNavigation(const Vector3& /*offset*/) override {}
  void RecordCameraUnitOffset(StreamUnit& /*unit*/, const Vector3& /*offset*/) override {}
  void MoveUnitContents(StreamUnit& /*unit*/, const Vector3& /*offset*/) override {}
  void ShiftWorldSystems(const Vector3& /*offset*/) override {}
  void ShiftCollisionWorld(const Vector3& /*offset*/) override {}
  void ShiftGameplayPositions(const Vector3& /*offset*/) override {}
};

}  // namespace

ServiceSlot<OriginShiftHooks>& OriginShiftHooksSlot() {
  // Both are built on the first call, `least` first because the slot is constructed from it;
  // destruction runs in reverse.
  static LeastOriginShiftHooks least;
  static ServiceSlot<OriginShiftHooks> slot(least);
  return slot;
}

}  // namespace zyn
