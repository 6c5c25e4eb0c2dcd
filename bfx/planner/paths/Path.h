#pragma once
// The raw result of a planner search: the areas from the start area to the goal area, in
// order. It refers to the areas directly, so it is good only while the mesh does not change.
//
//   bfx::Path* path = new (bfx::kCategoryPaths) bfx::Path(areas);
//   for (int32_t i = 0; i < path->GetCount(); ++i) use(path->GetArea(i));
//   delete path;

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

struct Area;

/// A growable list of area references.
using AreaList = Array<Area*>;

class Path : public MemoryObject {
 public:
  /// A copy of `areas`, its capacity its length.
  explicit Path(const AreaList& areas);
  virtual ~Path() = default;
  Path(const Path&) = delete;
  Path& operator=(const Path&) = delete;

  virtual bool IsValid() const { return true; }
  /// A window of a longer path that stops before that path's last area.
  virtual bool EndsShort() const { return false; }
  virtual Area* GetArea(int32_t index) const { return areas_[index]; }
  int32_t GetCount() const { return areas_.Count(); }
  AreaList& GetAreas() { return areas_; }

 private:
  AreaList areas_;
};

}  // namespace bfx
