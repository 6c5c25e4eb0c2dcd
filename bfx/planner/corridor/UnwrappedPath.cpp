#include "bfx/planner/corridor/UnwrappedPath.h"

#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"

namespace bfx {
namespace {

// The areas of the route that the window takes, from `first` to `last` inclusive.
struct WindowChoice {
  int32_t first;
  int32_t last;
};

// Grows the window from the current area, in passes that try the area before it, then the
// area after it, across shared edges only; the window is final as soon as an area would pass
// the count or the byte budget, whatever the other side could still take.
WindowChoice ChooseWindow(const Path& path, int32_t current, int32_t lastIndex) {
  WindowChoice window{current, current};
  uint32_t bytes = path.GetArea(current)->RecordBytes();
  int32_t before = 0;
  int32_t after = 0;
  // Tries to take `outer`, which lies next to the window's end area `inner`; false when the
  // window is final.
  const auto take = [&](Area* outer, Area* inner, int32_t* end, int32_t step, int32_t* added, bool* grew) {
    if (FindEdgeTo(outer, inner).IsNone()) return true;
    const int32_t areas = window.last - window.first + 2;
    const uint32_t grown = bytes + outer->RecordBytes();
    if (areas > UnwrappedPath::kMostAreas || grown > UnwrappedPath::kCopyBudget) return false;
    bytes = grown;
    *end += step;
    ++*added;
    *grew = true;
    return true;
  };
  for (bool grew = true; grew;) {
    grew = false;
    if (window.first > 0 && before < UnwrappedPath::kMostBefore &&
        !take(path.GetArea(window.first - 1), path.GetArea(window.first), &window.first, -1, &before, &grew)) {
      break;
    }
    if (window.last < lastIndex && after < UnwrappedPath::kMostAfter &&
        !take(path.GetArea(window.last + 1), path.GetArea(window.last), &window.last, 1, &after, &grew)) {
      break;
    }
  }
  return window;
}

}  // namespace

UnwrappedPath* UnwrappedPath::Build(const Path& path, int32_t currentIndex, int32_t lastIndex) {
  const MiddlewareLock lock;
  if (currentIndex < 0 || lastIndex < currentIndex || lastIndex >= path.GetCount()) return nullptr;
  if (path.GetArea(currentIndex)->RecordBytes() > kCopyBudget) return nullptr;
  const WindowChoice choice = ChooseWindow(path, currentIndex, lastIndex);
  AreaList window(kCategoryUnwrappedPaths);
  for (int32_t i = choice.first; i <= choice.last; ++i) window.Push(path.GetArea(i));
  auto* unwrapped = new (kCategoryUnwrappedPaths)
      UnwrappedPath(window, choice.last < lastIndex, choice.first, currentIndex - choice.first);
  if (unwrapped->GetUnfolded().GetCount() != window.Count()) {
    delete unwrapped;
    return nullptr;
  }
  return unwrapped;
}

UnwrappedPath::UnwrappedPath(const AreaList& window, bool endsShort, int32_t firstIndex, int32_t currentIndex)
    : unfolded_(AreaList(kCategoryUnwrappedPaths), endsShort),
      window_(window),
      endsShort_(endsShort),
      firstIndex_(firstIndex),
      currentIndex_(currentIndex),
      cursor_{&unfolded_, currentIndex} {
  AreaList& copies = unfolded_.GetAreas();
  if (!UnwrapAreas(window, &copies, copies_, toArea_)) return;
  for (int32_t i = 0; i < window.Count(); ++i) toUnfolded_[i] = RigidInverse(toArea_[i]);
}

bool UnwrappedPath::IsFresh() const {
  const int32_t ahead = unfolded_.GetCount() - currentIndex_;
  return !(endsShort_ && ahead < kFreshAreasAhead);
}

}  // namespace bfx
