/*
 * Turns graph data into an instance in two passes over the same records: the first checks and
 * counts without building, the second constructs nodes into a block of the counted size. Both
 * passes must make the same choices about disabled records, unknown types and self-referring
 * sub-graphs, because the second advances through the block by the sizes the first added up.
 * Reference nodes get their ports before the links around them are wired, so a link can be
 * followed through them to real nodes at both ends. Ports and pending connections gather in the
 * runtime's pools and are copied at the end into memory the instance owns.
 */
#include "game/actiongraph/GraphBuilder.h"

#include <cstring>
#include <new>

#include "engine/core/log/Log.h"
#include "game/actiongraph/ActionGraphInstance.h"
#include "game/actiongraph/ActionGraphNode.h"
#include "game/actiongraph/ActionGraphRuntime.h"
#include "game/actiongraph/ActionGraphServices.h"
#include "game/actiongraph/CoreNodes.h"
#include "game/actiongraph/GraphValue.h"
#include "game/actiongraph/NodeTypeIds.h"
#include "game/actiongraph/NodeTypeRegistry.h"

namespace zyn {

namespace {

// Most links one graph data may hold (far beyond authored graphs; bounds the loops).
constexpr uint32_t kMaxLinks = 1u << 22;
// Port counts are 8-bit.
constexpr uint32_t kMaxPorts = 0xFF;
// Node index in a link that means the graph's own edge: as a source its exposed inputs, as a
// target its exposed outputs.
constexpr int16_t kPanelSide = -1;

bool IsEnabled(const ActionGraphNodeRecord& record) { return (record.flags & ActionGraphNodeRecord::kEnabled) != 0; }

// A disabled record becomes an empty slot instead of being dropped, so the positions that links
// use still name the right records.
int32_t TypeOf(const ActionGraphNodeRecord& record) { return IsEnabled(record) ? record.typeId : kNodeTypeEmptySlot; }

// The entry that builds a record's type; null (an empty slot) for 306 and, reported, for ids
// without a factory.
const NodeTypeEntry* BuilderOf(int32_t type, bool report) {
  if (type == kNodeTypeEmptySlot) return nullptr;
  const NodeTypeEntry* entry = FindNodeType(type);
  // Only the counting pass reports, so the second lookup during construction does not log the same
  // record again.
  if (entry == nullptr && report) {
    // Named, so data that asks for a class this build lacks says which one it is.
    const char* name = ActionGraphNodeTypeName(type);
    Log("Action graph: node type %d (%s) is not built here; the node is left out and its slot stays empty\n", type,
        name != nullptr ? name : "no such class");
  }
  return entry;
}

bool IsReference(const ActionGraphNode* node) { return (node->stateFlags & ActionGraphNode::kSubGraphNode) != 0; }

}  // namespace

void GraphBuilder::Refuse(const GraphDataRef& data, const char* why) const {
  Log("Action graph refused (data at %p): %s\n", static_cast<const void*>(data.header), why);
}

// The header is proved to lie in the block before its fields are read, and the counts are bounded
// before they size a range or drive a loop. The pointer of an empty array is not checked, since no
// loop reads it.
bool GraphBuilder::CheckHeader(const GraphDataRef& data) const {
  const ActionGraphDataHeader* header = data.header;
  if (!data.block.HoldsRecord(header, sizeof *header)) return false;
  if (header->nodeCount > kMaxNodes || header->linkCount > kMaxLinks) return false;
  if (header->exposedInputCount > kMaxPorts || header->exposedOutputCount > kMaxPorts) return false;
  if (header->nodeCount != 0 && !data.block.HoldsRecord(header->nodes.Get(), sizeof(ActionGraphNodeRecord) * header->nodeCount))
    return false;
  if (header->linkCount != 0 && !data.block.HoldsRecord(header->links.Get(), sizeof(ActionGraphLinkRecord) * header->linkCount))
    return false;
  return true;
}

// Walks from the referring graph out to the root and compares header addresses. Only ancestors
// count: A may refer to B twice and both expand, while in A to B to A the inner A expands to
// nothing.
GraphDataRef GraphBuilder::SubGraphOf(const ActionGraphSubGraphRecord& record, const PathEntry& path) const {
  GraphDataRef sub = ActionGraphServicesSlot().Get().FindGraphData(record.resourceId);
  if (sub.header == nullptr) return {};
  for (const PathEntry* entry = &path; entry != nullptr; entry = entry->parent) {
    if (entry->header == sub.header) return {};  // refers back to itself: expands nothing
  }
  return sub;
}

// Counts per expansion, not per distinct graph: a graph of 10 slots that refers twice to one of 5
// gives 10 + 5 + 5 = 20 node slots and 3 graphs. The root has depth 0.
bool GraphBuilder::CheckAndCount(const GraphDataRef& data, const PathEntry* parent, Count& count) {
  const uint32_t depth = parent != nullptr ? parent->depth + 1 : 0;
  if (depth > ActionGraphRuntime::kMaxSubGraphDepth) {
    Refuse(data, "sub-graphs nest too deep");
    return false;
  }
  if (!CheckHeader(data)) {
    Refuse(data, "header, node or link records outside the block, or counts out of range");
    return false;
  }
  const ActionGraphDataHeader& header = *data.header;
  ++count.graphs;
  count.nodes += header.nodeCount;
  // Tested as soon as a graph's slots are added and before going deeper, so repeated references
  // stop at the limit.
  if (count.nodes > kMaxNodes) {
    Refuse(data, "more than 65,535 node slots");
    return false;
  }
  // Lives on the stack and links to the caller's entry, so a path is valid only while the
  // recursion that made it runs.
  const PathEntry path = {data.header, parent, depth};
  for (uint32_t i = 0; i < header.nodeCount; ++i) {
    const ActionGraphNodeRecord& record = header.nodes.Get()[i];
    const int32_t type = TypeOf(record);
    const NodeTypeEntry* entry = BuilderOf(type, true);
    if (entry == nullptr) continue;
    // Has to come before the record is read as a sub-graph reference below.
    if (entry->dataBytes != 0 && !data.block.HoldsRecord(record.data.Get(), entry->dataBytes)) {
      Refuse(data, "a node's data record lies outside the block or is misaligned");
      return false;
    }
    count.bytes += entry->size;
    if (type != kNodeTypeSubGraph) continue;
    const auto& reference = *reinterpret_cast<const ActionGraphSubGraphRecord*>(record.data.Get());
    const GraphDataRef sub = SubGraphOf(reference, path);
    if (sub.header == nullptr) continue;
    if (!CheckAndCount(sub, &path, count)) return false;
    // The number of defaults is known only from the sub-graph's header, but the defaults
    // themselves lie in the block of the graph that refers to it. A sub-graph with 3 exposed
    // inputs needs 3 descriptors there.
    const ActionGraphInputDescriptor* defaults = reference.defaults.Get();
    if (defaults != nullptr &&
        !data.block.HoldsRecord(defaults, sizeof(ActionGraphInputDescriptor) * sub.header->exposedInputCount)) {
      Refuse(data, "a sub-graph's exposed-input defaults lie outside the block");
      return false;
    }
  }
  return true;
}

ActionGraphInstance* GraphBuilder::Build(const GraphDataRef& data, uint32_t ownerInstanceId, int32_t ownerUnitId,
                                         uint32_t options) {
  Count count;
  if (data.header == nullptr || !CheckAndCount(data, nullptr, count)) return nullptr;
  const ActionGraphDataHeader& root = *data.header;
  if ((options & ActionGraphInstance::kCreatePanels) != 0) {
    const ActionGraphPanelRecord* panels[] = {&root.inputPanel, &root.outputPanel};
    const int32_t types[] = {kNodeTypeInputPanel, kNodeTypeOutputPanel};
    for (int side = 0; side < 2; ++side) {
      if (panels[side]->present == 0) continue;
      // The slot counts even when the panel's type has no factory, because ConstructNodes uses up
      // an index for it either way.
      ++count.nodes;
      if (const NodeTypeEntry* entry = BuilderOf(types[side], true)) count.bytes += entry->size;
    }
  }
  // Nothing would be constructed, for instance when every slot is empty; this gives null without a
  // refusal.
  if (count.bytes == 0) return nullptr;
  if (count.nodes > kMaxNodes) {
    Refuse(data, "more than 65,535 node slots");
    return nullptr;
  }

  auto* graph = new ActionGraphInstance(runtime_, data.header, static_cast<uint32_t>(count.nodes), count.graphs,
                                        ownerInstanceId, ownerUnitId, options);
  graph->rootBlock = data.block;
  // Nodes are packed back to back from a 16-byte boundary with no padding added, so each type's
  // size must leave the cursor aligned for whichever node follows.
  graph->nodeBlock = static_cast<uint8_t*>(::operator new(count.bytes, std::align_val_t{16}));
  cursor_ = graph->nodeBlock;
  // FinishPorts copies the pool from its start, so it must hold the ports of this graph alone.
  // Builds that share a runtime therefore cannot overlap.
  runtime_.Pools().ports.Reset();
  ConstructNodes(*graph, data, options, 0, nullptr);
  const bool finished = FinishPorts(*graph);
  if (!finished || graph->portsExhausted) {
    Refuse(data, "its ports do not fit in the port pool");
    delete graph;
    return nullptr;
  }
  graph->built = true;
  return graph;
}

// A graph's own records take the indices from base on, and each expanded sub-graph follows behind
// the slots handed out so far. With a root of 3 slots whose slot 1 refers to a graph of 4, the
// root has 0-2, the sub-graph 3-6, and 7 is returned as the next free index.
uint32_t GraphBuilder::ConstructNodes(ActionGraphInstance& graph, const GraphDataRef& data, uint32_t options,
                                      uint32_t base, const PathEntry* parent) {
  const ActionGraphDataHeader& header = *data.header;
  const PathEntry path = {data.header, parent, parent != nullptr ? parent->depth + 1 : 0};
  // One entry per expansion, matching the graph count of the first pass.
  graph.graphData[graph.graphDataCount++] = data.header;
  uint32_t next = base + header.nodeCount;
  for (uint32_t i = 0; i < header.nodeCount; ++i) {
    const ActionGraphNodeRecord& record = header.nodes.Get()[i];
    const uint32_t index = base + i;
    const int32_t type = TypeOf(record);
    // Both are set again for each record, before its factory runs, because expanding a sub-graph
    // leaves them at the values of its last node.
    graph.nodeUnderConstruction = static_cast<uint16_t>(index);
    graph.blockUnderConstruction = data.block;
    const NodeTypeEntry* entry = BuilderOf(type, false);
    ActionGraphNode* node = nullptr;
    if (entry != nullptr) {
      node = entry->factory(graph, type, record.data.Get(), cursor_);
      // Advances by the size that was counted, even if the factory returns null.
      cursor_ += entry->size;
    }
    graph.nodes[index] = node;
    if (node == nullptr) continue;
    node->nodeIndex = static_cast<uint16_t>(index);
    runtime_.CountNodeBuilt();
    if (type != kNodeTypeSubGraph) continue;
    const auto& reference = *reinterpret_cast<const ActionGraphSubGraphRecord*>(record.data.Get());
    const GraphDataRef sub = SubGraphOf(reference, path);
    if (sub.header == nullptr) continue;  // unknown, not ready or self-referring: no ports
    // The order matters: next is still the index the sub-graph's slot 0 will take, so the
    // reference can name inner nodes before they exist. The defaults come last because they write
    // into those nodes. The options are 0, so a sub-graph gets no panel nodes.
    SetUpReferenceNode(*node, *sub.header, next);
    next = ConstructNodes(graph, sub, 0, next, &path);
    ApplyDefaults(graph, *node, data);
  }

  // Stays -1 for a panel that is not built, and links to that side are then skipped below. In a
  // sub-graph both stay -1; its edge links were already recorded on the reference node.
  int32_t panelIndex[2] = {-1, -1};
  if (parent == nullptr && (options & ActionGraphInstance::kCreatePanels) != 0) {
    const ActionGraphPanelRecord* panels[] = {&header.inputPanel, &header.outputPanel};
    const int32_t types[] = {kNodeTypeInputPanel, kNodeTypeOutputPanel};
    for (int side = 0; side < 2; ++side) {
      if (panels[side]->present == 0) continue;
      graph.nodeUnderConstruction = static_cast<uint16_t>(next);
      ActionGraphNode* node = nullptr;
      if (const NodeTypeEntry* entry = BuilderOf(types[side], false)) {
        node = entry->factory(graph, types[side], reinterpret_cast<const uint8_t*>(panels[side]), cursor_);
        cursor_ += entry->size;
      }
      graph.nodes[next] = node;
      if (node != nullptr) {
        node->nodeIndex = static_cast<uint16_t>(next);
        runtime_.CountNodeBuilt();
      }
      panelIndex[side] = static_cast<int32_t>(next++);
    }
  }

  // Links wait until every slot of this graph and its sub-graphs is filled, so Connect can pass
  // through nested reference nodes at once.
  for (uint32_t i = 0; i < header.linkCount; ++i) {
    const ActionGraphLinkRecord& link = header.links.Get()[i];
    // A side of -1 is its panel node (when built); any other index must name a record.
    auto resolve = [&](int16_t position, int32_t panel) -> int32_t {
      if (position == kPanelSide) return panel;
      if (position < 0 || static_cast<uint32_t>(position) >= header.nodeCount) return -1;
      // Positions are relative to their own graph: position 2 with base 10 is node 12.
      return static_cast<int32_t>(base) + position;
    };
    const int32_t source = resolve(link.sourceNode, panelIndex[0]);
    const int32_t target = resolve(link.targetNode, panelIndex[1]);
    if (source < 0 || target < 0 || link.sourceOutput < 0 || link.targetInput < 0) continue;
    Connect(graph, static_cast<uint32_t>(source), static_cast<uint32_t>(link.sourceOutput),
            static_cast<uint32_t>(target), static_cast<uint32_t>(link.targetInput), 0);
  }
  return next;
}

// Works from the sub-graph's links alone, since its nodes are not built yet. With subBase 3, a
// link from the edge's output 0 to node 2, input 1 makes the reference's output 0 lead to node 5,
// input 1. A link from node 1, output 0 to the edge's input 2 makes node 4, output 0 the source of
// the reference's input 2.
void GraphBuilder::SetUpReferenceNode(ActionGraphNode& reference, const ActionGraphDataHeader& sub, uint32_t subBase) {
  // Its inputs stand for the sub-graph's outputs, its outputs for the sub-graph's inputs.
  if (!reference.ResizePorts(sub.exposedOutputCount, sub.exposedInputCount)) return;
  for (uint32_t i = 0; i < sub.linkCount; ++i) {
    const ActionGraphLinkRecord& link = sub.links.Get()[i];
    const bool fromPanel = link.sourceNode == kPanelSide;
    const bool toPanel = link.targetNode == kPanelSide;
    if (fromPanel == toPanel) continue;  // inside the sub-graph, or panel to panel
    if (fromPanel) {
      if (link.targetNode < 0 || static_cast<uint32_t>(link.targetNode) >= sub.nodeCount || link.targetInput < 0 ||
          link.sourceOutput < 0)
        continue;
      reference.AddConnection(static_cast<uint32_t>(link.sourceOutput), static_cast<uint16_t>(subBase + link.targetNode),
                              static_cast<uint16_t>(link.targetInput));
    } else {
      // The source port is stored in 8 bits, so a larger number is skipped here instead of being
      // cut down to another port.
      if (link.sourceNode < 0 || static_cast<uint32_t>(link.sourceNode) >= sub.nodeCount || link.sourceOutput < 0 ||
          link.sourceOutput > static_cast<int16_t>(kMaxPorts) || link.targetInput < 0)
        continue;
      reference.SetInputSource(static_cast<uint32_t>(link.targetInput), static_cast<uint16_t>(subBase + link.sourceNode),
                               static_cast<uint8_t>(link.sourceOutput));
    }
  }
}

// Replaces reference nodes at either end by the real nodes behind them. The source side is a plain
// loop because an input has one source; the target side recurses because one exposed input may
// feed several inner inputs.
void GraphBuilder::Connect(ActionGraphInstance& graph, uint32_t source, uint32_t output, uint32_t target,
                           uint32_t input, uint32_t depth) {
  // Each step through a reference node goes one sub-graph deeper or shallower.
  if (depth > 2 * ActionGraphRuntime::kMaxSubGraphDepth + 2) return;
  ActionGraphNode* from = graph.NodeAt(source);
  // The link's output number picks an input of the reference, whose ports are mirrored. Each hop
  // moves to the inner node that feeds it, until a real node is found; an input without a source
  // drops the link.
  for (uint32_t hops = 0; from != nullptr && IsReference(from); ++hops) {
    uint16_t node = 0;
    uint8_t port = 0;
    if (hops > ActionGraphRuntime::kMaxSubGraphDepth || !from->GetInputSource(output, &node, &port)) return;
    source = node;
    output = port;
    from = graph.NodeAt(source);
  }
  ActionGraphNode* to = graph.NodeAt(target);
  if (from == nullptr || to == nullptr) return;
  if (IsReference(to)) {
    if (input >= to->outputCount) return;
    // A link to an exposed input that feeds 3 inner inputs becomes 3 direct connections, all from
    // the source already resolved above.
    for (const PendingConnection* entry = to->outputs[input].pending; entry != nullptr; entry = entry->next)
      Connect(graph, source, output, entry->targetNode, entry->targetInput, depth + 1);
    return;
  }
  // Port numbers from the data can be checked only now, against the counts of the real nodes.
  if (output >= from->outputCount || input >= to->inputCount) return;
  // Both ends record the connection: the output for where it leads, the input for where its value
  // comes from.
  from->AddConnection(output, static_cast<uint16_t>(target), static_cast<uint16_t>(input));
  to->SetInputSource(input, static_cast<uint16_t>(source), static_cast<uint8_t>(output));
}

// Default i belongs to the reference's output i, which stands for exposed input i. The cast relies
// on the caller passing only nodes built for the sub-graph type.
void GraphBuilder::ApplyDefaults(ActionGraphInstance& graph, ActionGraphNode& reference, const GraphDataRef& outer) {
  const ActionGraphInputDescriptor* defaults = static_cast<AGSubGraphNode&>(reference).defaults;
  if (defaults == nullptr) return;
  for (uint32_t i = 0; i < reference.outputCount; ++i) {
    const ActionGraphInputDescriptor& descriptor = defaults[i];
    if (descriptor.valueSet == 0) continue;
    AGValue value;
    // Strings and vectors are looked up in the outer block, where the descriptors lie. A signal
    // carries no value to write.
    if (MakeGraphValue(descriptor.typeCode, descriptor.value, value, nullptr, outer.block) &&
        value.kind != AGValue::kSignal) {
      for (const PendingConnection* entry = reference.outputs[i].pending; entry != nullptr; entry = entry->next)
        WriteDefault(graph, entry->targetNode, entry->targetInput, &value, 1);
    }
    // Released once after all targets are written, and also when the value could not be made.
    value.Release();
  }
}

// Follows the same pending lists as Connect, so a default reaches each real input behind the
// reference, also through nested ones.
void GraphBuilder::WriteDefault(ActionGraphInstance& graph, uint32_t target, uint32_t input, const void* value,
                                uint32_t depth) {
  if (depth > 2 * ActionGraphRuntime::kMaxSubGraphDepth + 2) return;
  ActionGraphNode* node = graph.NodeAt(target);
  if (node == nullptr) return;
  if (IsReference(node)) {
    if (input >= node->outputCount) return;
    for (const PendingConnection* entry = node->outputs[input].pending; entry != nullptr; entry = entry->next)
      WriteDefault(graph, entry->targetNode, entry->targetInput, value, depth + 1);
    return;
  }
  if (input >= node->inputCount) return;
  node->stateFlags &= static_cast<uint16_t>(~ActionGraphNode::kActivationDone);
  // The mask has 32 bits and wraps: input 33 marks bit 1, which it shares with input 1.
  node->writtenInputs |= 1u << (input % 32);
  ConvertAGValue(value, AGValue::kVariant, node->inputs[input].member, node->inputs[input].Kind());
}

// The instance's block holds the port bytes first and the flattened connections right behind them.
bool GraphBuilder::FinishPorts(ActionGraphInstance& graph) {
  GraphPortPool& pool = runtime_.Pools().ports;
  const size_t taken = pool.Taken();
  const size_t connections = runtime_.Pools().pendingConnections.InUse();
  graph.portBlock = new uint8_t[taken + sizeof(AGConnection) * connections + 1];
  if (taken != 0) memcpy(graph.portBlock, pool.Start(), taken);
  // The copied bytes still contain addresses inside the pool; this distance turns them into
  // addresses inside the copy.
  const intptr_t offset = graph.portBlock - pool.Start();
  auto* cursor = reinterpret_cast<AGConnection*>(graph.portBlock + taken);
  graph.connectionArea = cursor;
  for (uint32_t i = 0; i < graph.nodeCount; ++i) {
    ActionGraphNode* node = graph.nodes[i];
    if (node == nullptr) continue;
    // Ports are moved first, so flattening works on the instance's copy. The cursor passes from
    // node to node, which lays their connections one after another.
    node->RelocatePorts(offset);
    cursor = node->FlattenConnections(cursor);
  }
  return true;
}

}  // namespace zyn
