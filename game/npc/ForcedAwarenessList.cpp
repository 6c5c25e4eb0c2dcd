/*
 * Keeps a single function-local array behind static functions. Records hold handles rather than
 * pointers, so one can outlast its instance until Remove sweeps it out. Add accepts duplicates,
 * while AddOrRemove checks for them first.
 */
#include "game/npc/ForcedAwarenessList.h"

#include "engine/instance/InstanceArray.h"

namespace {

zyn::Array<ForcedAwareness>& List() {
  static zyn::Array<ForcedAwareness> list;
  return list;
}

}  // namespace

void ForcedAwarenessList::Add(const zyn::Instance* instance, uint8_t level) {
  if (instance != nullptr) List().PushBack({zyn::HandleOf(instance), level});
}

void ForcedAwarenessList::Remove(const zyn::Instance* instance) {
  zyn::Array<ForcedAwareness>& list = List();
  uint32_t i = 0;
  while (i < list.Count()) {
    const zyn::Instance* listed = zyn::GetInstance(list[i].handle);
    // The index stays put after a removal, because the record moved into it is still unchecked.
    // Removing A from [A, B, A] gives [A, B], then [B]. A null instance drops just the stale
    // records.
    if (listed != nullptr && listed != instance) {
      ++i;
      continue;
    }
    const uint32_t last = list.Count() - 1;
    if (i != last) list[i] = list[last];
    list.EraseAt(last);
  }
}

void ForcedAwarenessList::AddOrRemove(const zyn::Instance* instance, bool add) {
  if (instance == nullptr) return;
  if (!add) {
    Remove(instance);
    return;
  }
  // An instance already listed keeps its existing level, even a different one.
  for (const ForcedAwareness& record : List())
    if (zyn::GetInstance(record.handle) == instance) return;
  Add(instance, kLevelLogicLevel);
}

const zyn::Array<ForcedAwareness>& ForcedAwarenessList::Records() { return List(); }

void ForcedAwarenessList::Clear() { List().Clear(); }
