/*
 * Supplies the fallback links and the slot through which the multibody client reaches an
 * instance's components. While nothing else is in the slot, calls land on a stateless object that
 * answers null, false, zero or nothing, so callers take their no-component paths.
 */
#include "game/physics/multibody/MultibodyInstanceLinks.h"

namespace zyn {

namespace {

class LeastInstanceLinks final : public MultibodyInstanceLinks {
 public:
  const CollisionSet* FindCollisionSet(Instance&, uint32_t) override { return nullptr; }
  bool GetGroupMasks(Instance&, uint32_t[3]) override { return false; }
  StaticShapeList** StaticShapesField(Instance&) override { return nullptr; }
  Vector3 BoneRestPosition(Instance&, uint32_t) override { return Vector3{}; }
  bool GetSegmentMatrix(Instance&, uint32_t, Matrix*) override { return false; }
  bool GetPreviousSegmentMatrix(Instance&, uint32_t, Matrix*) override { return false; }
  // The count must be written even with a null result, since MoveInstanceAndChildren tests the
  // count, not the pointer, to choose its path.
  Matrix* MatricesToMove(Instance&, uint32_t* count) override {
    *count = 0;
    return nullptr;
  }
  bool GetUberSectionPosition(Instance&, Vector3*) override { return false; }
  const FamilyMarker* ModelMarkers(Instance&, uint32_t, uint32_t* count) override {
    *count = 0;
    return nullptr;
  }
  bool ResolveMarkerMatrix(Instance&, uint32_t, Matrix*) override { return false; }
  bool GetPlayerAnchorMatrix(Instance&, Matrix*) override { return false; }
  bool InAlternateStance(Instance&) override { return false; }
  bool NpcStatePropertyHolds(Instance&) override { return false; }
  void RunNpcProxyHooks(Instance&) override {}
  bool SetSoundParameter(Instance&, uint32_t, float) override { return false; }
  Vector3 WindAt(Instance&, const Vector3&) override { return Vector3{}; }
};

}  // namespace

ServiceSlot<MultibodyInstanceLinks>& MultibodyInstanceLinksSlot() {
  // Built before the slot that is given it, and so destroyed after that slot.
  static LeastInstanceLinks least;
  static ServiceSlot<MultibodyInstanceLinks> slot(least);
  return slot;
}

MultibodyInstanceLinks& GetMultibodyInstanceLinks() { return MultibodyInstanceLinksSlot().Get(); }

}  // namespace zyn
