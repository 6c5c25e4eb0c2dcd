#pragma once
// Writes action-graph data as the graph runtime reads it: the 0x34-byte header, node records,
// link records, node data records and the exposed-input defaults of sub-graph references. Every
// reference is a noted pointer of the layout (a relocation once placed).
//
//   packer::ActionGraphSource graph;
//   graph.nodes.push_back({.type = 3, .data = {1, 0, 0, 0}});
//   graph.links.push_back({0, 0, 1, 0});            // node 0 output 0 -> node 1 input 0
//   packer::ByteLayout layout = packer::WriteActionGraph(graph);
//
// The text form (data/graphs/*.graph.txt), one item per line, '#' starts a comment:
//   exposed <inputs> <outputs>        the sub-graph's exposed port counts
//   panels [input] [output]           the panel records present
//   inpanel <type code> <value> [start] ...   the input panel's entries (start: fired at start)
//   outpanel <type code> ...          the output panel's entries
//   flags <word>                      graph flags
//   node <type> [off] [data <byte> ...] [words <word> ...] [text <offset> <word>]
//        [block <offset> <word> ...]
//        [ports <inputs offset> <outputs offset>] [in <name> <type code> <value> [set]] ...
//        [out <name> <type code>] ...
//                                     (text: the record's word at the offset points at the word;
//                                     block: it points at the 32-bit words;
//                                     ports: the words at the offsets point at the port tables,
//                                     in and out their entries; a string in's value is its text)
//   subgraph <resource id> [default <type code> <value> [set]] ...   (a node of type 564)
//   link <source> <output> <target> <input>   (-1 on a side: its panel)

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

/// An exposed-input default of a sub-graph reference.
struct GraphDefaultSource {
  uint32_t typeCode = 0;
  uint32_t value = 0;       ///< the word (codes that reference data use the fields below)
  bool set = false;         ///< the value-set flag
  std::string text;         ///< string codes: the text referenced
  float vector[3] = {};     ///< vector and position codes: the floats referenced
};

/// A reference inside a node's data record: the word at `offset` points at the text, or
/// (no text) at the floats, written after the record.
struct GraphDataReference {
  uint32_t offset = 0;
  std::string text;
  std::vector<float> floats;
};

/// A described port of a script or instance node: its name, type code and (inputs) default.
struct GraphPortSource {
  std::string name;
  GraphDefaultSource value;
};

struct GraphNodeSource {
  int16_t type = 0;
  bool enabled = true;
  std::vector<uint8_t> data;                 ///< the node's data record (none: a null reference)
  std::vector<GraphDataReference> references;  ///< words of the record that point at texts or floats
  uint32_t subGraphId = 0;                   ///< type 564: the sub-graph's resource id
  std::vector<GraphDefaultSource> defaults;  ///< type 564: one per exposed input of the sub-graph
  /// Script and instance nodes: the record words (-1: none) that point at the input and
  /// output descriptor tables written from `inputPorts` and `outputPorts`.
  int32_t inputPortsAt = -1;
  int32_t outputPortsAt = -1;
  std::vector<GraphPortSource> inputPorts;
  std::vector<GraphPortSource> outputPorts;
};

struct GraphLinkSource {
  int16_t source = 0;
  int16_t output = 0;
  int16_t target = 0;
  int16_t input = 0;
};

struct ActionGraphSource {
  std::vector<GraphNodeSource> nodes;
  std::vector<GraphLinkSource> links;
  uint32_t exposedInputs = 0;
  uint32_t exposedOutputs = 0;
  bool inputPanel = false;
  bool outputPanel = false;
  /// The panels' entries: the record's first word counts them and its second points at
  /// them. Input entries are a type code, a value (+4) and a fire-at-start byte (+12, the
  /// `set` flag); output entries a type code each.
  std::vector<GraphDefaultSource> inputPanelEntries;
  std::vector<uint32_t> outputPanelCodes;
  uint32_t flags = 0;
};

/// The sub-graph reference type.
inline constexpr int16_t kSubGraphType = 564;

/// The graph's bytes, header first.
ByteLayout WriteActionGraph(const ActionGraphSource& graph);

/// Reads the text form; false with a message naming the line on a fault.
bool ParseActionGraphText(const std::string& text, ActionGraphSource& out, std::string* error);

}  // namespace packer
