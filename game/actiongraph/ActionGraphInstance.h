#pragma once
// One running action graph: the nodes of a graph data (sub-graphs expanded inline) in one
// node block, their ports and connections in one port block, and the three queues that
// schedule them: the per-frame update list, the input queue of nodes whose inputs were
// written, and the deferred queue. Built by the runtime (ActionGraphRuntime::CreateGraph),
// which starts, steps and destroys it.
//
//   graph.Schedule(0, node.nodeIndex, 0, false);   // what FireOutput does per connection
//   graph.RunUpdateList();                         // reason 1
//   graph.DrainQueues();                           // reasons 2 and 3, bounded

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/actiongraph/ActionGraphData.h"
#include "game/actiongraph/ActionGraphPools.h"

namespace zyn {

class ActionGraphNode;
class ActionGraphRuntime;
struct AGConnection;
struct StreamUnit;

class ActionGraphInstance {
 public:
  /// Instance flag bits.
  static constexpr uint16_t kWithPanels = 0x0001;
  static constexpr uint16_t kGraphFlag0 = 0x0002;
  static constexpr uint16_t kRestored = 0x0004;
  static constexpr uint16_t kOption2 = 0x0008;
  static constexpr uint16_t kUnitGraph = 0x0010;
  static constexpr uint16_t kDestroyRequested = 0x0020;
  static constexpr uint16_t kDraining = 0x0040;
  static constexpr uint16_t kHoldsPositions = 0x0080;
  static constexpr uint16_t kSuspended = 0x0100;

  /// Creation options.
  static constexpr uint32_t kCreatePanels = 0x1;
  static constexpr uint32_t kCreateOption2 = 0x2;

  /// Steps of one drain before the rest waits for the next.
  static constexpr uint32_t kDrainStepLimit = 100002;

  ActionGraphInstance(ActionGraphRuntime& runtime, const ActionGraphDataHeader* root, uint32_t nodeCount,
                      uint32_t graphCount, uint32_t ownerInstanceId, int32_t ownerUnitId, uint32_t options);
  /// Ends every node in place and frees the blocks and queue entries.
  ~ActionGraphInstance();
  ActionGraphInstance(const ActionGraphInstance&) = delete;
  ActionGraphInstance& operator=(const ActionGraphInstance&) = delete;

  /// Queues an input-queue entry for the node (at the front when asked), marks it scheduled
  /// and pending; a graph already stepped this frame goes on the runtime's re-drain list.
  void Schedule(uint8_t code, uint16_t nodeIndex, uint8_t input, bool atFront);
  /// Sends a value along an output's run of connections: each target is queued, marked
  /// written and given the value converted to its input's kind.
  void Deliver(const AGConnection* connections, const void* value, uint32_t kind);
  /// Reason 0 for every node, sources first.
  void StartNodes();
  /// Reason 1 for the update list.
  void RunUpdateList();
  /// Reasons 2 and 3, at most kDrainStepLimit steps.
  void DrainQueues();
  /// Appends a node to the update list.
  void AppendUpdate(ActionGraphNode& node);
  /// Appends a node to the deferred queue.
  void AppendDeferred(ActionGraphNode& node);
  /// True when any of the three queues has entries.
  bool HasWork() const { return inputQueue.count != 0 || updateList.count != 0 || deferredQueue.count != 0; }
  /// Adds the shift to the positions of every node that holds some.
  void ShiftPositions(const float* shift);

  /// The node of an index, or null (empty slot or out of range).
  ActionGraphNode* NodeAt(uint32_t index) const { return index < nodeCount ? nodes[index] : nullptr; }

  ActionGraphRuntime& runtime;
  ActionGraphInstance* next = nullptr;
  ActionGraphInstance* previous = nullptr;
  ActionGraphInstance* nextOfOwner = nullptr;
  ActionGraphInstance* nextRedrain = nullptr;
  NodeQueue inputQueue;
  NodeQueue updateList;
  NodeQueue deferredQueue;
  ActionGraphNode** nodes = nullptr;
  const ActionGraphDataHeader** graphData = nullptr;
  uint32_t graphDataCount = 0;
  const ActionGraphDataHeader* rootData = nullptr;
  GraphDataBlock rootBlock;  ///< the block that holds the root data (for rebuilds)
  uint32_t nodeCount = 0;
  uint8_t* nodeBlock = nullptr;
  uint8_t* portBlock = nullptr;
  AGConnection* connectionArea = nullptr;
  uint32_t ownerInstanceId = 0;
  InstanceHandle ownerHandle = {0, 0};
  int32_t ownerUnitId = 0;
  StreamUnit* ownerUnit = nullptr;
  uint32_t restartCountdown = 0;
  uint64_t baseUid = 0;
  uint16_t flags = 0;
  uint16_t nodeUnderConstruction = 0;
  /// While nodes are built: the block that holds the graph data of the node under
  /// construction, so a node checks the counted tail of its data record against it.
  GraphDataBlock blockUnderConstruction;
  uint32_t frameStamp = 0;
  bool onRedrainList = false;
  uint32_t busy = 0;            ///< nesting of start, update and drain passes running now
  bool built = false;           ///< ports and connections are in the port block
  bool portsExhausted = false;  ///< a node found the port pool full: the graph is refused

 private:
  void Queue(ActionGraphNode& node, uint8_t code, uint16_t nodeIndex, uint8_t input, bool atFront);
};

}  // namespace zyn
