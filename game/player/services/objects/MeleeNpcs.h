#pragma once
// What the melee code shared by players and NPCs asks of the NPC side above it: whether an
// instance has an NPC component, the NPC's state controls, targets, weapons, current attack,
// hit memory, lunge and its melee bytes, its seize records, held item, last victim, arrow segment, and the battle conductor's ids and
// groups. The least NPC side knows no NPC: no instance has an NPC component, so every NPC
// branch of the melee code answers none.
//
//   zyn::MeleeNpcs& npcs = zyn::GetMeleeNpcs();
//   if (zyn::NpcMeleeState* state = npcs.MeleeState(*attacker)) state->lungeBudget = reach;

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/player/melee/MeleeHitMemory.h"
#include "game/player/melee/seize/SeizeRecords.h"

namespace zyn {

class Instance;
class StateControl;
struct MeleeAttack;

/// What an NPC's motion target is set from (entry 32).
struct NpcMotionTargetInputs {
  Vector3 point;
  Vector3 direction;
  Vector3 localRootOffset;
};

/// The melee fields of an NPC component.
struct NpcMeleeState {
  /// Bits of `meleeFlags`.
  static constexpr uint8_t kLunge = 0x1;
  static constexpr uint8_t kHoldOff = 0x2;
  /// Bit of `coverFlags`: the NPC is in cover; bit of `stanceFlags`: it stands exposed.
  static constexpr uint8_t kInCover = 0x10;
  static constexpr uint8_t kExposedStance = 0x4;
  uint8_t meleeFlags = 0;
  uint8_t busy = 0;
  float lungeBudget = 0.0f;
  uint8_t coverFlags = 0;
  uint8_t stanceFlags = 0;
  // The attack activity's: the victims of the NPC's current attack.
  MeleeHitMemory hitMemory{MeleeHitMemory::kNpcSlots};
  // The seize's: the NPC's participant and session.
  SeizeRecord seize;
};

class MeleeNpcs {
 public:
  virtual ~MeleeNpcs() = default;
  /// The melee fields of the instance's NPC component; null when it has none.
  virtual NpcMeleeState* MeleeState(Instance& npc) = 0;
  /// State control `index` of the NPC's state data (0: its state control); null without one.
  virtual StateControl* StateControlOf(Instance& npc, uint32_t index) = 0;
  /// The NPC's current attack, or null.
  virtual const MeleeAttack* CurrentAttack(Instance& npc) = 0;
  virtual void SetCurrentAttack(Instance& npc, const MeleeAttack* attack) = 0;
  /// The NPC's target and its attack target; null when none.
  virtual Instance* Target(Instance& npc) = 0;
  virtual Instance* AttackTarget(Instance& npc) = 0;
  /// The instance of the NPC's weapon handle 0 or 1; null when empty or stale.
  virtual Instance* WeaponInstance(Instance& npc, uint32_t which) = 0;
  /// The instance of row 0 of the NPC's held-item list while that row is flagged in hand;
  /// null otherwise.
  virtual Instance* HeldInstance(Instance& npc) = 0;
  /// The last character the NPC hit in melee; null when none or stale.
  virtual Instance* LastVictim(Instance& npc) = 0;
  /// The segment an arrow stuck in the NPC attaches to.
  virtual int32_t ArrowSegment(Instance& npc) = 0;
  /// The battle conductor's id of the NPC (0 without conductor data).
  virtual int32_t ConductorId(Instance& npc) = 0;
  /// True when the battle conductor counts the id in the group (negative ids name groups).
  virtual bool IsInConductorGroup(int32_t id, int32_t group) = 0;

  // The attack activity's: the NPC's side of the lunge, the victims it notes, and the NPCs a
  // sweep tests.
  /// Starts and stops the lunge of the NPC's current attack.
  virtual void BeginAttackLunge(Instance& npc) = 0;
  virtual void StopAttackLunge(Instance& npc) = 0;
  /// Records a victim of the NPC's attack in the oldest of its four recent-victim slots.
  virtual void NoteMeleeVictim(Instance& npc, Instance& victim, int32_t amount) = 0;
  /// Writes the handles of the NPC instances in the order of the NPC component array, at most
  /// `capacity`; returns how many.
  virtual uint32_t CollectNpcs(InstanceHandle* out, uint32_t capacity) = 0;

  /// Entry 32's inputs of an NPC: its target record's point, and the direction vector and the
  /// local root offset its data keeps; false (the out untouched) while it has no target.
  virtual bool MotionTargetInputs(Instance& /*npc*/, NpcMotionTargetInputs* /*out*/) { return false; }
};

/// Fakes derive from the least side and answer only what they know.
class LeastMeleeNpcs : public MeleeNpcs {
 public:
  NpcMeleeState* MeleeState(Instance&) override { return nullptr; }
  StateControl* StateControlOf(Instance&, uint32_t) override { return nullptr; }
  const MeleeAttack* CurrentAttack(Instance&) override { return nullptr; }
  void SetCurrentAttack(Instance&, const MeleeAttack*) override {}
  Instance* Target(Instance&) override { return nullptr; }
  Instance* AttackTarget(Instance&) override { return nullptr; }
  Instance* WeaponInstance(Instance&, uint32_t) override { return nullptr; }
  Instance* HeldInstance(Instance&) override { return nullptr; }
  Instance* LastVictim(Instance&) override { return nullptr; }
  int32_t ArrowSegment(Instance&) override { return 0; }
  int32_t ConductorId(Instance&) override { return 0; }
  bool IsInConductorGroup(int32_t, int32_t) override { return false; }
  void BeginAttackLunge(Instance&) override {}
  void StopAttackLunge(Instance&) override {}
  void NoteMeleeVictim(Instance&, Instance&, int32_t) override {}
  uint32_t CollectNpcs(InstanceHandle*, uint32_t) override { return 0; }
};

ServiceSlot<MeleeNpcs>& MeleeNpcsSlot();
/// The NPC side in force; never null.
inline MeleeNpcs& GetMeleeNpcs() { return MeleeNpcsSlot().Get(); }

}  // namespace zyn
