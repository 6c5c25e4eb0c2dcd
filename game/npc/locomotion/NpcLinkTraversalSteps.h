#pragma once
// What the locomotion's main step hands to the NPC's link traversals when its mover reaches a
// navigation link: the jump helper over the link being traversed, and the traversal of a jump
// link ahead; and the link query the motion state runs. The link traversals are not built
// yet: the least steps start nothing, so the mover takes such links on its own, and answer no
// query.
//
//   GetNpcLinkTraversalSteps().BeginLinkTraversal(npc, npc.locomotion.bodyMotion.link);

#include "engine/core/statics/Service.h"

class NpcComponent;
struct LinkQuery;
struct NpcLinkTraversal;

class NpcLinkTraversalSteps {
 public:
  virtual ~NpcLinkTraversalSteps() = default;
  /// The jump helper over the link the mover traverses, from the instance's transform.
  virtual void BeginJumpHelper(NpcComponent& npc) = 0;
  /// The traversal of the jump link ahead.
  virtual void BeginLinkTraversal(NpcComponent& npc, const NpcLinkTraversal& link) = 0;
  /// Answers the filled query (its kind, link, point and value) into its answer; false when
  /// it cannot.
  virtual bool RunLinkQuery(LinkQuery& query) = 0;
};

class LeastNpcLinkTraversalSteps final : public NpcLinkTraversalSteps {
 public:
  void BeginJumpHelper(NpcComponent&) override {}
  void BeginLinkTraversal(NpcComponent&, const NpcLinkTraversal&) override {}
  bool RunLinkQuery(LinkQuery&) override { return false; }
};

zyn::ServiceSlot<NpcLinkTraversalSteps>& NpcLinkTraversalStepsSlot();
/// The steps in force; never null.
inline NpcLinkTraversalSteps& GetNpcLinkTraversalSteps() { return NpcLinkTraversalStepsSlot().Get(); }
