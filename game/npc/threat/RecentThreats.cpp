/*
 * Records a threatening instance in the first reusable entry from the front, which need not be the
 * oldest.
 */
#include "game/npc/threat/RecentThreats.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"

RecentThreats& RecentThreats::Get() {
  static RecentThreats ring;
  return ring;
}

void RecentThreats::Note(const zyn::Instance* instance) {
  const uint32_t now = NpcNow();
  // Guards the unsigned subtraction against wrapping: at 9,000 ms with a 15,000 ms limit the
  // cutoff is 0 and nothing ages out.
  const uint32_t oldest = now > ageLimitMs ? now - ageLimitMs : 0;
  uint32_t index = 0;
  bool reused = false;
  for (uint32_t i = 0; i < used && !reused; ++i) {
    const zyn::Instance* held = zyn::GetInstance(entries[i].handle);
    reused = held == nullptr || held == instance || entries[i].time < oldest;
    if (reused) index = i;
  }
  if (!reused && used < kEntries) index = used++;
  entries[index] = {zyn::HandleOf(instance), now};
}
