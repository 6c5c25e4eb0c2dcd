#pragma once
// A navigation link between two segments: on each layer it attaches one pair of half-links
// for every stretch of parameters over which both segments lie over areas, the point at
// parameter t of the first segment joined to the point at t of the second. The strip is
// never twisted: the second segment's ends are exchanged at construction when they cross.
//
//   bfx::LinkStripImpl* strip = bfx::CreatePlannerLinkStrip(planner, ledge, floor, params, serial);

#include "bfx/planner/links/LinkBase.h"

namespace bfx {

class LinkStripImpl final : public LinkBase {
 public:
  /// Segments in space coordinates.
  LinkStripImpl(Planner* owner, const LinkSegment& a, const LinkSegment& b, const LinkDat& params, int32_t serial);

  void AttachToLayer(PlannerLayer* layer, IslandChangeList* changes) override;
  /// The point across the strip: the parameter of the point's projection on the nearer
  /// segment, taken on the other.
  Vec3 GetOtherEnd(const Vec3& point) const override;
  LinkSegment GetEndA() const override { return a_; }
  LinkSegment GetEndB() const override { return b_; }

 private:
  LinkSegment a_;
  LinkSegment b_;
};

}  // namespace bfx
