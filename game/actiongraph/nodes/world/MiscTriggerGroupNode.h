#pragma once
// The trigger-group node: turns a world trigger group's enter and leave events into outputs.
// Instances whose object flag is set come out on outputs 0 (enter) and 1 (leave) while input
// 0 is true; the others, matched by the node's filter key, on 2 and 3 while input 1 is true.
// At start the node joins the world's listener list of its (object-list index, group id) for
// the filter key's group; the world's trigger pass hands it events, one leaves per deferred
// activation. It leaves the list when destroyed.
//
//   node.OnGroupEvent(uniqueId, MiscTriggerGroupNode::kFlaggedEnter);   // the trigger pass

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/world/triggers/TriggerGroups.h"
#include "game/actiongraph/ActionGraphNode.h"

namespace zyn {

class MiscTriggerGroupNode final : public ActionGraphNode, public TriggerGroupListener {
 public:
  static constexpr uint32_t kDataBytes = 14;
  /// Event kinds: enter and leave of flagged instances, then of filtered ones.
  static constexpr uint32_t kFlaggedEnter = 4;
  static constexpr uint32_t kFlaggedLeave = 5;
  static constexpr uint32_t kFilteredEnter = 8;
  static constexpr uint32_t kFilteredLeave = 9;

  MiscTriggerGroupNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data);
  /// Leaves the world's listener list when it joined it.
  ~MiscTriggerGroupNode() override;
  /// An instance entered or left the group: kept in order for deferred activations.
  void OnGroupEvent(uint32_t instanceId, uint32_t kind) override;
  void Activate(uint32_t reason, uintptr_t argument) override;

  /// The group's key in the world's table and the filter of the second pair.
  int32_t ObjectListIndex() const { return objectListIndex_; }
  int32_t GroupId() const { return groupId_; }
  uint32_t FilterKey() const { return filterKey_; }
  /// The key of the world's listener list the node joins.
  uint32_t ListenerKey() const { return TriggerListenerKey(objectListIndex_, groupId_); }

 private:
  bool LeavePasses() const;

  int32_t objectListIndex_;
  int32_t groupId_;
  uint32_t filterKey_;
  uint8_t firstPair_ = 0;
  uint8_t secondPair_ = 0;
  bool listening_ = false;
  size_t cursor_ = 0;
  std::vector<uint32_t> ids_;
  std::vector<uint32_t> kinds_;
};

}  // namespace zyn
