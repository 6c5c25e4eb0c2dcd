#pragma once
// The times and instances some stimuli stamp on an NPC instead of a memory entry: a shot
// heard, a friend killed, a friend's signal, and an explosive it noticed (which holds its
// flight from explosives back for a while).

#include <cstdint>

#include "engine/core/events/EventManager.h"

struct NpcStimulusMarks {
  uint32_t gunshotHeardTime = 0;
  uint32_t friendKilledTime = 0;
  uint32_t explosiveReactionBlockedUntil = 0;
  uint32_t friendSignalTime = 0;
  zyn::InstanceHandle friendSignaller = {0, 0};
  zyn::InstanceHandle explosiveSource = {0, 0};
};
