#pragma once
// The instance side of the save system's instance records: the facts of an instance that
// decide its record, its state record written with the instance's own save, and the saved
// record read back for a birth.
//
//   zyn::WriteSavedInstance(instance);        // every instance when the game state is captured
//   zyn::ReadSavedInstanceRecord(id, out);    // the kind-3 record of an id
//   zyn::ReadSavedSplinePlay(id, play);         // the kind-6 record of a spline rider

#include <cstdint>

namespace zyn {

class Instance;
struct SavedInstanceRecord;
struct SplineSavedPlay;

/// Bytes an instance's state record may take.
inline constexpr uint32_t kInstanceStateRecordBytes = 1024;

/// Writes the instance's record into the active saved state as its facts ask. A state
/// record that does not fit in kInstanceStateRecordBytes is dropped whole and logged; false
/// then.
bool WriteSavedInstance(Instance& instance);
/// The kind-3 record of the id in the active saved state; false when there is none or its
/// lengths do not fit the entry.
bool ReadSavedInstanceRecord(uint32_t uniqueId, SavedInstanceRecord& out);
/// The spline record (kind 6) of the id in the active saved state; false when there is none.
bool ReadSavedSplinePlay(uint32_t uniqueId, SplineSavedPlay& out);

/// Puts the game's spline parts in force: a rider's birth finds its play state in the active
/// saved state. Script notifications, segment moves and the third vector are not served yet.
void InstallGameSplineComponentParts();

}  // namespace zyn
