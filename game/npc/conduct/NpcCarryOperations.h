#pragma once
// The NPC's toss machinery behind NpcCarrying and the drop's carry steps: the carried object's
// hold, checked against the object's hierarchy parent; its carry state (the carry interaction
// names the NPC its user, its value is published as "npc_heldobject" and its variable
// assignments are made on the NPC while it holds the object, undone when it lets go); taking
// the object into the hand of the kind's hand marker, by one of its grip segments (a throwable
// taken from a source is born there first); the throw's release and lob at the attack target;
// and the leave to attack from range.
//
//   NpcCarryOperations& carry = NpcCarryOperationsInstance();
//   carry.PickUpObject(npc, crate);                     // on the pickup animation's cue

#include <cstdint>

#include "engine/instance/hierarchy/MarkerReference.h"
#include "game/npc/conduct/NpcCarrying.h"
#include "game/npc/senses/NpcCarriedObjects.h"

struct NpcData;

class NpcCarryOperations final : public NpcCarrying, public NpcCarriedObjects {
 public:
  // NpcCarrying.
  zyn::Instance* CarriedObject(NpcComponent& npc) override;
  void SetCarriedObject(NpcComponent& npc, zyn::Instance* object) override;
  bool CarryReady(NpcComponent& npc) override;
  void PickUpObject(NpcComponent& npc, zyn::Instance& object) override;
  void ThrowCarriedObject(NpcComponent& npc) override;
  bool FindThrowObject(NpcComponent& npc, zyn::Instance& target, zyn::Instance** out) override;
  bool MayAttackFromRange(NpcComponent& npc, zyn::Instance& target, int32_t attackType, float range,
                          bool squadWaiver, bool lastFlag) override;
  void SetAttacking(NpcComponent& npc, int32_t kind, zyn::Instance* target) override;
  bool HasRigidBody(zyn::Instance& object) override;
  // NpcCarriedObjects: the drop ends the carry state and detaches the object from the NPC.
  void ReleaseCarryLink(NpcComponent& npc, zyn::Instance& object) override;
  void LetGo(zyn::Instance& object, zyn::Instance& npc) override;
  uint32_t Pieces(zyn::Instance&, zyn::Instance**, uint32_t) override { return 0; }
  void RecordDrop(zyn::Instance&, zyn::Instance&) override {}
};

NpcCarryOperations& NpcCarryOperationsInstance();
/// Makes the carry operations the drop's carry steps too (the game's start-up).
void InstallNpcCarryOperations();

/// The carry state of `object` (null: none) on the NPC: with its carry interaction, a change of
/// `holding` names the NPC the interaction's user (or names none again) and makes (or undoes)
/// its variable assignments, and the carry value becomes the interaction's; without one the
/// value is 0. The NPC's hold follows `holding`.
void RefreshCarryState(NpcComponent& npc, zyn::Instance* object, bool holding);
/// Makes `object` (null: none) the carried object: an earlier one's carry state ends first,
/// then the new one's follows `holding`, and "npc_heldobject" publishes the carry value.
void StoreCarriedObject(NpcComponent& npc, zyn::Instance* object, bool holding);
/// The hand marker of the kind's tosses: a throwable taken from a source is born there, and its
/// index is the NPC's segment a picked-up object hangs from.
zyn::MarkerReference TossHandMarker(const NpcData& data);
