#pragma once
// The flammable objects' message routine and query routine, which the family routines of
// flammable objects call first (messages) or fall back to (queries).
//
//   if (zyn::FlammableMessage(*crate, id, data)) return;   // consumed
//   uintptr_t answer = zyn::FlammableObjectQuery(*crate, queryId);

#include <cstdint>

#include "engine/core/events/EventId.h"

namespace zyn {

class Instance;

inline constexpr EventId kFlammableSpreadEvent = MakeEventId("evObjectFlammableSpread");

/// The answer to query 23: what the fire is and the fuel it has left.
struct FireSnapshot {
  uint32_t fireClass;  ///< 1 burning, 2 burnt out, 3 doused or finished, 0 otherwise
  float fuel;
};
static_assert(sizeof(FireSnapshot) == 8);

/// The fire's saved control data ("evControlSaveData"): a typed value, its word the fuel.
struct SavedFire {
  int32_t type;  ///< 1 burning, 2 burnt out, 3 finished, other cold
  float fuel;
};
static_assert(sizeof(SavedFire) == 8);

/// The fire's reaction to the message; true when consumed. Without a fire nothing is.
bool FlammableMessage(Instance& instance, uint32_t id, const void* data);
/// The fire's answer to the query; 0 without a fire.
uintptr_t FlammableObjectQuery(Instance& instance, uint32_t queryId);

}  // namespace zyn
