/*
 * Hands out the segment-link service through a slot whose default does nothing.
 */
#include "game/physics/SegmentLinks.h"

namespace zyn {

namespace {

class LeastSegmentLinks final : public SegmentLinks {
 public:
  void ReleaseSegmentLink(Instance&, int16_t) override {}
};

}  // namespace

ServiceSlot<SegmentLinks>& SegmentLinksSlot() {
  // Comes before the slot, whose constructor takes a reference to it.
  static LeastSegmentLinks least;
  static ServiceSlot<SegmentLinks> slot(least);
  return slot;
}

SegmentLinks& GetSegmentLinks() { return SegmentLinksSlot().Get(); }

}  // namespace zyn
