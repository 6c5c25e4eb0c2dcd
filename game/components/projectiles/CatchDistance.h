#pragma once
// How near a projectile must come to be caught by its launcher: a first global override, the
// launcher's own catch record, a second global override, else the projectile's own catch
// distance. The records are the catch parts' answers; the least parts know none (no launcher
// record, an own distance of 0).
//
//   zyn::SetCatchDistanceOverrides(0.0f, 0.0f);                 // unset both
//   const float reach = zyn::GetCatchDistance(item, target);   // 0: no reach

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class CatchDistanceParts {
 public:
  virtual ~CatchDistanceParts() = default;
  /// The catch record value of the launcher; false when it has no catch record.
  virtual bool LauncherCatchDistance(const Instance& launcher, float& out) = 0;
  /// The projectile's own catch distance.
  virtual float OwnCatchDistance(const Instance& projectile) = 0;
};

class LeastCatchDistanceParts final : public CatchDistanceParts {
 public:
  bool LauncherCatchDistance(const Instance&, float&) override { return false; }
  float OwnCatchDistance(const Instance&) override { return 0.0f; }
};

ServiceSlot<CatchDistanceParts>& CatchDistancePartsSlot();

/// The two global overrides; 0 or below leaves each unset.
void SetCatchDistanceOverrides(float first, float second);
float GetCatchDistance(const Instance& projectile, const Instance& launcher);

}  // namespace zyn
