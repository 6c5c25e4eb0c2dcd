#pragma once
// Whether a placement's unique id is taken: a live instance carries it, or the saved state
// of the running game holds a saved record of its instance or has marked it dead; and the
// restore of a newly born instance from its saved record. The save system installs what it
// knows; until then no id has a saved record.
//
//   if (zyn::IsIntroIdInUse(record.uniqueId)) ...    // do not birth it again
//   zyn::RestoreSavedState(*instance);                // birth, once its components exist

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// An instance's saved record (kind 3): the family's saved data and the state record.
struct SavedInstanceRecord {
  const uint8_t* savedData = nullptr;
  uint32_t savedBytes = 0;
  const uint8_t* state = nullptr;
  uint32_t stateBytes = 0;
};

/// The saved state's side: taken ids, and the saved records births restore.
class SavedIntroState {
 public:
  virtual ~SavedIntroState() = default;
  /// The saved record of the instance's unique id; false when there is none.
  virtual bool FindInstanceState(uint32_t uniqueId, SavedInstanceRecord& out) = 0;
  /// True when the saved state holds a saved instance record (kinds 4 or 5) of the id.
  virtual bool HasSavedInstanceRecord(uint32_t uniqueId) = 0;
  /// True when the id's dead bit is set.
  virtual bool IsIntroDead(uint32_t uniqueId) = 0;
};

/// The saved state in force.
ServiceSlot<SavedIntroState>& SavedIntroStateSlot();

/// True when a live (not dying) instance has the id, or the saved state has a saved record
/// of it or has marked it dead.
bool IsIntroIdInUse(uint32_t uniqueId);

struct IntroRecord;
/// Marks the record born when its id is in use (so it is not scheduled again); true then.
bool MarkIntroBornIfInUse(IntroRecord& record);

class Instance;
/// The message an instance's saved data comes back in; its object family reads it.
inline constexpr EventId kControlSaveDataEvent = MakeEventId("evControlSaveData");
/// Hands the instance its saved record, if the saved state holds one: the saved data as the
/// message "evControlSaveData" (a copy in a pooled payload), then its state record.
void RestoreSavedState(Instance& instance);
/// The saved data as "evControlSaveData" (when a payload can hold it), then the state record.
void ApplySavedData(Instance& instance, const void* savedData, uint32_t savedBytes, const uint8_t* state,
                    uint32_t stateBytes);

}  // namespace zyn
