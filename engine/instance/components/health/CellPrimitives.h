#pragma once
// The collision primitives of an instance's current model as damageable cells see them: their
// kind, group, sub-group and surface type, and the response word and two flags that cells set
// while they are active. The collision side installs its own; the least one knows no
// primitives, so cells change none.
//
//   zyn::CellPrimitives& primitives = zyn::CellPrimitivesSlot().Get();
//   for (uint32_t i = 0; i < primitives.Count(*owner); ++i) primitives.At(*owner, i)->response = 3;

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

struct CellPrimitive {
  uint32_t kind;
  int32_t group;
  int32_t subGroup;
  uint32_t surfaceType;
  uint32_t response;
  uint8_t flagA;
  uint8_t flagB;
};

class CellPrimitives {
 public:
  /// The primitive kinds cells act on, and the surface types they skip.
  static constexpr uint32_t kCellKinds[] = {1, 5, 10, 13};
  static constexpr uint32_t kSkippedSurfaces[] = {7, 9};

  virtual ~CellPrimitives() = default;
  /// Primitives of the owner's current model.
  virtual uint32_t Count(Instance& owner) = 0;
  /// Primitive i (below Count).
  virtual CellPrimitive* At(Instance& owner, uint32_t i) = 0;
  /// Prepares the owner's collision (when it has collision data) for cells changing its
  /// primitives; the set-up of a health component with regions asks it once.
  virtual void PrepareForCellChanges(Instance& owner) = 0;
};

/// The primitives in force.
ServiceSlot<CellPrimitives>& CellPrimitivesSlot();

}  // namespace zyn
