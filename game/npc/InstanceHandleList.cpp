/*
 * Searches and cleans the handle array in one pass, so a lookup can reorder it. An index returned
 * by AddOrRemove therefore holds only until a later call moves entries.
 */
#include "game/npc/InstanceHandleList.h"

#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

void InstanceHandleList::RemoveAt(uint32_t i) {
  // Needs i below the count; on an empty list the unsigned subtraction would wrap.
  const uint32_t last = entries_.Count() - 1;
  if (i != last) entries_[i] = entries_[last];
  entries_.EraseAt(last);
}

uint32_t InstanceHandleList::AddOrRemove(const zyn::Instance* instance, bool add) {
  uint32_t i = 0;
  while (i < entries_.Count()) {
    const zyn::Instance* listed = zyn::GetInstance(entries_[i]);
    if (listed == nullptr) {
      RemoveAt(i);  // stale or empty: the same index is looked at again
      continue;
    }
    if (listed == instance) {
      if (add) return i;
      RemoveAt(i);
      // The search ends at the match, so stale entries further on stay until a later call reaches
      // them.
      return entries_.Count();
    }
    ++i;
  }
  if (!add) return entries_.Count();
  entries_.PushBack(zyn::HandleOf(instance));
  return entries_.Count() - 1;
}

void AddOrRemoveLocalPlayer(InstanceHandleList& list, bool add) {
  const zyn::Player* local = zyn::GetPlayerList().GetLocalPlayer(0);
  if (local != nullptr && local->instance != nullptr) list.AddOrRemove(local->instance, add);
}
