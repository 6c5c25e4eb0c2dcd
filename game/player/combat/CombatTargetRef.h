#pragma once
// A weak reference the combat record keeps to a character: a shared record holding a pointer
// to the referenced instance's handle (null once the instance is gone) and a count of holders.
// A holder that finds the pointer null drops its reference: the count goes down and its slot
// is cleared; the record is free again at a count of 0.
//
//   zyn::Instance* target = zyn::ResolveCombatTarget(combat.secondTargetRef);  // null: none or gone

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

class Instance;

struct CombatTargetRef {
  const InstanceHandle* handle = nullptr;  ///< null once the referenced instance is gone
  int32_t count = 0;
};

/// Drops the holder's reference: the record's count goes down and the slot is cleared.
void DropCombatTargetRef(CombatTargetRef*& slot);
/// The instance the slot references: null for no reference; a reference whose handle pointer
/// is null is dropped; null too for a handle that is not live.
Instance* ResolveCombatTarget(CombatTargetRef*& slot);

}  // namespace zyn
