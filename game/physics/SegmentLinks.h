#pragma once
// The collision links that hold an instance's segments to the bodies of what hangs on them:
// a child that leaves a segment has that segment's link released. The rigid-body layer
// installs its own once it keeps segment links; the least links hold none.
//
//   zyn::GetSegmentLinks().ReleaseSegmentLink(parent, segment);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class SegmentLinks {
 public:
  virtual ~SegmentLinks() = default;
  /// Releases the collision link of the instance's segment (a model segment index).
  virtual void ReleaseSegmentLink(Instance& instance, int16_t segment) = 0;
};

ServiceSlot<SegmentLinks>& SegmentLinksSlot();
/// The links in force; never null.
SegmentLinks& GetSegmentLinks();

}  // namespace zyn
