/*
 * Turns a data record into a node whose behaviour is scripted. The registry entry leads to Make,
 * which checks the port tables before it constructs anything. The constructor hands those tables
 * to the base class and then tries to create the script object, and Activate later maps each
 * activation reason to one script method. Every path has to tolerate a missing object, because
 * creation can stop at several points.
 */
#include "game/actiongraph/AGScriptableNode.h"

#include <cstring>
#include <new>

#include "engine/core/Ptr32.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/script/types/ScriptSection.h"
#include "game/actiongraph/ActionGraphInstance.h"
#include "game/actiongraph/NodeTypeRegistry.h"

namespace zyn {

namespace {

// Copies the bytes out, so the record needs no particular alignment for T. Nothing is
// bounds-checked: the furthest read here is four bytes at 0x20, which ends exactly at kDataBytes
// (0x24).
template <class T>
T Field(const uint8_t* data, uint32_t offset) {
  T value;
  memcpy(&value, data + offset, sizeof value);
  return value;
}

// The registration is a side effect of static initialisation. Both sizes come from the class, so
// they follow any change to it.
const int32_t kScriptableRegistered = RegisterActionGraphNodeType(kNodeTypeScriptable, AGScriptableNode::Make,
                                                                  sizeof(AGScriptableNode), AGScriptableNode::kDataBytes);

}  // namespace

// Only turns words into pointers and counts; no descriptor is read, so a caller must check the
// result before using the tables.
ScriptPortTables ScriptableNodeTables(const uint8_t* data) {
  ScriptPortTables tables;
  tables.inputs = Ptr32<const ActionGraphInputDescriptor>::FromWord(Field<uint32_t>(data, 0x04)).Get();
  tables.outputs = Ptr32<const ActionGraphOutputDescriptor>::FromWord(Field<uint32_t>(data, 0x08)).Get();
  tables.inputCount = Field<uint32_t>(data, 0x18);
  tables.outputCount = Field<uint32_t>(data, 0x20);
  return tables;
}

AGScriptOwner DescribeScriptOwner(const ActionGraphInstance& graph, uint16_t nodeIndex) {
  AGScriptOwner owner;
  owner.nodeIndex = nodeIndex;
  if (graph.ownerInstanceId == 0) {
    owner.ownerId = static_cast<uint32_t>(graph.ownerUnitId);
    owner.ownerKind = AGScriptOwner::kUnitGraph;
    return owner;
  }
  owner.ownerId = graph.ownerInstanceId;
  owner.ownerKind = (graph.flags & ActionGraphInstance::kWithPanels) != 0 ? AGScriptOwner::kPanelGraph
                                                                          : AGScriptOwner::kInstanceGraph;
  // A complete description is already in place here, so the early returns below fall back to the
  // panel or instance kind.
  if ((graph.flags & ActionGraphInstance::kOption2) == 0) return owner;
  const Instance* section = GetInstance(graph.ownerHandle);
  const UberObjectComposite* composite = GetParentComposite(section);
  if (composite == nullptr || composite->owner == nullptr) return owner;
  owner.ownerKind = AGScriptOwner::kCompositeSectionGraph;
  owner.ownerId = composite->owner->uniqueId;
  owner.sectionIndex = static_cast<uint8_t>(composite->IndexOfSection(section));
  return owner;
}

ActionGraphNode* AGScriptableNode::Make(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data,
                                        void* memory) {
  if (memory == nullptr) return nullptr;
  const ScriptPortTables tables = ScriptableNodeTables(data);
  // Has to precede construction, because the base constructor receives these tables.
  if (!CheckScriptPortTables(tables, graph.blockUnderConstruction)) return nullptr;
  return new (memory) AGScriptableNode(graph, typeId, tables, Field<uint32_t>(data, 0x00));
}

AGScriptableNode::AGScriptableNode(ActionGraphInstance& graph, int32_t typeId, const ScriptPortTables& tables,
                                   uint32_t scriptTypeId)
    : AGBaseScriptNode(graph, typeId, tables), owner_(DescribeScriptOwner(graph, graph.nodeUnderConstruction)) {
  Symbol base;
  Symbol::FromName(base, kScriptBaseType, true);
  ScriptType* type = ScriptSection::FindResourceOfType(scriptTypeId, base);
  // Returning early leaves object_ empty, the state that Activate and the destructor test for.
  if (type == nullptr || !type->IsLinked() || type->NativeType() == nullptr) return;
  ScriptObject* object = type->CreateObject();
  if (object == nullptr) return;
  // Stored before Init, so Object() already answers while Init runs.
  object_ = GCObjectRef(object);
  object->Init();
}

AGScriptableNode::~AGScriptableNode() {
  // An object without members skips the reset, and only the reference is dropped.
  if (ScriptObject* object = Object(); object != nullptr && object->Members() != nullptr) {
    object->Reset();
    object->ReleaseMembers();
  }
  object_ = GCObjectRef();
}

void AGScriptableNode::Activate(uint32_t reason, uintptr_t) {
  ScriptObject* object = Object();
  if (object == nullptr) return;
  switch (reason) {
    case kActivateStart: CallScriptMethod(object, kScriptNodeStartMethod); return;
    case kActivateUpdate: CallScriptMethod(object, kScriptNodeUpdateMethod); return;
    case kActivateInputWritten: CallScriptMethod(object, kScriptNodeInputMethod); return;
    case kActivateDeferred:
      // Flushing first keeps outputs held by the script's deferred method out of this batch.
      FlushPendingOutputs();
      CallScriptMethod(object, kScriptNodeDeferredMethod);
      return;
    default: return;
  }
}

}  // namespace zyn
