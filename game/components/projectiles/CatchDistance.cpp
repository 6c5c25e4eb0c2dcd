/*
 * Tries the sources in a fixed order and returns the first that applies, so the first override
 * beats even a launcher's record; the overrides are one shared static pair.
 */
#include "game/components/projectiles/CatchDistance.h"

namespace zyn {

namespace {

struct CatchOverrides {
  float first = 0.0f;
  float second = 0.0f;
};

CatchOverrides& Overrides() {
  static CatchOverrides overrides;  // main thread only
  return overrides;
}

}  // namespace

ServiceSlot<CatchDistanceParts>& CatchDistancePartsSlot() {
  static LeastCatchDistanceParts least;
  static ServiceSlot<CatchDistanceParts> slot(least);
  return slot;
}

void SetCatchDistanceOverrides(float first, float second) { Overrides() = {first, second}; }

float GetCatchDistance(const Instance& projectile, const Instance& launcher) {
  const CatchOverrides& overrides = Overrides();
  if (overrides.first > 0.0f) return overrides.first;
  CatchDistanceParts& parts = CatchDistancePartsSlot().Get();
  float record = 0.0f;
  // A record of 0 still counts as an answer: neither the second override nor the projectile's own
  // distance is consulted.
  if (parts.LauncherCatchDistance(launcher, record)) return record;
  if (overrides.second > 0.0f) return overrides.second;
  return parts.OwnCatchDistance(projectile);
}

}  // namespace zyn
