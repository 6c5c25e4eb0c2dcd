/*
 * Reads the text form of an action graph into an ActionGraphSource and writes such a source as the
 * binary records the game loads. The two halves meet only in that structure, so a graph can also
 * be built in code and written directly. The output starts with the header, followed by panel
 * arrays, node records with their data, and links; variable-sized parts are appended as they come
 * up and reached through pointer words. Node and link order in the source is the order in the
 * output.
 */
#include "tools/packer/graphs/ActionGraphWriter.h"

#include <bit>
#include <cstdlib>
#include <sstream>

#include "game/actiongraph/ActionGraphData.h"

namespace packer {

namespace graphwriter {

constexpr uint32_t kHeaderBytes = sizeof(zyn::ActionGraphDataHeader);
constexpr uint32_t kNodeBytes = sizeof(zyn::ActionGraphNodeRecord);
constexpr uint32_t kLinkBytes = sizeof(zyn::ActionGraphLinkRecord);
constexpr uint32_t kDescriptorBytes = sizeof(zyn::ActionGraphInputDescriptor);

// Types whose value word points at three floats instead of holding the value itself.
bool ReferencesVector(uint32_t code) {
  return code == zyn::kGraphTypeVector || code == zyn::kGraphTypeVectorAlt || code == zyn::kGraphTypePosition;
}

// Fills an input descriptor already reserved at `record`. The value word depends on the type: a
// pointer to text for strings, a pointer to three floats for vector types, and otherwise the
// 32-bit value itself. The name word is left alone; WritePorts sets it, while a subgraph's
// defaults go without a name.
void WriteDefault(ByteLayout& out, uint32_t record, const GraphDefaultSource& source) {
  out.Put<uint32_t>(record + offsetof(zyn::ActionGraphInputDescriptor, typeCode), source.typeCode);
  out.Put<uint8_t>(record + offsetof(zyn::ActionGraphInputDescriptor, valueSet), source.set ? 1 : 0);
  const uint32_t valueAt = record + offsetof(zyn::ActionGraphInputDescriptor, value);
  if (source.typeCode == zyn::kGraphTypeString) {
    out.Point(valueAt, out.AppendText(source.text));
  } else if (ReferencesVector(source.typeCode)) {
    const uint32_t floats = out.Append(sizeof source.vector);
    for (int axis = 0; axis < 3; ++axis) out.Put<float>(floats + 4 * axis, source.vector[axis]);
    out.Point(valueAt, floats);
  } else {
    out.Put<uint32_t>(valueAt, source.value);
  }
}

uint32_t WriteDefaults(ByteLayout& out, const std::vector<GraphDefaultSource>& defaults) {
  // Reserved in one piece so the descriptors stay contiguous; texts and vectors that WriteDefault
  // appends come after the array.
  const uint32_t at = out.Append(kDescriptorBytes * defaults.size());
  for (size_t i = 0; i < defaults.size(); ++i) WriteDefault(out, at + static_cast<uint32_t>(i * kDescriptorBytes), defaults[i]);
  return at;
}

// Input descriptors (16 bytes: name, code, value, set) or output descriptors (8: name, code).
uint32_t WritePorts(ByteLayout& out, const std::vector<GraphPortSource>& ports, bool inputs) {
  const uint32_t bytes = inputs ? kDescriptorBytes : sizeof(zyn::ActionGraphOutputDescriptor);
  const uint32_t at = out.Append(bytes * ports.size());
  for (size_t i = 0; i < ports.size(); ++i) {
    const uint32_t record = at + static_cast<uint32_t>(i * bytes);
    if (inputs) WriteDefault(out, record, ports[i].value);
    else out.Put<uint32_t>(record + offsetof(zyn::ActionGraphOutputDescriptor, typeCode), ports[i].value.typeCode);
    // Both descriptor kinds start with the name word, so `record` itself is the word to point.
    out.Point(record, out.AppendText(ports[i].name));
  }
  return at;
}

}  // namespace graphwriter


ByteLayout WriteActionGraph(const ActionGraphSource& graph) {
  ByteLayout out;
  const uint32_t header = out.Append(graphwriter::kHeaderBytes);
  out.Put<uint32_t>(header + offsetof(zyn::ActionGraphDataHeader, nodeCount), static_cast<uint32_t>(graph.nodes.size()));
  out.Put<uint32_t>(header + offsetof(zyn::ActionGraphDataHeader, linkCount), static_cast<uint32_t>(graph.links.size()));
  out.Put<uint32_t>(header + offsetof(zyn::ActionGraphDataHeader, exposedInputCount), graph.exposedInputs);
  out.Put<uint32_t>(header + offsetof(zyn::ActionGraphDataHeader, exposedOutputCount), graph.exposedOutputs);
  // Provisional values: a panel that has entries gets its count written over this flag below. A
  // panel switched on without entries keeps 1 and no pointer.
  out.Put<uint32_t>(header + offsetof(zyn::ActionGraphDataHeader, inputPanel), graph.inputPanel ? 1 : 0);
  out.Put<uint32_t>(header + offsetof(zyn::ActionGraphDataHeader, outputPanel), graph.outputPanel ? 1 : 0);
  if (!graph.inputPanelEntries.empty()) {
    // Entry layout: type code at 0, value at 4, set flag at 12. The word at 8 is not written here.
    constexpr uint32_t kEntryBytes = 16;
    const uint32_t panel = header + offsetof(zyn::ActionGraphDataHeader, inputPanel);
    const uint32_t entries = out.Append(kEntryBytes * graph.inputPanelEntries.size());
    out.Put<uint32_t>(panel, static_cast<uint32_t>(graph.inputPanelEntries.size()));
    // The word after the count points at the entries; the output panel follows the same
    // count-then-pointer scheme.
    out.Point(panel + 4, entries);
    for (size_t i = 0; i < graph.inputPanelEntries.size(); ++i) {
      const GraphDefaultSource& entry = graph.inputPanelEntries[i];
      const uint32_t at = entries + static_cast<uint32_t>(i * kEntryBytes);
      out.Put<uint32_t>(at, entry.typeCode);
      out.Put<uint32_t>(at + 4, entry.value);
      out.Put<uint8_t>(at + 12, entry.set ? 1 : 0);
    }
  }
  if (!graph.outputPanelCodes.empty()) {
    const uint32_t panel = header + offsetof(zyn::ActionGraphDataHeader, outputPanel);
    out.Put<uint32_t>(panel, static_cast<uint32_t>(graph.outputPanelCodes.size()));
    out.Point(panel + 4, out.AppendArray(graph.outputPanelCodes));
  }
  out.Put<uint32_t>(header + offsetof(zyn::ActionGraphDataHeader, graphFlags), graph.flags);

  // All node records are reserved before the loop, because each node appends its data behind them
  // and the records must keep a fixed stride.
  const uint32_t nodes = out.Append(graphwriter::kNodeBytes * graph.nodes.size());
  if (!graph.nodes.empty()) out.Point(header + offsetof(zyn::ActionGraphDataHeader, nodes), nodes);
  for (size_t i = 0; i < graph.nodes.size(); ++i) {
    const GraphNodeSource& node = graph.nodes[i];
    const uint32_t record = nodes + static_cast<uint32_t>(i * graphwriter::kNodeBytes);
    out.Put<int16_t>(record + offsetof(zyn::ActionGraphNodeRecord, typeId), node.type);
    out.Put<uint32_t>(record + offsetof(zyn::ActionGraphNodeRecord, flags),
                      node.enabled ? zyn::ActionGraphNodeRecord::kEnabled : 0);
    const uint32_t dataAt = record + offsetof(zyn::ActionGraphNodeRecord, data);
    // A subgraph node's data is two words, the resource id and a pointer to its defaults. Its
    // `data`, `references` and port lists are not used.
    if (node.type == kSubGraphType) {
      const uint32_t data = out.Append(sizeof(zyn::ActionGraphSubGraphRecord));
      out.Put<uint32_t>(data, node.subGraphId);
      if (!node.defaults.empty()) out.Point(data + 4, graphwriter::WriteDefaults(out, node.defaults));
      out.Point(dataAt, data);
    } else if (!node.data.empty()) {
      const uint32_t data = out.AppendArray(node.data);
      out.Point(dataAt, data);
      // References turn words inside the copied data into pointers, replacing whatever bytes the
      // source had there.
      for (const GraphDataReference& reference : node.references) {
        // The pointer word must lie wholly inside the data: with 8 bytes, offset 4 is accepted and
        // offset 5 is skipped without an error.
        if (reference.offset + 4 > node.data.size()) continue;
        out.Point(data + reference.offset,
                  reference.floats.empty() ? out.AppendText(reference.text) : out.AppendArray(reference.floats));
      }
      const auto pointPorts = [&](int32_t at, const std::vector<GraphPortSource>& ports, bool inputs) {
        // A negative offset means the node has no such port list. The sign is tested first, as the
        // cast would turn -1 into a huge number.
        if (at >= 0 && static_cast<size_t>(at) + 4 <= node.data.size())
          out.Point(data + static_cast<uint32_t>(at), graphwriter::WritePorts(out, ports, inputs));
      };
      pointPorts(node.inputPortsAt, node.inputPorts, true);
      pointPorts(node.outputPortsAt, node.outputPorts, false);
    }
  }

  const uint32_t links = out.Append(graphwriter::kLinkBytes * graph.links.size());
  if (!graph.links.empty()) out.Point(header + offsetof(zyn::ActionGraphDataHeader, links), links);
  for (size_t i = 0; i < graph.links.size(); ++i) {
    const GraphLinkSource& link = graph.links[i];
    const uint32_t record = links + static_cast<uint32_t>(i * graphwriter::kLinkBytes);
    out.Put<int16_t>(record + offsetof(zyn::ActionGraphLinkRecord, sourceNode), link.source);
    out.Put<int16_t>(record + offsetof(zyn::ActionGraphLinkRecord, targetNode), link.target);
    out.Put<int16_t>(record + offsetof(zyn::ActionGraphLinkRecord, sourceOutput), link.output);
    out.Put<int16_t>(record + offsetof(zyn::ActionGraphLinkRecord, targetInput), link.input);
  }
  return out;
}

// Adds to `out` without clearing it, so pass a fresh source for a new graph. On failure `out`
// keeps what was parsed before the bad line, and `error`, which may be null, gets the line number
// and reason.
bool ParseActionGraphText(const std::string& text, ActionGraphSource& out, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    // A comment may start anywhere in a line, so no name or text can contain '#'.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword)) continue;
    if (keyword == "exposed") {
      if (!(words >> out.exposedInputs >> out.exposedOutputs)) return fail("exposed needs two counts");
    } else if (keyword == "panels") {
      for (std::string side; words >> side;) {
        if (side == "input") out.inputPanel = true;
        else if (side == "output") out.outputPanel = true;
        else return fail("unknown panel " + side);
      }
    } else if (keyword == "inpanel") {
      out.inputPanel = true;
      for (std::string item; words >> item;) {
        // "start" marks the entry before it: "inpanel 1 5 start 2 0" gives two entries with only
        // the first set. As the first item it falls through to the number parsing and is refused.
        if (item == "start" && !out.inputPanelEntries.empty()) {
          out.inputPanelEntries.back().set = true;
          continue;
        }
        GraphDefaultSource entry;
        char* end = nullptr;
        // Base 0 also accepts hexadecimal codes such as 0x10; the `*end` check refuses trailing
        // characters.
        entry.typeCode = static_cast<uint32_t>(std::strtoul(item.c_str(), &end, 0));
        if (*end != 0 || !(words >> entry.value)) return fail("inpanel needs a type code and a value per entry");
        out.inputPanelEntries.push_back(entry);
      }
    } else if (keyword == "outpanel") {
      out.outputPanel = true;
      for (uint32_t code; words >> code;) out.outputPanelCodes.push_back(code);
    } else if (keyword == "flags") {
      if (!(words >> out.flags)) return fail("flags needs a word");
    } else if (keyword == "node") {
      GraphNodeSource node;
      if (!(words >> node.type)) return fail("node needs a type");
      for (std::string item; words >> item;) {
        if (item == "off") {
          node.enabled = false;
        } else if (item == "data") {
          // Only the low eight bits are kept: 300 is stored as 44.
          for (uint32_t byte; words >> byte;) node.data.push_back(static_cast<uint8_t>(byte));
          words.clear();  // a word that is no number ends the bytes and names the next item
        } else if (item == "text") {
          GraphDataReference reference;
          if (!(words >> reference.offset >> reference.text)) return fail("text needs an offset and a word");
          node.references.push_back(reference);
        } else if (item == "block") {
          // A referenced block of 32-bit words (a command record the node reads through a word).
          GraphDataReference reference;
          if (!(words >> reference.offset)) return fail("block needs an offset");
          // Reading 64 bits accepts a word written signed or unsigned: -1 and 4294967295 both give
          // 0xFFFFFFFF. The bit_cast keeps the bits as they are, where a conversion to float would
          // change them.
          for (int64_t word; words >> word;) reference.floats.push_back(std::bit_cast<float>(static_cast<uint32_t>(word)));
          // The read that ended the words left the stream failed; without clearing it the item
          // loop would stop here. At the end of the line the next read simply fails again.
          words.clear();
          node.references.push_back(reference);
        } else if (item == "ports") {
          if (!(words >> node.inputPortsAt >> node.outputPortsAt)) return fail("ports needs two offsets");
        } else if (item == "in") {
          GraphPortSource port;
          std::string value;
          if (!(words >> port.name >> port.value.typeCode >> value)) return fail("in needs a name, a code and a value");
          // A string value is a single word, so it cannot contain spaces.
          if (port.value.typeCode == zyn::kGraphTypeString) port.value.text = value;
          else {
            char* end = nullptr;
            // Base 0 takes decimal, hexadecimal and negative values; -1 becomes 0xFFFFFFFF.
            port.value.value = static_cast<uint32_t>(std::strtoll(value.c_str(), &end, 0));
            if (end == nullptr || *end != 0) return fail("in needs a number for a value of code " + std::to_string(port.value.typeCode));
          }
          node.inputPorts.push_back(port);
        } else if (item == "set" && !node.inputPorts.empty()) {
          // Applies to the latest "in" item, so it has to follow the port it marks.
          node.inputPorts.back().value.set = true;
        } else if (item == "out") {
          GraphPortSource port;
          if (!(words >> port.name >> port.value.typeCode)) return fail("out needs a name and a code");
          node.outputPorts.push_back(port);
        } else if (item == "words") {
          for (int64_t word; words >> word;) {
            const auto value = static_cast<uint32_t>(word);
            // Low byte first: 258 adds 02 01 00 00. "data" and "words" fill the same buffer, so
            // the offsets of text, block and ports count the bytes of both.
            for (int shift = 0; shift < 32; shift += 8) node.data.push_back(static_cast<uint8_t>(value >> shift));
          }
          words.clear();
        } else {
          return fail("unknown node item " + item);
        }
      }
      // Nodes and subgraphs share one list, in line order.
      out.nodes.push_back(node);
    } else if (keyword == "subgraph") {
      GraphNodeSource node;
      node.type = kSubGraphType;
      if (!(words >> node.subGraphId)) return fail("subgraph needs a resource id");
      for (std::string item; words >> item;) {
        if (item == "set" && !node.defaults.empty()) {
          // As with ports, "set" marks the latest default.
          node.defaults.back().set = true;
        } else if (item == "default") {
          GraphDefaultSource value;
          if (!(words >> value.typeCode >> value.value)) return fail("default needs a type code and a value");
          node.defaults.push_back(value);
        } else {
          return fail("unknown subgraph item " + item);
        }
      }
      out.nodes.push_back(node);
    } else if (keyword == "link") {
      GraphLinkSource link;
      // The text order is source node, its output, target node, its input: "link 0 1 2 0" joins
      // output 1 of node 0 to input 0 of node 2. The stored record groups the two nodes first.
      if (!(words >> link.source >> link.output >> link.target >> link.input)) return fail("link needs four numbers");
      out.links.push_back(link);
    } else {
      return fail("unknown keyword " + keyword);
    }
  }
  return true;
}

}  // namespace packer
