/*
 * Links neighbouring drawables of a bucket into instanced runs and turns those links into instance
 * counts. LinkRuns writes the run pointers and indices into the drawables themselves, and
 * InstanceCountFor reads them back at draw time, so linking has to come first. Function set 2 uses
 * its own pair of fields, so relinking it leaves the runs of the other sets untouched.
 */
#include <cassert>
#include <typeinfo>

#include "engine/render/passes/InstancedRenderDrawable.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"

namespace zyn {

namespace {

class NoInstancing final : public RenderInstancing {
 public:
  bool CanInstanceTogether(uint32_t, const InstancedRenderDrawable&, const InstancedRenderDrawable&) const override {
    return false;
  }
  void SetInstanceCount(uint32_t) override {}
};

InstancedRenderDrawable* AsInstanced(IRenderDrawable* drawable) {
  // Every drawable of the instanced type derives from InstancedRenderDrawable.
  assert(dynamic_cast<InstancedRenderDrawable*>(drawable) != nullptr);
  return static_cast<InstancedRenderDrawable*>(drawable);
}

}  // namespace

RenderInstancing& NoRenderInstancing() {
  static NoInstancing none;
  return none;
}

uint32_t InstanceCountFor(IRenderDrawable* drawable, uint32_t functionSet) {
  if (drawable->type != kInstancedDrawableType) return 1;
  const InstancedRenderDrawable* member = AsInstanced(drawable);
  const bool ownRuns = functionSet == kOwnRunsFunctionSet;
  // Only the first member carries the count. In a run of three the answers are 3, 0 and 0.
  if ((ownRuns ? member->runIndexOwnSet : member->runIndex) > 1) return 0;
  const InstancedRenderDrawable* lastMember = member;
  for (;;) {
    const InstancedRenderDrawable* next = ownRuns ? lastMember->runNextOwnSet : lastMember->runNext;
    if (next == nullptr) break;
    lastMember = next;
  }
  // The last member's index is the run's length. A drawable in no run is its own last member with
  // index 0, which becomes 1.
  const uint32_t length = ownRuns ? lastMember->runIndexOwnSet : lastMember->runIndex;
  return length > 1 ? length : 1;
}

void PassBucket::LinkRuns(uint32_t functionSet, const RenderInstancing& instancing) const {
  const bool ownRuns = functionSet == kOwnRunsFunctionSet;
  InstancedRenderDrawable* last = nullptr;  // the drawable a run may go on from
  for (const PassNode* node = head; node != nullptr; node = node->next) {
    if (node->drawable->type != kInstancedDrawableType) {
      // A drawable of another type breaks the run, since only direct neighbours in the list may
      // share a draw.
      last = nullptr;
      continue;
    }
    InstancedRenderDrawable* member = AsInstanced(node->drawable);
    if (ownRuns) {
      // Function set 2 links its runs afresh each time its pass draws.
      member->runNextOwnSet = nullptr;
      member->runIndexOwnSet = 0;
    } else if (member->runIndex != 0) {
      // Clearing this stops a later free drawable from being hooked onto a run that is already
      // linked, which would overwrite its links.
      last = nullptr;  // in a run an earlier pass linked
      continue;
    } else if (functionSet == kUnlinkedFunctionSet) {
      member->runNext = nullptr;
      // Leaves last null, so function set 1 never reaches the linking below.
      continue;
    }
    if (last != nullptr && IsSameDrawableClass(last, member) &&
        instancing.CanInstanceTogether(functionSet, *last, *member)) {
      // Indices grow along the run: the first pair becomes 1 and 2, and a third member gets 3. A
      // lone drawable keeps 0.
      uint32_t& lastIndex = ownRuns ? last->runIndexOwnSet : last->runIndex;
      if (lastIndex == 0) lastIndex = 1;  // the run's first member
      (ownRuns ? last->runNextOwnSet : last->runNext) = member;
      (ownRuns ? member->runIndexOwnSet : member->runIndex) = lastIndex + 1;
    }
    // Also done when the member was refused, so that it can start a run with the next one.
    last = member;
  }
}

}  // namespace zyn
