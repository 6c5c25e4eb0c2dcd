#pragma once
// The stretch of a walking mover's route around the area it stands in, unfolded into one
// plane: up to 15 consecutive areas (at most 5 before the current one and 9 after it) whose
// copies fit a fixed budget of 2940 bytes, each with the matrix that maps the unfolded
// plane back onto it and that matrix's inverse. The window grows only across shared edges,
// so it stops at a link. The mover rebuilds it when its route or its current area changes,
// and when IsFresh answers false; it refers to the mesh's areas directly and is good only
// while the mesh around the window does not change. The movers call it their path corridor
// (PathCorridor): its frames, the current area's index and its list of areas.
//
//   delete unwrapped;                                         // the previous window, if any
//   unwrapped = bfx::UnwrappedPath::Build(route, current, route.GetCount() - 1);
//   bfx::FindNextCorner(unwrapped->GetCursor(), goal, apex, target, radius, 2, agent, ...);
//   if (!unwrapped->IsFresh()) ... rebuild from the current area ...

#include <cstdint>

#include "bfx/planner/corridor/AreaUnfolding.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/planner/paths/PathCursor.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class UnwrappedPath final : public MemoryObject {
 public:
  /// The most areas a window holds.
  static constexpr int32_t kMostAreas = 15;
  /// The most areas taken before, and after, the current one.
  static constexpr int32_t kMostBefore = 5;
  static constexpr int32_t kMostAfter = 9;
  /// The bytes the window's copies may take.
  static constexpr uint32_t kCopyBudget = 2940;
  /// Fewer areas than this left from the current one in a window that ends short: rebuild.
  static constexpr int32_t kFreshAreasAhead = 6;

  /// The window of `path` around its area at `currentIndex`, reaching no further than
  /// `lastIndex`, in the "upaths" memory category; null when an index lies outside the path,
  /// the current area's copy alone passes the budget, or neighbours name each other one way.
  static UnwrappedPath* Build(const Path& path, int32_t currentIndex, int32_t lastIndex);
  ~UnwrappedPath() = default;
  UnwrappedPath(const UnwrappedPath&) = delete;
  UnwrappedPath& operator=(const UnwrappedPath&) = delete;

  /// False when the window ends short of the route's last area and fewer than
  /// kFreshAreasAhead of its areas lie at or after the current one.
  bool IsFresh() const;
  /// The unfolded copies in window order, as a path that ends short with the window.
  UnfoldedPath& GetUnfolded() { return unfolded_; }
  /// The mesh areas of the window in route order.
  Path& GetWindow() { return window_; }
  /// The window does not reach the route's last area.
  bool EndsShort() const { return endsShort_; }
  /// The current area's place in the window.
  int32_t GetCurrentIndex() const { return currentIndex_; }
  /// The route index of the window's first area.
  int32_t GetFirstIndex() const { return firstIndex_; }
  /// On the current area's copy in the unfolded list.
  PathCursor GetCursor() const { return cursor_; }
  /// Maps points of the unfolded plane back onto window area `index`.
  const Matrix4& UnfoldedToArea(int32_t index) const { return toArea_[index]; }
  /// Maps points of window area `index` into the unfolded plane.
  const Matrix4& AreaToUnfolded(int32_t index) const { return toUnfolded_[index]; }

 private:
  UnwrappedPath(const AreaList& window, bool endsShort, int32_t firstIndex, int32_t currentIndex);

  UnfoldedPath unfolded_;
  Path window_;
  alignas(4) uint8_t copies_[kCopyBudget];
  Matrix4 toArea_[kMostAreas];
  Matrix4 toUnfolded_[kMostAreas];
  bool endsShort_;
  int32_t firstIndex_;
  int32_t currentIndex_;
  PathCursor cursor_;
};

}  // namespace bfx
