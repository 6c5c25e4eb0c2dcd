#pragma once
// The ground as the family objects' settle routine reaches it: the game's ground probe, the
// projected motion of an instance in flight and the move of its segment matrices all belong to
// the game's shared utilities above this layer, which install them at start-up. The least
// ground finds nothing, so nothing settles.
//
//   const uint32_t result = zyn::GetFamilyGround().ProbeGround(*crate, reach, 3, slopeLimit);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class FamilyGround {
 public:
  virtual ~FamilyGround() = default;
  /// Probes below the instance, starting `reach` above it and reaching `reach` below; answers
  /// the probe's result bits (0x4: riding a carrier, whose ride moved the matrices itself).
  virtual uint32_t ProbeGround(Instance& instance, float reach, uint32_t flags, float slopeLimit) = 0;
  /// The instance's projected motion (per 30 Hz frame); false when it has none.
  virtual bool FindMotion(Instance& instance, Vector3& velocity, Vector3& acceleration) = 0;
  /// Moves the segment matrices of the instance (and its hierarchy chain) by a displacement.
  virtual void ShiftSegmentMatrices(Instance& instance, const Vector3& displacement) = 0;
};

/// No ground, no motion: every probe answers 0 and moves nothing.
class LeastFamilyGround final : public FamilyGround {
 public:
  uint32_t ProbeGround(Instance&, float, uint32_t, float) override { return 0; }
  bool FindMotion(Instance&, Vector3&, Vector3&) override { return false; }
  void ShiftSegmentMatrices(Instance&, const Vector3&) override {}
};

ServiceSlot<FamilyGround>& FamilyGroundSlot();
/// The ground in force; never null.
inline FamilyGround& GetFamilyGround() { return FamilyGroundSlot().Get(); }

}  // namespace zyn
