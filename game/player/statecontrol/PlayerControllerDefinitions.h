#pragma once
// The player's controller definitions as its tagged object record names them: a count and
// an array of definitions, one per controller in controller order. They are checked when
// the player object loads; a record that is missing, untagged or too short, or any definition
// that fails the check, leaves the player with no controller definitions at all. The player
// has four controller slots: definitions past the fourth are neither checked nor built (the
// caller logs how many).
//
//   zyn::PlayerControllerDefinitions defs;
//   if (const char* why = zyn::ReadPlayerControllerDefinitions(record, size, &defs)) Log("%s", why);
//   for (uint32_t i = 0; i < defs.count; ++i) Build(defs.definitions + i, defs.section);

#include <cstdint>

#include "game/player/statecontrol/StateControlDefinitionCheck.h"

namespace zyn {

struct PlayerControllerDefinitions {
  uint32_t count = 0;                             ///< controllers defined (0 to 4)
  StateControlDefinition* definitions = nullptr;  ///< `count` records in controller order
  StateControlSection section;                    ///< the record's bytes to the section's end
  StateControlDefinitionCounts totals;            ///< states and transitions of all of them
  uint32_t unbuilt = 0;                           ///< definitions the record names past the fourth
};

/// Reads and checks the definitions of a player object's record (`size`: its bytes to the end
/// of the object's section). Null when they may run; else the reason, with `out` emptied.
const char* ReadPlayerControllerDefinitions(const void* record, uint32_t size, PlayerControllerDefinitions* out);

}  // namespace zyn
