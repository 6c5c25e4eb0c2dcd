#pragma once
// An instance's action graphs as the replicated instance names them to other stations: by
// their position in the instance's list of graphs and a node index within the graph.
//
//   uint8_t graph; uint16_t node;
//   if (zyn::FindGraphNode(*owner, key, graph, node)) ...send {graph, node}
//   zyn::ActivateNetSyncNode(*owner, graph, node, value);     // on the receiving station

#include <cstdint>

namespace zyn {

class ActionGraphInstance;
class Instance;

/// The instance's graph at a position of its list (0 = first), or null.
ActionGraphInstance* GraphAt(const Instance& instance, uint32_t index);
/// The position in the instance's list and the index of the node of a persistent key;
/// false when none of its graphs holds it.
bool FindGraphNode(const Instance& instance, uint64_t nodeKey, uint8_t& graphIndex, uint16_t& nodeIndex);
/// Activates the node with the net-sync reason and `value` as the argument's word; false
/// (nothing done) when the instance has no such graph or node.
bool ActivateNetSyncNode(const Instance& instance, uint8_t graphIndex, uint16_t nodeIndex, uint32_t value);

}  // namespace zyn
