#pragma once
// Instances that left the world come back from the records the saved-state pool keeps for
// them: a spawned instance (kind 4) where it was, a placed one (kind 5) from its unit's
// placement record, each with its saved message data and state.
//
//   bool completed = false;
//   zyn::Instance* crate = zyn::RebirthPlacementInstance(saved, unit, completed);
//
// Not yet: uber objects (null), the collide component's saved switch and the hierarchy's
// linked-placement id (their components are not built here).

namespace zyn {

class Instance;
struct SavedBirthRecord;
struct StreamUnit;

/// Births a kind-4 record's object again; null (nothing changed) when its id is live, its
/// object is not resident or the instance it re-attaches to is missing. `completed` is set
/// when the instance keeps its own state, so its saved record was dropped.
Instance* RebirthSpawnedInstance(const SavedBirthRecord& saved, StreamUnit* unit, bool& completed);
/// Births a kind-5 record's placement again; null when the unit has no such intro, it is
/// live, its object is not resident or the placement it is linked to has no instance.
Instance* RebirthPlacementInstance(const SavedBirthRecord& saved, StreamUnit* unit, bool& completed);

}  // namespace zyn
