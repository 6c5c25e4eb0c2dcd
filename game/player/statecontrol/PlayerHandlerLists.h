#pragma once
// The handler lists of the player's four controllers, loaded over the shared handlers in the
// order conditions, on-set handlers, activities. Each list ends with its end record (key 0),
// which is applied to entry 0 like any other: entry 0 of every player controller is an
// always-true condition and does nothing as a property or an activity. A record whose handler
// is not built yet holds DoNothing or the default condition.
//
//   const zyn::HandlerSetLists& own = zyn::PlayerHandlerLists(1);
//   control->LoadConditionHandlers(own.conditions); ...

#include <cstdint>

#include "game/player/statecontrol/BaseHandlerLists.h"

namespace zyn {

/// The player controller sets.
inline constexpr uint32_t kPlayerControllerSets = 4;

/// The lists of player controller `controller` (0-3); controller 3's for a larger index.
const HandlerSetLists& PlayerHandlerLists(uint32_t controller);

/// The records of a set's lists, end records not counted.
struct HandlerRecordCounts {
  uint32_t states;
  uint32_t onSets;
  uint32_t conditions;
};
HandlerRecordCounts CountHandlerRecords(const HandlerSetLists& lists);

}  // namespace zyn
