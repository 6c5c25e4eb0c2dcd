/*
 * Turns a node key into a graph position and node index, and such a pair back into a node to
 * activate. The position counts along the instance's nextOfOwner list, so a pair fits only while
 * that list keeps its order.
 */
#include "game/net/instances/InstanceGraphs.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/actiongraph/ActionGraphInstance.h"
#include "game/actiongraph/ActionGraphNode.h"

namespace zyn {

namespace {
// The low bits of a persistent key are the node's index within its graph.
constexpr uint64_t kNodeIndexMask = 0xFFFF;
}  // namespace

ActionGraphInstance* GraphAt(const Instance& instance, uint32_t index) {
  ActionGraphInstance* graph = instance.actionGraphs;
  for (uint32_t i = 0; i < index && graph != nullptr; ++i) graph = graph->nextOfOwner;
  return graph;
}

bool FindGraphNode(const Instance& instance, uint64_t nodeKey, uint8_t& graphIndex, uint16_t& nodeIndex) {
  uint32_t position = 0;
  for (ActionGraphInstance* graph = instance.actionGraphs; graph != nullptr; graph = graph->nextOfOwner, ++position) {
    // Key 0x50012 matches the graph with baseUid 0x50000 and gives node index 0x12.
    if (graph->baseUid != (nodeKey & ~kNodeIndexMask)) continue;
    // Position 256 would wrap to 0 in the byte and name the first graph.
    if (position > UINT8_MAX) return false;
    graphIndex = static_cast<uint8_t>(position);
    nodeIndex = static_cast<uint16_t>(nodeKey & kNodeIndexMask);
    return true;
  }
  return false;
}

bool ActivateNetSyncNode(const Instance& instance, uint8_t graphIndex, uint16_t nodeIndex, uint32_t value) {
  ActionGraphInstance* graph = GraphAt(instance, graphIndex);
  ActionGraphNode* node = graph != nullptr ? graph->NodeAt(nodeIndex) : nullptr;
  if (node == nullptr) return false;
  // Lives on the stack, so its address is valid only until this function returns.
  const AGNetSyncArgument argument = {graph, value};
  node->Activate(kActivateNetSync, reinterpret_cast<uintptr_t>(&argument));
  return true;
}

}  // namespace zyn
