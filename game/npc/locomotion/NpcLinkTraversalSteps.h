#pragma once
// What the locomotion's main step hands to the NPC's link traversals when its mover reaches a
// navigation link: the jump helper over the link being traversed, and the traversal of a jump
// link ahead. The link traversals are not built yet: the least steps start nothing, so the
// mover takes such links on its own.
//
//   GetNpcLinkTraversalSteps().BeginLinkTraversal(npc, npc.locomotion.bodyMotion.link);

#include "engine/core/statics/Service.h"

class NpcComponent;
struct NpcLinkTraversal;

class NpcLinkTraversalSteps {
 public:
  virtual ~NpcLinkTraversalSteps() = default;
  /// The jump helper over the link the mover traverses, from the instance's transform.
  virtual void BeginJumpHelper(NpcComponent& npc) = 0;
  /// The traversal of the jump link ahead.
  virtual void BeginLinkTraversal(NpcComponent& npc, const NpcLinkTraversal& link) = 0;
};

class LeastNpcLinkTraversalSteps final : public NpcLinkTraversalSteps {
 public:
  void BeginJumpHelper(NpcComponent&) override {}
  void BeginLinkTraversal(NpcComponent&, const NpcLinkTraversal&) override {}
};

zyn::ServiceSlot<NpcLinkTraversalSteps>& NpcLinkTraversalStepsSlot();
/// The steps in force; never null.
inline NpcLinkTraversalSteps& GetNpcLinkTraversalSteps() { return NpcLinkTraversalStepsSlot().Get(); }
