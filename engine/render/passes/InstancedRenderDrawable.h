#pragma once
// Drawables that may share one instanced draw: a pass's bucket links neighbouring drawables
// of this type and class into runs that the back end accepts as instanceable, and the first
// member of a run is drawn with the run's length as its instance count.
//
//   bucket.LinkRuns(functionSet, instancing);            // after the bucket is sorted
//   bucket.DrawInstanced(drawRow, functionSet, instancing);
//
// Function set 2 keeps runs of its own, linked when its pass draws; the other function sets
// share one set of runs, the first pass to link a drawable deciding its run. Drawables live
// in frame memory, so their links last one frame.

#include <cstdint>

#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

/// The drawable type whose drawables are InstancedRenderDrawables.
inline constexpr uint16_t kInstancedDrawableType = 1;
/// The function set whose runs are kept apart and linked at draw time.
inline constexpr uint32_t kOwnRunsFunctionSet = 2;
/// The function set whose link walk only clears links (its draws are never instanced).
inline constexpr uint32_t kUnlinkedFunctionSet = 1;

class InstancedRenderDrawable : public IRenderDrawable {
 public:
  InstancedRenderDrawable() { type = kInstancedDrawableType; }

  /// The next member of the drawable's run for the other function sets and for function set
  /// 2; null at a run's end or outside one.
  InstancedRenderDrawable* runNext = nullptr;
  InstancedRenderDrawable* runNextOwnSet = nullptr;
  uintptr_t runReserved = 0;
  /// The drawable's place in its run (1, 2, 3 ...), for the other function sets and for
  /// function set 2; 0 outside a run.
  uint32_t runIndex = 0;
  uint32_t runIndexOwnSet = 0;

 protected:
  ~InstancedRenderDrawable() = default;
};

/// What the back end says about instancing: whether two drawables can share one draw, and
/// the instance count of the draw that follows.
class RenderInstancing {
 public:
  /// True when `next` may join the run whose last member so far is `last` (both of one class).
  virtual bool CanInstanceTogether(uint32_t functionSet, const InstancedRenderDrawable& last,
                                   const InstancedRenderDrawable& next) const = 0;
  /// The instance count of the next draw.
  virtual void SetInstanceCount(uint32_t count) = 0;

 protected:
  ~RenderInstancing() = default;
};

/// The instance count a drawable's draw is given in function set `functionSet`: its run's
/// length (at least 1) for the first member of a run or a drawable in none, 1 for drawables
/// of other types, and 0 (leave the count as it is) for the later members of a run.
uint32_t InstanceCountFor(IRenderDrawable* drawable, uint32_t functionSet);

/// A back end without instancing: no two drawables share a draw, counts are ignored.
RenderInstancing& NoRenderInstancing();

}  // namespace zyn
