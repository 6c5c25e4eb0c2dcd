#pragma once
// What the pickup, the throw and the ranged attack's toss ask of the NPC's toss machinery, which
// carries the object: the object it carries, taking one up into its hands, throwing it at its
// attack target, the target's leave to have things thrown at it (and the object it asks for),
// the leave to attack from range, its attacking state, and whether an object is physical (has
// a rigid body). The slot's default is the machinery itself (NpcCarryOperations.h).
//
//   zyn::Instance* held = GetNpcCarrying().CarriedObject(npc);
//   ScopedService<NpcCarrying> use(NpcCarryingSlot(), fake);   // a test's scripted carrying

#include <cstdint>

#include "engine/core/statics/Service.h"

class NpcComponent;
namespace zyn {
class Instance;
}

class NpcCarrying {
 public:
  virtual ~NpcCarrying() = default;
  /// The object the NPC carries (its hold checked), or null.
  virtual zyn::Instance* CarriedObject(NpcComponent& npc) = 0;
  /// Names the object the NPC is about to carry (null: none), before it is in its hands.
  virtual void SetCarriedObject(NpcComponent& npc, zyn::Instance* object) = 0;
  /// Whether the carried object is in the NPC's hands, ready to be thrown.
  virtual bool CarryReady(NpcComponent& npc) = 0;
  /// Takes the object into the NPC's hands.
  virtual void PickUpObject(NpcComponent& npc, zyn::Instance& object) = 0;
  /// Throws the carried object at the NPC's attack target.
  virtual void ThrowCarriedObject(NpcComponent& npc) = 0;
  /// Whether the target's attack interaction lets the NPC throw an object at it (true without
  /// one); `out` (may be null) receives the object the interaction asks to be thrown when it
  /// names one, and is left alone when any thrown object will do.
  virtual bool FindThrowObject(NpcComponent& npc, zyn::Instance& target, zyn::Instance** out) = 0;
  /// Whether the NPC may attack `target` with battle-conductor attack kind `attackType` from
  /// `range`: its squad's refusal of a slot bars it with `needSquadSlot`, `skipConductor`
  /// waives the conductor's leave, and a kind the NPC may not use on the target bars it unless
  /// the target is a player and the NPC is in cover.
  virtual bool MayAttackFromRange(NpcComponent& npc, zyn::Instance& target, int32_t attackType, float range,
                                  bool needSquadSlot, bool skipConductor) = 0;
  /// The NPC's attacking state of attack `kind` on `target` (null: off).
  virtual void SetAttacking(NpcComponent& npc, int32_t kind, zyn::Instance* target) = 0;
  /// Whether the object has a rigid body.
  virtual bool HasRigidBody(zyn::Instance& object) = 0;
};

zyn::ServiceSlot<NpcCarrying>& NpcCarryingSlot();
inline NpcCarrying& GetNpcCarrying() { return NpcCarryingSlot().Get(); }
