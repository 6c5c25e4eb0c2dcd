#pragma once
// A navigation link between two points: on each layer whose areas lie within its snap
// radius of both ends it attaches one pair of half-links, from the area nearest its first
// end to the area nearest its second.
//
//   bfx::LinkImpl* link = bfx::CreatePlannerLink(planner, a, b, params, serial);

#include "bfx/planner/links/LinkBase.h"

namespace bfx {

class LinkImpl final : public LinkBase {
 public:
  /// Ends in space coordinates.
  LinkImpl(Planner* owner, const Vec3& a, const Vec3& b, const LinkDat& params, int32_t serial);

  void AttachToLayer(PlannerLayer* layer, IslandChangeList* changes) override;
  /// The end farther from the point (the first when both are as far).
  Vec3 GetOtherEnd(const Vec3& point) const override;
  LinkSegment GetEndA() const override { return {endA_, endA_}; }
  LinkSegment GetEndB() const override { return {endB_, endB_}; }

 private:
  Vec3 endA_;
  Vec3 endB_;
};

}  // namespace bfx
