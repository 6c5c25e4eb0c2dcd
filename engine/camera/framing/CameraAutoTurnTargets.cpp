/*
 * Supplies the service slot for auto-turn targets, filled at first by a fallback that finds none.
 */
#include "engine/camera/framing/CameraAutoTurnTargets.h"

namespace zyn {

namespace {

class NoAutoTurnTargets final : public CameraAutoTurnTargets {
 public:
  bool FindTarget(const Instance&, Vector3*) override { return false; }
};

}  // namespace

ServiceSlot<CameraAutoTurnTargets>& CameraAutoTurnTargetsSlot() {
  // Declared before the slot that refers to it, so it is also destroyed later.
  static NoAutoTurnTargets least;
  static ServiceSlot<CameraAutoTurnTargets> slot(least);
  return slot;
}

}  // namespace zyn
