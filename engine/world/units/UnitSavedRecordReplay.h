#pragma once
// When a unit arrives, the saved state's records of the instances that were in it (spawned
// ones, kind 4, and placed ones, kind 5) are replayed: each is queued for re-birth when its
// placement would be born now: its part active, and in distance-activated units or for
// distance-activated intros, the streaming focus near. A saved position that differs from
// the placement's becomes the placement's alternative position.
//
//   zyn::ReplayUnitSavedRecords(unit);   // relocation, unless the load suppressed it

namespace zyn {

struct SavedBirthRecord;
struct StreamUnit;

/// Replays one saved record of the unit.
void ReplaySavedRecord(const SavedBirthRecord& saved, StreamUnit& unit);
/// Replays every record the saved-state store keeps of the unit (records that do not fit are
/// skipped, logged).
void ReplayUnitSavedRecords(StreamUnit& unit);

}  // namespace zyn
