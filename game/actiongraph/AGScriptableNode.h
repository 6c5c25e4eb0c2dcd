#pragma once
// The scriptable node (type 565): ports described by its data record, behaviour in a script
// object made for the node from the script type the record names (one that is or derives
// from "actiongraphnode"). Start, update, input and deferred activations call the object's
// start, update, input and deferred methods with the node; a deferred activation first
// delivers the outputs the script held. Without such a type the node is inert.
//
//   data record: +0x00 script type resource id; +0x04 input descriptors; +0x08 output
//   descriptors; +0x18 input count; +0x20 output count

#include <cstdint>

#include "engine/script/gc/GCObjectRef.h"
#include "game/actiongraph/AGBaseScriptNode.h"

namespace zyn {

/// Who owns the graph a script node belongs to, as its script object is told.
struct AGScriptOwner {
  /// Owner kinds.
  static constexpr uint8_t kUnitGraph = 0;
  static constexpr uint8_t kPanelGraph = 1;
  static constexpr uint8_t kInstanceGraph = 2;
  static constexpr uint8_t kCompositeSectionGraph = 3;

  uint32_t ownerId = 0;      ///< unit id, owner instance id, or the composite root's intro id
  uint16_t nodeIndex = 0;
  uint8_t sectionIndex = 0;  ///< kCompositeSectionGraph: the owner's index in the composite
  uint8_t ownerKind = kUnitGraph;
};
static_assert(sizeof(AGScriptOwner) == 8);

class AGScriptableNode final : public AGBaseScriptNode {
 public:
  static constexpr uint32_t kDataBytes = 0x24;
  /// Name of the script type a scriptable node's type must be or derive from.
  static constexpr const char* kScriptBaseType = "actiongraphnode";

  /// Factory: refuses (null) a record whose descriptor tables cannot build the node.
  static ActionGraphNode* Make(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory);

  AGScriptableNode(ActionGraphInstance& graph, int32_t typeId, const ScriptPortTables& tables, uint32_t scriptTypeId);
  /// Resets and lets the script object go (when it is live), then the base releases the ports.
  ~AGScriptableNode() override;
  void Activate(uint32_t reason, uintptr_t argument) override;

  /// The script object, or null when the node is inert.
  ScriptObject* Object() const { return static_cast<ScriptObject*>(object_.Get()); }
  const AGScriptOwner& Owner() const { return owner_; }

 private:
  GCObjectRef object_;
  AGScriptOwner owner_;
};

/// The port tables of a data record laid out as the scriptable node's.
ScriptPortTables ScriptableNodeTables(const uint8_t* data);
/// The owner description of the graph a node belongs to.
AGScriptOwner DescribeScriptOwner(const ActionGraphInstance& graph, uint16_t nodeIndex);

}  // namespace zyn
