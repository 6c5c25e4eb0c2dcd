#pragma once
// The action-graph script nodes an instance drives, as the instance's script natives reach
// them: firing a named output port on each node bound to the instance (queued on nodes that
// queue their outputs), and deferring those nodes. The action-graph manager installs its
// own; the least one has no nodes.
//
//   zyn::GetInstanceScriptNodes().FireInstanceOutput(introId, "opened", zyn::AGValue::Signal());
//   zyn::GetInstanceScriptNodes().DeferInstanceNodes(introId);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/core/events/ActionGraphValue.h"

namespace zyn {

class InstanceScriptNodes {
 public:
  virtual ~InstanceScriptNodes() = default;
  /// Fires (or queues) the port on every node of the instance that has it; a string value's
  /// nodes take their own references.
  virtual void FireInstanceOutput(uint32_t introId, const char* port, const AGValue& value) = 0;
  /// Defers every node of the instance.
  virtual void DeferInstanceNodes(uint32_t introId) = 0;
};

class LeastInstanceScriptNodes final : public InstanceScriptNodes {
 public:
  void FireInstanceOutput(uint32_t, const char*, const AGValue&) override {}
  void DeferInstanceNodes(uint32_t) override {}
};

ServiceSlot<InstanceScriptNodes>& InstanceScriptNodesSlot();
inline InstanceScriptNodes& GetInstanceScriptNodes() { return InstanceScriptNodesSlot().Get(); }

}  // namespace zyn
