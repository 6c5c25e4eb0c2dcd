/*
 * Joins two points by snapping each to its closest area on a layer and creating one half-link pair
 * between those areas, or nothing on that layer if either end fails.
 */
#include "bfx/planner/links/LinkImpl.h"

#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/links/HalfLinkPairs.h"
#include "bfx/planner/search/AreaFilter.h"

namespace bfx {

LinkImpl::LinkImpl(Planner* owner, const Vec3& a, const Vec3& b, const LinkDat& linkParams, int32_t linkSerial)
    : LinkBase(owner, linkParams, linkSerial), endA_(a), endB_(b) {}

void LinkImpl::AttachToLayer(PlannerLayer* layer, IslandChangeList* changes) {
  const float snap = params.m_distanceA;
  const AreaFilter plain;
  Area* a = layer->FindClosestArea(endA_, plain, snap);
  Area* b = layer->FindClosestArea(endB_, plain, snap);
  if (a == nullptr || b == nullptr) return;
  Vec3 onA;
  Vec3 onB;
  ClosestPointOnArea(&onA, *a, endA_, nullptr);
  ClosestPointOnArea(&onB, *b, endB_, nullptr);
  // The limit is strict: with a radius of 4, an end exactly 4 away does not attach. The negated
  // form also rejects a NaN distance.
  if (!(Vec3Length(onA - endA_) < snap) || !(Vec3Length(onB - endB_) < snap)) return;
  // A point has no width, so each side's segment starts and ends at the same spot.
  CreateHalfLinkPair(*this, *layer, a, {onA, onA}, b, {onB, onB}, changes);
}

Vec3 LinkImpl::GetOtherEnd(const Vec3& point) const {
  const Vec3 toA = endA_ - point;
  const Vec3 toB = endB_ - point;
  return Dot(toB, toB) > Dot(toA, toA) ? endB_ : endA_;
}

}  // namespace bfx
