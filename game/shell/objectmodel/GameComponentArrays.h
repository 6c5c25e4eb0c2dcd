#pragma once
// The game's component arrays, built once by the instance-system start-up in their fixed
// order: the dense tables (one slot per instance slot) and the sparse arrays with their pool
// capacities. The instance layer's own tables (intro, stream, object) are among them; the
// arrays of components whose subsystems are not built yet hold a placeholder record until
// those subsystems bring their components.
//
//   zyn::ConstructGameComponentArrays();     // InitInstanceSystem
//   zyn::ComponentArrayBase* h = zyn::FindComponentArray("HealthComponentArray");

namespace zyn {

/// Empties, names and registers every array, in order (the registry is cleared first).
void ConstructGameComponentArrays();
}  // namespace zyn
