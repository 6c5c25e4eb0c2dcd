/*
 * Finds the nearest grapple point above a position by passing one visitor over the other sensible
 * owners, with the start, the grapple and the best point so far in a Search record handed through
 * the visitor's untyped pointer.
 */
#include "game/player/grapple/GrapplePointSearch.h"

#include "engine/instance/Instance.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/sensible/SensibleQueries.h"
#include "game/player/grapple/GrappleLimits.h"

namespace zyn {

namespace {

struct Search {
  const Instance* own;
  Instance* grapple;
  Vector3 from;
  GrapplePointChoice best;
  float bestDistanceSquared = 0.0f;
};

void Consider(void* user, Instance& candidate) {
  auto& s = *static_cast<Search*>(user);
  if (&candidate == s.own || !IsGrapplePoint(candidate)) return;
  const Vector3& at = candidate.position;
  // Strictly higher: a point level with the start is refused.
  if (!(at.z > s.from.z)) return;
  const float dx = at.x - s.from.x, dy = at.y - s.from.y, dz = at.z - s.from.z;
  const float d2 = dx * dx + dy * dy + dz * dz;
  const float reach = Grapple::ReachToward(s.grapple, &candidate);
  if (d2 > reach * reach) return;
  // bestDistanceSquared means nothing until a best is set; of two equally distant points the first
  // visited stays.
  if (s.best.instance != nullptr && !(d2 < s.bestDistanceSquared)) return;
  s.best = {&candidate, {at.x, at.y, at.z, 0.0f}};
  s.bestDistanceSquared = d2;
}

}  // namespace

namespace Grapple {

float ReachToward(Instance* grapple, Instance* point) {
  const float limit = GetLengthLimit1(grapple, point);
  // A limit of zero or less counts as unset.
  return limit > 0.0f ? limit : kDefaultGrappleReach;
}

GrapplePointChoice FindGrapplePoint(const Instance* own, Instance* grapple, const Vector3& from) {
  Search search{own, grapple, from, {}};
  ForEachOtherSensibleOwner(own, &Consider, &search);
  return search.best;
}

}  // namespace Grapple
}  // namespace zyn
