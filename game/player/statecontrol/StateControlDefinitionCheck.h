#pragma once
// The load check of a controller's definition: every list a state control will walk lies in
// the object section, every script value a value names too, and no parent chain loops or
// runs deeper than a state control's passes go. Records that a table does not hold (a
// negative or out-of-table index, a null slot, a slot or record outside the section) are
// missing and pass; anything else wrong refuses the definition whole. The check writes the
// transitions' flag masks, as every state control of the definition does when it is made.
//
//   const char* why = nullptr;
//   if (!zyn::CheckStateControlDefinition(definition, section, &why)) Log("refused: %s", why);

#include <cstdint>

#include "game/player/statecontrol/StateControlData.h"

namespace zyn {

/// Deepest parent chain a definition may have (a state and this many ancestors).
inline constexpr uint32_t kMaxStateDepth = 64;

/// What a definition that passed the check holds: the states its default state, its parents
/// and its transitions reach (the ones a state control can enter) and its transition records.
struct StateControlDefinitionCounts {
  uint32_t states = 0;
  uint32_t transitions = 0;
};

/// True when the definition may run; false with the reason in `reason` (when given). With
/// `counts` given, a definition that passes adds its states and transitions to them.
bool CheckStateControlDefinition(const StateControlDefinition* definition, StateControlSection section,
                                 const char** reason, StateControlDefinitionCounts* counts = nullptr);

}  // namespace zyn
