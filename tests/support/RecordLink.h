#pragma once
// A link whose half-link pairs a test attaches by hand, for tests of what follows links
// before links place themselves.

#include "bfx/planner/links/LinkBase.h"

namespace test {

class RecordLink final : public bfx::LinkBase {
 public:
  RecordLink(bfx::Planner* owner, const bfx::LinkDat& params) : LinkBase(owner, params, 1) {}
  void AttachToLayer(bfx::PlannerLayer*, bfx::IslandChangeList*) override {}
  bfx::Vec3 GetOtherEnd(const bfx::Vec3& point) const override { return point; }
  bfx::LinkSegment GetEndA() const override { return {}; }
  bfx::LinkSegment GetEndB() const override { return {}; }
};

}  // namespace test
