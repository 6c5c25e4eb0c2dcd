#pragma once
// The instance side of the save system's instance records: the facts of an instance that
// decide its record, its state record written with the instance's own save, and the saved
// record read back for a birth.
//
//   zyn::WriteSavedInstance(instance);        // every instance when the game state is captured
//   zyn::ReadSavedInstanceRecord(id, out);    // the kind-3 record of an id

#include <cstdint>

namespace zyn {

class Instance;
struct SavedInstanceRecord;

/// Bytes an instance's state record may take.
inline constexpr uint32_t kInstanceStateRecordBytes = 1024;

/// Writes the instance's record into the active saved state as its facts ask. A state
/// record that does not fit in kInstanceStateRecordBytes is dropped whole and logged; false
/// then.
bool WriteSavedInstance(Instance& instance);
/// The kind-3 record of the id in the active saved state; false when there is none or its
/// lengths do not fit the entry.
bool ReadSavedInstanceRecord(uint32_t uniqueId, SavedInstanceRecord& out);

}  // namespace zyn
