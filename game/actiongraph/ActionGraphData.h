#pragma once
// Graph data as it is loaded: the header of one graph, its node records, link records, port
// descriptors and value records. References are 32-bit words fixed up by the loader into
// addresses inside the block that holds the graph (a design-data block, a unit section or an
// object section); GraphDataValidation checks them before anything reads through them.
//
//   const ActionGraphDataHeader* graph = ...;
//   const ActionGraphNodeRecord* nodes = graph->nodes;     // graph->nodeCount of them

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct ActionGraphNodeRecord {
  int16_t typeId;            ///< node type id; disabled records are empty slots
  uint8_t reserved2[2];
  Ptr32<const uint8_t> data; ///< the node's data record, read by its factory
  uint32_t flags;            ///< bit 0: enabled
  uint8_t reserved12[4];

  static constexpr uint32_t kEnabled = 0x1;
};
static_assert(sizeof(ActionGraphNodeRecord) == 16 && offsetof(ActionGraphNodeRecord, data) == 4 &&
              offsetof(ActionGraphNodeRecord, flags) == 8);

struct ActionGraphLinkRecord {
  int16_t sourceNode;    ///< record position; -1: the input panel node
  int16_t targetNode;    ///< record position; -1: the output panel node
  int16_t sourceOutput;  ///< -1: none
  int16_t targetInput;   ///< -1: none
};
static_assert(sizeof(ActionGraphLinkRecord) == 8);

/// The input and output panel records of the header: present when the first word is not 0;
/// the record's address is the data record of its panel node.
struct ActionGraphPanelRecord {
  uint32_t present;
  uint32_t second;
};
static_assert(sizeof(ActionGraphPanelRecord) == 8);

struct ActionGraphDataHeader {
  uint32_t nodeCount;
  uint32_t linkCount;
  Ptr32<const ActionGraphNodeRecord> nodes;
  Ptr32<const ActionGraphLinkRecord> links;
  uint32_t exposedInputCount;   ///< used when the graph is a sub-graph
  uint32_t exposedOutputCount;  ///< used when the graph is a sub-graph
  uint8_t reserved18[8];        ///< read only by the panel node classes
  ActionGraphPanelRecord inputPanel;
  ActionGraphPanelRecord outputPanel;
  uint32_t graphFlags;          ///< bit 0 is carried into the instance

  static constexpr uint32_t kGraphFlag0 = 0x1;
};
static_assert(sizeof(ActionGraphDataHeader) == 0x34 && offsetof(ActionGraphDataHeader, nodes) == 0x08 &&
              offsetof(ActionGraphDataHeader, exposedInputCount) == 0x10 &&
              offsetof(ActionGraphDataHeader, inputPanel) == 0x20 &&
              offsetof(ActionGraphDataHeader, outputPanel) == 0x28 &&
              offsetof(ActionGraphDataHeader, graphFlags) == 0x30);

/// Type codes of port descriptors and value records.
enum GraphTypeCode : uint32_t {
  kGraphTypeSignal = 0, kGraphTypeBool = 1, kGraphTypeInt = 2, kGraphTypeFloat = 3,
  kGraphTypeVector = 6, kGraphTypePosition = 9, kGraphTypeVectorAlt = 10,
  kGraphTypeShort = 13, kGraphTypeString = 14, kGraphTypeVariantInt = 15, kGraphTypeShortAlt = 16,
};

/// An input port of script and instance nodes, and an exposed-input default of a sub-graph.
struct ActionGraphInputDescriptor {
  Ptr32<const char> name;
  uint32_t typeCode;
  uint32_t value;     ///< the value, or a reference to three floats or to a text (by type code)
  uint8_t valueSet;   ///< defaults: apply this value
  uint8_t reserved13[3];
};
static_assert(sizeof(ActionGraphInputDescriptor) == 16 && offsetof(ActionGraphInputDescriptor, valueSet) == 12);

/// An output port of script and instance nodes.
struct ActionGraphOutputDescriptor {
  Ptr32<const char> name;
  uint32_t typeCode;
};
static_assert(sizeof(ActionGraphOutputDescriptor) == 8);

/// A value of graph data (defaults of variant ports): the type word, then the value or a
/// reference to it at +8.
struct ActionGraphValueRecord {
  uint32_t typeCode;
  uint8_t reserved4[4];
  uint32_t value;
  uint8_t reserved12[4];
};
static_assert(sizeof(ActionGraphValueRecord) == 16 && offsetof(ActionGraphValueRecord, value) == 8);

/// The data record of a sub-graph reference node (type 564).
struct ActionGraphSubGraphRecord {
  uint32_t resourceId;                                 ///< design data of the sub-graph
  Ptr32<const ActionGraphInputDescriptor> defaults;    ///< one per exposed input
};
static_assert(sizeof(ActionGraphSubGraphRecord) == 8);

/// The extent of the block that holds a graph: every reference of the graph must lie in it.
struct GraphDataBlock {
  const uint8_t* begin = nullptr;
  const uint8_t* end = nullptr;

  /// True when [address, address + bytes) lies inside the block.
  bool Holds(const void* address, size_t bytes) const {
    const auto at = reinterpret_cast<uintptr_t>(address);
    const auto from = reinterpret_cast<uintptr_t>(begin);
    const auto to = reinterpret_cast<uintptr_t>(end);
    return address != nullptr && at >= from && at <= to && bytes <= to - at;
  }
  /// Holds, and the address is 4-byte aligned (records of words are read in place).
  bool HoldsRecord(const void* address, size_t bytes) const {
    return Holds(address, bytes) && (reinterpret_cast<uintptr_t>(address) & 3) == 0;
  }
  /// True when a zero-terminated text starts at the address and ends inside the block.
  bool HoldsText(const char* text) const;
};

/// A graph and the block that holds it.
struct GraphDataRef {
  const ActionGraphDataHeader* header = nullptr;
  GraphDataBlock block;
};

}  // namespace zyn
