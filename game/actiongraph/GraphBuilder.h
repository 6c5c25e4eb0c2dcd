#pragma once
// Builds an ActionGraphInstance from graph data: checks the data (every reference inside the
// block that holds it, counts and indices within what was read, at most 65,535 node slots,
// bounded sub-graph nesting, each node's data record whole inside its block), counts the
// nodes and bytes (sub-graphs expanded inline), builds every node with its type's factory in
// one node block, wires the links across sub-graphs into direct connections, and moves ports
// and connections out of the port pool into one block the instance owns.
//
//   GraphBuilder builder(runtime);
//   ActionGraphInstance* graph = builder.Build(data, ownerId, unitId, options);   // null: refused

#include <cstdint>

#include "game/actiongraph/ActionGraphData.h"

namespace zyn {

class ActionGraphInstance;
class ActionGraphNode;
class ActionGraphRuntime;

class GraphBuilder {
 public:
  /// Most node slots of one instance: node indices are 16-bit.
  static constexpr uint32_t kMaxNodes = 0xFFFF;

  explicit GraphBuilder(ActionGraphRuntime& runtime) : runtime_(runtime) {}

  /// The built instance; null when the data is refused (logged), empty or sizes to 0 bytes.
  ActionGraphInstance* Build(const GraphDataRef& data, uint32_t ownerInstanceId, int32_t ownerUnitId, uint32_t options);

 private:
  struct Count {
    uint64_t nodes = 0;
    uint64_t bytes = 0;
    uint32_t graphs = 0;
  };
  // One graph on the expansion path (cycle and depth checks).
  struct PathEntry {
    const ActionGraphDataHeader* header;
    const PathEntry* parent;
    uint32_t depth;
  };

  bool CheckAndCount(const GraphDataRef& data, const PathEntry* parent, Count& count);
  bool CheckHeader(const GraphDataRef& data) const;
  /// The sub-graph a reference record expands to; no header when it expands nothing.
  GraphDataRef SubGraphOf(const ActionGraphSubGraphRecord& record, const PathEntry& path) const;
  uint32_t ConstructNodes(ActionGraphInstance& graph, const GraphDataRef& data, uint32_t options, uint32_t base,
                          const PathEntry* parent);
  void SetUpReferenceNode(ActionGraphNode& reference, const ActionGraphDataHeader& sub, uint32_t subBase);
  void Connect(ActionGraphInstance& graph, uint32_t source, uint32_t output, uint32_t target, uint32_t input,
               uint32_t depth);
  void ApplyDefaults(ActionGraphInstance& graph, ActionGraphNode& reference, const GraphDataRef& outer);
  void WriteDefault(ActionGraphInstance& graph, uint32_t target, uint32_t input, const void* value, uint32_t depth);
  bool FinishPorts(ActionGraphInstance& graph);
  void Refuse(const GraphDataRef& data, const char* why) const;

  ActionGraphRuntime& runtime_;
  uint8_t* cursor_ = nullptr;
};

}  // namespace zyn
