/*
 * Keeps one fixed table, indexed by type id, with the factory, rounded node size and record bytes
 * of each registered type. Registration writes into the table, and lookup hands out pointers into
 * it. The table is built on first use, so static initialisers can register in any order, and its
 * constructor enters the runtime's own types before the first outside registration lands.
 */
#include "game/actiongraph/NodeTypeRegistry.h"

#include <new>

#include "game/actiongraph/CoreNodes.h"

namespace zyn {

namespace {

// The largest multiple of 16 that a 16-bit size can hold; 65,536 would become 0.
constexpr size_t kLargestNodeSize = 65520;

ActionGraphNode* MakeNullNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t*, void* memory) {
  return memory != nullptr ? new (memory) AGNullNode(graph, typeId) : nullptr;
}

ActionGraphNode* MakeSubGraphNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory) {
  const auto* record = reinterpret_cast<const ActionGraphSubGraphRecord*>(data);
  return memory != nullptr ? new (memory) AGSubGraphNode(graph, typeId, record) : nullptr;
}

uint16_t RoundedSize(int32_t typeId, size_t classSize) {
  if (typeId == kNodeTypeEmptySlot) return 0;
  // Adding 15 and clearing the low four bits rounds up: 40 becomes 48, and 48 stays 48.
  const size_t rounded = (classSize + 15) & ~size_t{15};
  return static_cast<uint16_t>(rounded < kLargestNodeSize ? rounded : kLargestNodeSize);
}

// Both tables, with the runtime's own types entered before any static initialiser asks.
struct Registry {
  NodeTypeEntry entries[kNodeTypeIdCount];

  Registry() {
    Enter(kNodeTypeNull, MakeNullNode, sizeof(AGNullNode), 0);
    Enter(kNodeTypeEmptySlot, MakeNullNode, sizeof(AGNullNode), 0);
    Enter(kNodeTypeSubGraph, MakeSubGraphNode, sizeof(AGSubGraphNode), sizeof(ActionGraphSubGraphRecord));
  }
  void Enter(int32_t typeId, ActionGraphNodeFactory factory, size_t classSize, uint32_t dataBytes) {
    entries[typeId] = {factory, RoundedSize(typeId, classSize), dataBytes};
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

bool InRange(int32_t typeId) { return typeId >= 0 && typeId < kNodeTypeIdCount; }

}  // namespace

int32_t RegisterActionGraphNodeType(int32_t typeId, ActionGraphNodeFactory factory, size_t classSize,
                                    uint32_t dataBytes) {
  if (!InRange(typeId)) return -1;
  TheRegistry().Enter(typeId, factory, classSize, dataBytes);
  return typeId;
}

const NodeTypeEntry* FindNodeType(int32_t typeId) {
  if (!InRange(typeId)) return nullptr;
  const NodeTypeEntry& entry = TheRegistry().entries[typeId];
  return entry.factory != nullptr ? &entry : nullptr;
}

NodeTypeEntry ExchangeNodeType(int32_t typeId, const NodeTypeEntry& entry) {
  if (!InRange(typeId)) return {};
  NodeTypeEntry previous = TheRegistry().entries[typeId];
  // Stored as given, without rounding the size, so putting the previous entry back restores it
  // exactly, even an empty one that lookup reports as null.
  TheRegistry().entries[typeId] = entry;
  return previous;
}

}  // namespace zyn
