#pragma once
// The marks a unit's scene description gets before the scene builds the unit's cell group:
// the first cell of a unit open to the exterior is linked with the exterior, and the cell
// entries (and entries of the second list) whose object records ask for it are marked.
//
//   MarkUnitSceneDescription(*unit.unitData, {section, size});
//   unit.cellGroup = scene.CreateCellGroup(*unit.unitData, unit.unitDataSize);

namespace zyn {

struct SectionSpan;
struct UnitData;

/// Marks the unit's description in place (without settings: no exterior link). The header,
/// settings, cells and entry lists are checked against the unit's section again where they
/// are read (words the world wrote since the unit was checked may lie over them); what no
/// longer fits is left unmarked.
void MarkUnitSceneDescription(const UnitData& unit, const SectionSpan& section);

}  // namespace zyn
