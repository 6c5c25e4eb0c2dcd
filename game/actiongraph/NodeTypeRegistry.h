#pragma once
// The node type registry: per type id (0..571) the factory that builds the node in place, the
// bytes it takes in the node block (its class size rounded up to 16; 0 for the empty slot 306)
// and the bytes of data record its constructor reads (the factory runs only on a record that
// holds them inside its graph's block). Filled by static initialisers before any graph is built.
//
//   ActionGraphNode* MakeAdd(ActionGraphInstance& g, int32_t id, const uint8_t* data, void* at) {
//     return at != nullptr ? new (at) AddNode(g, id, data) : nullptr;
//   }
//   static const int32_t kAdd = zyn::RegisterActionGraphNodeType(219, MakeAdd, sizeof(AddNode), 8);

#include <cstddef>
#include <cstdint>

#include "game/actiongraph/NodeTypeIds.h"

namespace zyn {

class ActionGraphInstance;
class ActionGraphNode;

/// Builds a node of the type in `memory` from its data record; null when memory is null.
using ActionGraphNodeFactory = ActionGraphNode* (*)(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data,
                                                    void* memory);

struct NodeTypeEntry {
  ActionGraphNodeFactory factory = nullptr;
  uint16_t size = 0;        ///< bytes in the node block, a multiple of 16
  uint32_t dataBytes = 0;   ///< bytes of data record the constructor reads
};

/// Stores the type's factory, size (rounded up to 16, at most 65,520; 0 for 306) and data
/// record bytes; the last registration of an id wins. Returns the id (-1 when out of range).
int32_t RegisterActionGraphNodeType(int32_t typeId, ActionGraphNodeFactory factory, size_t classSize,
                                    uint32_t dataBytes = 0);

/// The entry of a registered type id; null for ids without a factory or outside 0..571.
const NodeTypeEntry* FindNodeType(int32_t typeId);

/// Puts an entry in force for an id and returns the one it replaces (tests restore it).
NodeTypeEntry ExchangeNodeType(int32_t typeId, const NodeTypeEntry& entry);

/// The node of type 0 (and of the empty slot 306): no ports, does nothing.
class AGNullNode;
/// The placeholder of a sub-graph reference (type 564).
class AGSubGraphNode;

}  // namespace zyn
