// The node that opened the debug menu in development builds; the game has none, so it takes
// its two inputs and does nothing with them.
//
//   51 AGDebugMenuTriggerNode

#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn::nodes {

class AGDebugMenuTriggerNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;

  AGDebugMenuTriggerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t*) : ActionGraphNode(graph, typeId, 2, 1) {
    BindSignalInput(0);
    BindSignalInput(1);
  }
  void Activate(uint32_t, uintptr_t) override {}
};

namespace {

const int32_t kDebugMenuTriggerRegistered[] = {Add<AGDebugMenuTriggerNode>(51)};

}  // namespace

}  // namespace zyn::nodes
