/*
 * Keeps reference-counted groups of instance handles and, per listener key, the pairs waiting on
 * those groups. Adding a listener registers its group and removing it drops that reference, so the
 * calls must balance. A group starts unbuilt; BuildTriggerGroups fills it by one walk over the
 * used instances, after which JoinTriggerGroups adds newcomers and PruneTriggerGroup drops handles
 * that no longer resolve.
 */
#include "engine/world/triggers/TriggerGroups.h"

#include <memory>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/triggers/TriggerWorld.h"

namespace zyn {
namespace {

// Main thread only; groups and lists are few, so a list walk finds them.
struct GroupTables {
  // Held by pointer so that a group's address survives growth of the vector and swaps within it;
  // it ends when the group is erased.
  std::vector<std::unique_ptr<TriggerGroup>> groups;
  std::vector<std::unique_ptr<TriggerListenerList>> lists;
};

GroupTables& Tables() {
  static GroupTables tables;
  return tables;
}

template <typename T>
void SwapErase(std::vector<T>& items, size_t at) {
  // Constant time, but order is not kept. `at` must be a valid index; for the last item this is
  // just a pop.
  items[at] = std::move(items.back());
  items.pop_back();
}

}  // namespace

void RegisterTriggerGroup(uint32_t groupKey) {
  if (TriggerGroup* group = FindTriggerGroup(groupKey)) {
    ++group->references;
    return;
  }
  auto group = std::make_unique<TriggerGroup>();
  group->key = groupKey;
  group->references = 1;
  Tables().groups.push_back(std::move(group));
}

void UnregisterTriggerGroup(uint32_t groupKey) {
  std::vector<std::unique_ptr<TriggerGroup>>& groups = Tables().groups;
  for (size_t i = 0; i < groups.size(); ++i) {
    if (groups[i]->key != groupKey) continue;
    if (--groups[i]->references == 0) SwapErase(groups, i);
    return;
  }
}

TriggerGroup* FindTriggerGroup(uint32_t groupKey) {
  for (const std::unique_ptr<TriggerGroup>& group : Tables().groups) {
    if (group->key == groupKey) return group.get();
  }
  return nullptr;
}

TriggerListenerList* FindTriggerListenerList(uint32_t listenerKey) {
  for (const std::unique_ptr<TriggerListenerList>& list : Tables().lists) {
    if (list->key == listenerKey) return list.get();
  }
  return nullptr;
}

void AddTriggerListener(uint32_t listenerKey, TriggerGroupListener* listener, uint32_t groupKey) {
  // Takes a reference per call, even for a pair already listed, since pairs are not checked for
  // duplicates.
  RegisterTriggerGroup(groupKey);
  TriggerListenerList* list = FindTriggerListenerList(listenerKey);
  if (list == nullptr) {
    Tables().lists.push_back(std::make_unique<TriggerListenerList>());
    list = Tables().lists.back().get();
    list->key = listenerKey;
  }
  list->pairs.push_back({listener, groupKey});
}

void RemoveTriggerListener(uint32_t listenerKey, TriggerGroupListener* listener, uint32_t groupKey) {
  // Drops one reference before the pair is looked for, so call this once per AddTriggerListener,
  // with the same arguments.
  UnregisterTriggerGroup(groupKey);
  std::vector<std::unique_ptr<TriggerListenerList>>& lists = Tables().lists;
  for (size_t i = 0; i < lists.size(); ++i) {
    if (lists[i]->key != listenerKey) continue;
    std::vector<TriggerListenerPair>& pairs = lists[i]->pairs;
    for (size_t p = 0; p < pairs.size(); ++p) {
      if (pairs[p].listener == listener && pairs[p].groupKey == groupKey) {
        SwapErase(pairs, p);
        // One pair per call: a listener added twice needs two removals.
        break;
      }
    }
    if (pairs.empty()) SwapErase(lists, i);
    return;
  }
}

void JoinTriggerGroups(Instance& instance) {
  TriggerWorld& world = TriggerWorldSlot().Get();
  for (const std::unique_ptr<TriggerGroup>& group : Tables().groups) {
    // Unbuilt groups are skipped because BuildTriggerGroups will meet this instance in its own
    // walk; joining here too would list it twice.
    if (group->built && world.ScriptTypeMatches(instance, group->key)) group->members.push_back(instance.handle);
  }
}

void BuildTriggerGroups() {
  std::vector<std::unique_ptr<TriggerGroup>>& groups = Tables().groups;
  bool anyUnbuilt = false;
  for (const std::unique_ptr<TriggerGroup>& group : groups) anyUnbuilt = anyUnbuilt || !group->built;
  // Spares the walk over the instances when no group is waiting.
  if (!anyUnbuilt) return;
  TriggerWorld& world = TriggerWorldSlot().Get();
  for (Instance* instance = FirstUsedInstance(); instance != nullptr; instance = NextUsedInstance(*instance)) {
    if (!world.HasScriptComponent(*instance)) continue;
    for (const std::unique_ptr<TriggerGroup>& group : groups) {
      if (!group->built && world.ScriptTypeMatches(*instance, group->key)) group->members.push_back(instance->handle);
    }
  }
  // Marked only after the whole walk; setting it at the first match would shut out the instances
  // that follow.
  for (const std::unique_ptr<TriggerGroup>& group : groups) group->built = true;
}

void PruneTriggerGroup(TriggerGroup& group) {
  // Runs from the back so that the item swapped into a gap has already been checked. With members
  // a, stale, c, stale: index 3 is popped, c stays, then c moves to index 1, leaving a, c.
  for (size_t i = group.members.size(); i-- > 0;) {
    if (GetInstance(group.members[i]) == nullptr) SwapErase(group.members, i);
  }
}

// Ignores reference counts, so group and list pointers obtained earlier dangle afterwards.
void ClearTriggerGroups() {
  Tables().groups.clear();
  Tables().lists.clear();
}

}  // namespace zyn
