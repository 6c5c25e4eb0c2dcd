#pragma once
// The node classes the runtime itself needs: the null node (type 0; also what type 306 names,
// though an empty slot is never built) and the sub-graph reference (type 564), whose ports
// stand for the sub-graph's exposed outputs (its inputs) and exposed inputs (its outputs).

#include "game/actiongraph/ActionGraphData.h"
#include "game/actiongraph/ActionGraphNode.h"

namespace zyn {

class AGNullNode final : public ActionGraphNode {
 public:
  AGNullNode(ActionGraphInstance& graph, int32_t typeId) : ActionGraphNode(graph, typeId, 0, 0) {}
  void Activate(uint32_t, uintptr_t) override {}
};

class AGSubGraphNode final : public ActionGraphNode {
 public:
  /// Portless until instantiation sizes it; its state flags are exactly the sub-graph bit.
  AGSubGraphNode(ActionGraphInstance& graph, int32_t typeId, const ActionGraphSubGraphRecord* record)
      : ActionGraphNode(graph, typeId, 0, 0), defaults(record != nullptr ? record->defaults.Get() : nullptr) {
    stateFlags = kSubGraphNode;
  }
  void Activate(uint32_t, uintptr_t) override {}

  /// The exposed-input defaults, one per exposed input (null: none).
  const ActionGraphInputDescriptor* defaults;
};

}  // namespace zyn
