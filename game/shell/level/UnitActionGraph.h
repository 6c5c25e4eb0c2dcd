#pragma once
// A world unit's action graph: built and started from the design data its settings name
// (UnitSettings +100) when the unit arrives, and destroyed when it leaves.
//
//   zyn::RegisterUnitActionGraph(unit);   // relocation, level load and restore
//   zyn::DropUnitActionGraph(unit);       // the unit unloads

namespace zyn {

struct StreamUnit;

/// Builds and starts the unit's graph unless it has one (nothing without data or graph id).
void RegisterUnitActionGraph(StreamUnit& unit);
/// Destroys the unit's graph, if it has one.
void DropUnitActionGraph(StreamUnit& unit);

}  // namespace zyn
