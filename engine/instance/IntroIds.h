#pragma once
// Whether a placement's unique id is taken: a live instance carries it, or the saved state
// of the running game holds a saved record of its instance or has marked it dead. The save
// system installs what it knows; until then no id has a saved record.
//
//   if (zyn::IsIntroIdInUse(record.uniqueId)) ...    // do not birth it again

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// The saved state's side of the question.
class SavedIntroState {
 public:
  virtual ~SavedIntroState() = default;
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

}  // namespace zyn
