/*
 * Runs one graph by moving entries between a shared pool and three queues. Values sent by a node
 * reach Deliver, which writes the target's member and queues the target; StartNodes or DrainQueues
 * later takes that entry and activates the node. Update entries stay linked from pass to pass,
 * while input and deferred entries are used once. Start, update and drain passes raise the busy
 * count and stop early once destruction is requested.
 */
#include "game/actiongraph/ActionGraphInstance.h"

#include <new>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/actiongraph/ActionGraphNode.h"
#include "game/actiongraph/ActionGraphRuntime.h"

namespace zyn {

namespace {

// Counts a pass over the graph's queues, so that a destruction asked for meanwhile only marks.
class BusyScope {
 public:
  explicit BusyScope(ActionGraphInstance& graph) : graph_(graph) { ++graph_.busy; }
  ~BusyScope() { --graph_.busy; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  ActionGraphInstance& graph_;
};

// The next pointer is read before Give, since a returned entry belongs to the pool. Resetting the
// queue afterwards leaves no pointer to pooled entries.
void ReturnEntries(NodeQueue& queue, EntryPool<QueueEntry>& pool) {
  for (QueueEntry* entry = queue.front; entry != nullptr;) {
    QueueEntry* next = entry->next;
    pool.Give(entry);
    entry = next;
  }
  queue = NodeQueue();
}

}  // namespace

// Both links are overwritten, so an entry fresh from the pool may carry stale ones.
void NodeQueue::PushBack(QueueEntry* entry) {
  entry->next = nullptr;
  entry->previous = back;
  if (back != nullptr) back->next = entry;
  else front = entry;
  back = entry;
  ++count;
}

void NodeQueue::PushFront(QueueEntry* entry) {
  entry->previous = nullptr;
  entry->next = front;
  if (front != nullptr) front->previous = entry;
  else back = entry;
  front = entry;
  ++count;
}

// The entry must be in this very queue: a null neighbour is taken to mean an end of it, and the
// count drops regardless. Removing a sole entry sets both front and back to null.
void NodeQueue::Unlink(QueueEntry* entry) {
  if (entry->previous != nullptr) entry->previous->next = entry->next;
  else front = entry->next;
  if (entry->next != nullptr) entry->next->previous = entry->previous;
  else back = entry->previous;
  --count;
}

// Both arrays start zeroed, so an unfilled slot reads as null in NodeAt and in the destructor.
ActionGraphInstance::ActionGraphInstance(ActionGraphRuntime& owner, const ActionGraphDataHeader* root, uint32_t nodes_,
                                         uint32_t graphCount, uint32_t ownerInstanceId_, int32_t ownerUnitId_,
                                         uint32_t options)
    : runtime(owner),
      nodes(new ActionGraphNode*[nodes_]()),
      graphData(new const ActionGraphDataHeader*[graphCount]()),
      rootData(root),
      nodeCount(nodes_),
      ownerInstanceId(ownerInstanceId_),
      ownerUnitId(ownerUnitId_) {
  Instance* ownerInstance = ownerInstanceId != 0 ? FindInstanceByIntroID(ownerInstanceId) : nullptr;
  if (ownerInstance != nullptr) ownerHandle = ownerInstance->handle;
  ownerUnit = ownerUnitId != 0 ? FindStreamUnit(ownerUnitId) : nullptr;
  // An instance graph may also carry a unit id; it counts as a unit graph only when there is no
  // instance id.
  if (ownerUnitId != 0 && ownerInstanceId == 0) flags |= kUnitGraph;
  if (ownerInstance != nullptr) {
    nextOfOwner = ownerInstance->actionGraphs;
    ownerInstance->actionGraphs = this;
  }
  if ((options & kCreatePanels) != 0) flags |= kWithPanels;
  if ((options & kCreateOption2) != 0) flags |= kOption2;
  const uint32_t ownerId = (flags & kUnitGraph) != 0 ? static_cast<uint32_t>(ownerUnitId) : ownerInstanceId;
  // Owner id in the top 32 bits, flags in bits 16 to 31, and the low 16 bits left zero for a node
  // index. kGraphFlag0 is set only after this, so it is not part of the key; moving that line up
  // would change the keys of graphs that have it.
  baseUid = (static_cast<uint64_t>(ownerId) << 32) | (static_cast<uint64_t>(flags) << 16);
  if ((root->graphFlags & ActionGraphDataHeader::kGraphFlag0) != 0) flags |= kGraphFlag0;
}

ActionGraphInstance::~ActionGraphInstance() {
  // Off the owner's list of graphs first, whoever destroys the graph.
  if (Instance* owner = GetInstance(ownerHandle)) {
    // Walks the pointers that lead to each graph, so removing the head needs no special case.
    for (ActionGraphInstance** link = &owner->actionGraphs; *link != nullptr; link = &(*link)->nextOfOwner) {
      if (*link == this) {
        *link = nextOfOwner;
        break;
      }
    }
  }
  // A unit that names this graph as its own forgets it.
  if (ownerUnit != nullptr && ownerUnit->actionGraph == this) ownerUnit->actionGraph = nullptr;
  // Nodes live inside one shared block, so each is ended by an explicit destructor call and the
  // memory is freed once. This must come before the port block goes, because the node destructor
  // reads its input ports.
  for (uint32_t i = 0; i < nodeCount; ++i) {
    if (nodes[i] != nullptr) nodes[i]->~ActionGraphNode();
  }
  if (nodeBlock != nullptr) ::operator delete(nodeBlock, std::align_val_t{16});
  delete[] portBlock;
  delete[] nodes;
  delete[] graphData;
  EntryPool<QueueEntry>& pool = runtime.Pools().queueEntries;
  ReturnEntries(inputQueue, pool);
  ReturnEntries(updateList, pool);
  ReturnEntries(deferredQueue, pool);
}

void ActionGraphInstance::Schedule(uint8_t code, uint16_t nodeIndex, uint8_t input, bool atFront) {
  if (ActionGraphNode* node = NodeAt(nodeIndex)) Queue(*node, code, nodeIndex, input, atFront);
}

// The node must be the one at nodeIndex, since the drain finds it again by index. pendingInputs
// counts its entries in the input queue, so every removal has to decrement it.
void ActionGraphInstance::Queue(ActionGraphNode& node, uint8_t code, uint16_t nodeIndex, uint8_t input, bool atFront) {
  QueueEntry* entry = runtime.Pools().queueEntries.Take();
  entry->input = {nodeIndex, input, code};
  if (atFront) inputQueue.PushFront(entry);
  else inputQueue.PushBack(entry);
  node.stateFlags |= ActionGraphNode::kScheduled;
  ++node.pendingInputs;
  // A graph that is draining will reach the entry in its own loop, and one not yet stepped this
  // frame will get to it in its step. Only a graph whose step is over needs the extra drain.
  if ((flags & kDraining) == 0 && runtime.IsUpdating() && frameStamp == runtime.Frame()) runtime.RequestRedrain(*this);
}

// Flattened: queueing each target (taking an entry, linking it) is most of a delivery's work,
// and a call per connection cost as much again.
[[gnu::flatten]] void ActionGraphInstance::Deliver(const AGConnection* connection, const void* value, uint32_t kind) {
  // Runs until a connection carries kLast, so the run must hold at least one connection and end
  // with that flag.
  for (;; ++connection) {
    if (ActionGraphNode* target = NodeAt(connection->targetNode)) {
      Queue(*target, 0, connection->targetNode, connection->targetInput, false);
      // Lets a node that has already run for earlier entries run again for this new value.
      target->stateFlags &= static_cast<uint16_t>(~ActionGraphNode::kActivationDone);
      // The mask has 32 bits, so higher inputs share them: input 33 sets bit 1, as input 1 does.
      target->writtenInputs |= 1u << (connection->targetInput % 32);
      if (connection->targetInput < target->inputCount) {
        const AGInputPort& port = target->inputs[connection->targetInput];
        ConvertAGValue(value, kind, port.member, port.Kind());
      }
    }
    if ((connection->flags & AGConnection::kLast) != 0) break;
  }
}

// Does not look for duplicates; StartUpdates guards against them with the node's state flags.
void ActionGraphInstance::AppendUpdate(ActionGraphNode& node) {
  QueueEntry* entry = runtime.Pools().queueEntries.Take();
  entry->node = &node;
  updateList.PushBack(entry);
}

void ActionGraphInstance::AppendDeferred(ActionGraphNode& node) {
  QueueEntry* entry = runtime.Pools().queueEntries.Take();
  entry->node = &node;
  deferredQueue.PushBack(entry);
}

void ActionGraphInstance::StartNodes() {
  BusyScope busyScope(*this);
  for (uint32_t i = 0; i < nodeCount; ++i) {
    // Nodes that already have an entry are not queued a second time.
    if (nodes[i] != nullptr && (nodes[i]->stateFlags & ActionGraphNode::kScheduled) == 0)
      Schedule(0, static_cast<uint16_t>(i), 0, false);
  }
  EntryPool<QueueEntry>& pool = runtime.Pools().queueEntries;
  while (inputQueue.front != nullptr && (flags & kDestroyRequested) == 0) {
    QueueEntry* entry = inputQueue.front;
    ActionGraphNode* node = nodes[entry->input.nodeIndex];
    // The entry stays queued while its sources are pushed in front of it. If A feeds B and the
    // queue is B, A, it becomes A, B, A: A starts, B starts, and the last entry finds A started
    // and is just dropped.
    if (!node->AreSourcesStarted()) {
      node->QueueUnstartedSources();
      continue;
    }
    inputQueue.Unlink(entry);
    pool.Give(entry);
    --node->pendingInputs;
    // Entries for a started node are consumed without an input activation, so a value delivered
    // during start stays in the member but does not wake the node.
    if ((node->stateFlags & ActionGraphNode::kStarted) == 0) {
      runtime.CountActivation();
      node->Activate(kActivateStart, 0);
      node->stateFlags |= ActionGraphNode::kStarted;
    }
    node->writtenInputs = 0;
  }
}

void ActionGraphInstance::RunUpdateList() {
  BusyScope busyScope(*this);
  EntryPool<QueueEntry>& pool = runtime.Pools().queueEntries;
  for (QueueEntry* entry = updateList.front; entry != nullptr && (flags & kDestroyRequested) == 0;) {
    // Read before activation, so a node appended while the last entry runs waits for the next
    // pass; one appended earlier in the walk is still reached.
    QueueEntry* next = entry->next;
    ActionGraphNode* node = entry->node;
    // StopUpdates only sets a flag, and the entry is unlinked here, so a node can stop itself
    // without disturbing the walk.
    if ((node->stateFlags & ActionGraphNode::kLeavingUpdates) != 0) {
      node->stateFlags &= static_cast<uint16_t>(~ActionGraphNode::kLeavingUpdates);
      updateList.Unlink(entry);
      pool.Give(entry);
    } else {
      runtime.CountActivation();
      node->Activate(kActivateUpdate, 0);
    }
    entry = next;
  }
}

void ActionGraphInstance::DrainQueues() {
  BusyScope busyScope(*this);
  flags |= kDraining;
  EntryPool<QueueEntry>& pool = runtime.Pools().queueEntries;
  // The limit keeps a graph that feeds itself from holding the frame; remaining entries stay
  // queued.
  for (uint32_t step = 0; step < kDrainStepLimit && (flags & kDestroyRequested) == 0; ++step) {
    ActionGraphNode* node = nullptr;
    uint32_t reason = 0;
    if (inputQueue.front != nullptr) {
      QueueEntry* entry = inputQueue.PopFront();
      node = nodes[entry->input.nodeIndex];
      pool.Give(entry);
      --node->pendingInputs;
      reason = kActivateInputWritten;
    } else if (deferredQueue.front != nullptr) {
      QueueEntry* deferred = deferredQueue.PopFront();
      node = deferred->node;
      pool.Give(deferred);
      // Clearing kDeferredQueued before activation lets the node request another deferred turn
      // from within it.
      node->stateFlags &= static_cast<uint16_t>(~(ActionGraphNode::kDeferredQueued | ActionGraphNode::kActivationDone));
      reason = kActivateDeferred;
    } else {
      break;
    }
    // Several writes collapse into one activation. With two inputs written, pendingInputs is 2:
    // the first entry activates the node, the second finds kActivationDone and is skipped, and at
    // 0 the flag is cleared.
    if ((node->stateFlags & ActionGraphNode::kActivationDone) == 0) {
      // Set before Activate, because a value the node sends to itself clears the flag again;
      // setting it afterwards would lose that request to run.
      node->stateFlags |= ActionGraphNode::kActivationDone;
      runtime.CountActivation();
      node->Activate(reason, 0);
      node->writtenInputs = 0;
    }
    if (node->pendingInputs == 0) node->stateFlags &= static_cast<uint16_t>(~ActionGraphNode::kActivationDone);
  }
  flags &= static_cast<uint16_t>(~kDraining);
}

void ActionGraphInstance::ShiftPositions(const float* shift) {
  for (uint32_t i = 0; i < nodeCount; ++i) {
    if (nodes[i] != nullptr) nodes[i]->ShiftPositions(shift);
  }
}

}  // namespace zyn
