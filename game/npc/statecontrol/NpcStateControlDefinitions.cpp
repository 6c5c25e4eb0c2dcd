/*
 * Decides how many state-control definitions of an NPC's data are used and checks those against
 * the loaded section. The checker and the controller construction share the same count function,
 * so they agree on which definitions matter.
 */
#include "game/npc/statecontrol/NpcStateControlDefinitions.h"

#include <algorithm>

#include "game/components/inventory/LoadedDataChecks.h"
#include "game/npc/NpcData.h"
#include "game/player/statecontrol/StateControlDefinitionCheck.h"

uint32_t NpcStateControlsBuilt(const NpcData& data) {
  // Tested while still signed: -1 cast to unsigned would be 4294967295 and would come out of the
  // minimum as 1. A count of 3 gives 1.
  if (data.stateControlCount <= 0) return 0;
  return std::min(static_cast<uint32_t>(data.stateControlCount), kNpcStateControlSlots);
}

bool CheckNpcStateControlDefinitions(const NpcData& data, const void* section, size_t size, const char** why) {
  if (data.stateControlCount < 0) return zyn::RefuseLoaded(why, "NPC data: the state-control count is negative");
  const uint32_t built = NpcStateControlsBuilt(data);
  // A count of zero is valid and needs no list.
  if (built == 0) return true;
  const zyn::StateControlDefinition* definitions = data.stateControlDefinitions.Get();
  if (definitions == nullptr) return zyn::RefuseLoaded(why, "NPC data: the state-control definitions are missing");
  // Guards the narrowing cast below, which would otherwise cut the size down.
  if (size > UINT32_MAX) return zyn::RefuseLoaded(why, "NPC data: the section is too large for its state controls");
  const zyn::StateControlSection bytes{static_cast<const uint8_t*>(section), static_cast<uint32_t>(size)};
  // Has to precede the loop, which reads the definitions.
  if (!bytes.Holds(definitions, built, sizeof(zyn::StateControlDefinition)))
    return zyn::RefuseLoaded(why, "NPC data: the state-control definitions lie outside the section");
  for (uint32_t i = 0; i < built; ++i) {
    const char* reason = nullptr;
    if (!zyn::CheckStateControlDefinition(definitions + i, bytes, &reason)) {
      return zyn::RefuseLoaded(why, reason != nullptr ? reason : "NPC data: a state-control definition is refused");
    }
  }
  return true;
}
