#pragma once
// What the locomotion's main step hands to the NPC's link traversals when its mover reaches a
// navigation link: the jump helper over the link being traversed, and the traversal of a jump
// link ahead; and the link query the motion state runs. The NPC's link traversals
// (body/NpcLinkTraversals.cpp) are the default; tests put recording steps in.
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

/// The traversals: a ledge, a jump helper or a custom helper by the link's data (see
/// NpcLocomotion's link traversal). The middleware's link query is not reached through the
/// navigation queries, so the query is not answered.
class NpcLinkTraversals final : public NpcLinkTraversalSteps {
 public:
  void BeginJumpHelper(NpcComponent& npc) override;
  void BeginLinkTraversal(NpcComponent& npc, const NpcLinkTraversal& link) override;
  bool RunLinkQuery(LinkQuery&) override { return false; }
};

zyn::ServiceSlot<NpcLinkTraversalSteps>& NpcLinkTraversalStepsSlot();
/// The steps in force; never null.
inline NpcLinkTraversalSteps& GetNpcLinkTraversalSteps() { return NpcLinkTraversalStepsSlot().Get(); }
