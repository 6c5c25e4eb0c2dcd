#pragma once
// What the grapple asks of a player character holding it: the rescue target and rescue point
// her rescue line may go to, whether her rope pulls, the water level she is in, and where her
// aimed grapple target is kept. The least parts know no player record: no facts, and the
// target point goes nowhere.
//
//   zyn::GrappleHolderFacts facts;
//   if (zyn::GetGrappleHolderParts().Facts(holder, facts) && facts.pullMode) ...

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

struct GrappleHolderFacts {
  bool rescueTarget = false;  ///< her record's rescue-target bit
  Vector3 rescueTargetPoint = {};
  Vector3 rescuePoint = {};
  bool pullMode = false;
  bool inWaterVolume = false;  ///< she has a current water volume
  float waterLevel = 0.0f;     ///< that volume's level
};

class GrappleHolderParts {
 public:
  virtual ~GrappleHolderParts() = default;
  /// What the grapple reads of the player; false when the instance has no player record.
  virtual bool Facts(const Instance& player, GrappleHolderFacts& out) = 0;
  /// Keeps the point as the player's grapple target point.
  virtual void SetGrappleTargetPoint(Instance& player, const Vector3& point) = 0;
};

class LeastGrappleHolderParts final : public GrappleHolderParts {
 public:
  bool Facts(const Instance&, GrappleHolderFacts&) override { return false; }
  void SetGrappleTargetPoint(Instance&, const Vector3&) override {}
};

ServiceSlot<GrappleHolderParts>& GrappleHolderPartsSlot();
inline GrappleHolderParts& GetGrappleHolderParts() { return GrappleHolderPartsSlot().Get(); }

}  // namespace zyn
