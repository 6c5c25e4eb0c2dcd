#pragma once
// A path of areas held through counted area references, so that it outlives changes of the
// mesh: an area that was unloaded or cut since reads as null, and the path as invalid. The
// movers keep their routes in this form.
//
//   auto* route = new (bfx::kCategoryPaths) bfx::AreaHandlePath(path->GetAreas());
//   if (!route->IsValid()) ... route->GetArea(i) is null where an area went ...
//   delete route;                                      // drops every reference

#include <cstdint>

#include "bfx/planner/paths/Path.h"
#include "bfx/runtime/containers/Array.h"

namespace bfx {

class AreaHandleBlock;

class AreaHandlePath final : public Path {
 public:
  /// The areas of `areas`, each through a reference to its handle block (made on demand).
  explicit AreaHandlePath(const AreaList& areas);
  /// Drops every reference.
  ~AreaHandlePath() override;

  /// Every referenced area still exists (an empty path is valid).
  bool IsValid() const override;
  /// The area at `index`, or null when it has gone.
  Area* GetArea(int32_t index) const override;

 private:
  Array<AreaHandleBlock*> references_;
};

}  // namespace bfx
