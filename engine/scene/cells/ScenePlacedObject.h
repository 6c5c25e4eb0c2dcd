#pragma once
// An object placed in a cell: the placement entry as loaded (the object, keyed by its
// pointer, and three words), the group whose origin it follows, the transform it was placed
// with and what origin shifts of that group moved it by.
//
//   cell->AddPlacement(entry, &transform, group);         // from a terrain-group entry
//   cell->ShiftPlacements(group, delta);                  // every object the group owns
//   cell->RemovePlacement(entry.object.Get());
//
// The cell keeps these records by value; removing one moves the last into its place.

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/cells/CellGroupData.h"

namespace zyn {

class SceneCellGroup;

/// How an object is placed: the effective matrix (the placement matrix, or the scaled one
/// of the entry's second record) and the placement matrix, with the scale when there is one.
struct ScenePlacementTransform {
  Matrix effective;
  Matrix placement;
  Vector4 scale{1.0f, 1.0f, 1.0f, 1.0f};
  bool hasScale = false;

  /// The transform a terrain-group entry gives the placements that use it.
  static ScenePlacementTransform FromTerrainGroupEntry(const SceneTerrainGroupEntry& entry);
};

struct ScenePlacedObject {
  SceneCellPlacement entry;
  SceneCellGroup* owner = nullptr;
  bool placed = false;  ///< a transform was given
  ScenePlacementTransform transform;
  Vector4 offset{0.0f, 0.0f, 0.0f, 0.0f};  ///< the owner's shifts since the object was placed
};

}  // namespace zyn
