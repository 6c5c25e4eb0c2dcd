#pragma once
// Trigger groups and trigger listeners. A group lists the live instances whose script type
// is, or derives from, its key's type (built lazily by the trigger pass, then only pruned
// of stale handles and joined by new script instances); groups are counted by their
// registrations. A listener list, keyed by a volume's listener key, pairs the action-graph
// trigger-group nodes with the group each listens for; the pass hands each the enter and leave
// events of the volume's memo.
//
//   zyn::AddTriggerListener(volume.listenerKey, &node, groupKey);  // registers the group too
//   zyn::JoinTriggerGroups(bandit);                                // its script starts

#include <cstdint>
#include <vector>

#include "engine/core/events/EventManager.h"

namespace zyn {

class Instance;

struct TriggerGroup {
  uint32_t key = 0;
  uint32_t references = 0;
  bool built = false;
  std::vector<InstanceHandle> members;
};

/// What a listener list's entry hears: an instance's unique id and the event kind (4 enter,
/// 5 leave of a player-class instance; 8 enter, 9 leave of a group member).
class TriggerGroupListener {
 public:
  virtual void OnGroupEvent(uint32_t instanceId, uint32_t kind) = 0;

 protected:
  ~TriggerGroupListener() = default;
};

/// The listener list's key of an object-list index (upper half) and a group id (lower half).
constexpr uint32_t TriggerListenerKey(int32_t objectListIndex, int32_t groupId) {
  return (static_cast<uint32_t>(objectListIndex) & 0xFFFFu) << 16 | (static_cast<uint32_t>(groupId) & 0xFFFFu);
}

struct TriggerListenerPair {
  void* listener;  // a TriggerGroupListener in the world's lists; a trigger's own lists hold its nodes
  uint32_t groupKey;
};

struct TriggerListenerList {
  uint32_t key = 0;
  std::vector<TriggerListenerPair> pairs;
};

/// A new group starts with one reference, unbuilt and empty; else one more reference.
void RegisterTriggerGroup(uint32_t groupKey);
/// One reference less; at none the group goes.
void UnregisterTriggerGroup(uint32_t groupKey);
TriggerGroup* FindTriggerGroup(uint32_t groupKey);
/// Registers the group and appends the pair to the key's list (made when missing).
void AddTriggerListener(uint32_t listenerKey, TriggerGroupListener* listener, uint32_t groupKey);
/// Unregisters the group and removes the pair (the last moves into its place); an emptied
/// list goes.
void RemoveTriggerListener(uint32_t listenerKey, TriggerGroupListener* listener, uint32_t groupKey);
TriggerListenerList* FindTriggerListenerList(uint32_t listenerKey);
/// Appends the instance to every built group whose key its script type matches.
void JoinTriggerGroups(Instance& instance);
/// When a group is unbuilt: every live instance with a script component joins the unbuilt
/// groups its type matches; then every group counts as built.
void BuildTriggerGroups();
/// Drops the group's stale handles (the last moves into each gap).
void PruneTriggerGroup(TriggerGroup& group);
/// Removes every group and listener list.
void ClearTriggerGroups();

}  // namespace zyn
