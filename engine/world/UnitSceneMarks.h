#pragma once
// The marks a unit's scene description gets before the scene builds the unit's cell group:
// the first cell of a unit open to the exterior is linked with the exterior, and the cell
// entries (and entries of the second list) whose object records ask for it are marked.
//
//   MarkUnitSceneDescription(unit.unitData->settings.Get(), *unit.unitData->header);
//   unit.cellGroup = scene.CreateCellGroup(*unit.unitData->header);

namespace zyn {

struct UnitHeader;
struct UnitSettings;

/// Marks the description in place; settings may be null (no exterior link then).
void MarkUnitSceneDescription(const UnitSettings* settings, UnitHeader& header);

}  // namespace zyn
