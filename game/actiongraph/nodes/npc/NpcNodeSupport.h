#pragma once
// What the NPC node families share: the NPC a node names by intro id (0: the graph's owner),
// held with its cached handle, and the opening of a command: writing the NPC input drops the
// cache; the command acts on an input-written activation of its command input when the
// instance resolves and carries an NPC component.
//
//   class MyCommand final : public NpcNode {
//     MyCommand(graph, typeId, data) : NpcNode(graph, typeId, 3, 1, 1, Read<uint32_t>(data, 4)) { ... }
//     void Activate(uint32_t reason, uintptr_t) override {
//       if (NpcComponent* npc = Commanded(reason, 0)) { ...; Signal(*this, 0); }
//     }
//   };

#include <cstdint>

#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/threat/NpcPlanning.h"

namespace zyn::nodes {

/// The replan reasons are for diagnostics only.
inline void ReplanNpc(NpcComponent& npc, const char* reason) { GetNpcPlanning().RequestReplan(npc, true, reason); }

/// The NPC component of the instance a reference names (0: the graph's owner), or null.
inline NpcComponent* ResolveNpc(const ActionGraphNode& node, AGInstanceRef& ref) {
  return GetInstanceNpcComponent(Resolve(node, ref));
}

/// The instance a reference names, null for id 0 (an optional instance input).
inline Instance* ResolveIfSet(const ActionGraphNode& node, AGInstanceRef& ref) {
  bool changed = false;
  return node.ResolveInstanceRefIfSet(ref, &changed);
}

/// Drops the cached handle when the input was written in this activation.
inline void DropWhenWritten(const ActionGraphNode& node, AGInstanceRef& ref, uint32_t input) {
  if (Written(node, input)) ref.cached = {0, 0};
}

/// A node that acts on one NPC named by an unsigned input.
class NpcNode : public ActionGraphNode {
 protected:
  NpcNode(ActionGraphInstance& graph, int32_t typeId, uint32_t inputs, uint32_t outputs, uint32_t npcInput,
          uint32_t npcId)
      : ActionGraphNode(graph, typeId, inputs, outputs), npcInput_(npcInput) {
    BindUnsignedInput(npcInput, &npc_.introId, npcId);
  }
  /// Drops the cache when the NPC input was written; the NPC, or null.
  NpcComponent* Npc() {
    DropWhenWritten(*this, npc_, npcInput_);
    return ResolveNpc(*this, npc_);
  }
  /// The NPC when the activation is `command` written (reason 2) and it resolves; else null.
  /// The cache is dropped on any activation that wrote the NPC input.
  NpcComponent* Commanded(uint32_t reason, uint32_t command) {
    DropWhenWritten(*this, npc_, npcInput_);
    if (reason != kActivateInputWritten || !Written(*this, command)) return nullptr;
    return ResolveNpc(*this, npc_);
  }
  /// As Commanded, for any of the inputs in the mask.
  NpcComponent* CommandedByAny(uint32_t reason, uint32_t commandMask) {
    DropWhenWritten(*this, npc_, npcInput_);
    if (reason != kActivateInputWritten || (writtenInputs & commandMask) == 0) return nullptr;
    return ResolveNpc(*this, npc_);
  }
  AGInstanceRef& NpcRef() { return npc_; }

 private:
  AGInstanceRef npc_;
  uint32_t npcInput_ = 0;
};

/// The bit of input i in a written-input mask.
constexpr uint32_t InputBit(uint32_t input) { return 1u << input; }

}  // namespace zyn::nodes
