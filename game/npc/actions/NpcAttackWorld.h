#pragma once
// What an attack's evaluation asks of the NPC's surroundings that the behaviour layer answers:
// the held object, sight memory, the target's attack interaction and its points, the battle
// conductor's target and attacker rules, the squad's attack slot, the navigation mesh near a
// point, sight and paths, and the players' cameras. The least default gives each question its
// neutral answer: nothing held, no guard rule, the target seen now, no attack interaction, every attack type
// and target allowed, room for an attacker, no squad movement, no engaging alone, every point
// on the mesh and connected, the target in sight, no player camera (so no camera rule), every attack
// point granted, an interruptible NPC that holds no plan, no reach check, and the bookkeeping,
// squad notices and events of a running attack dropped.
//
//   NpcAttackWorld& world = GetNpcAttackWorld();
//   if (!world.CanAttackType(npc, *target, type)) return false;

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

class NpcComponent;

/// One active player's view: where the character stands and where its camera looks from.
struct NpcAttackCamera {
  zyn::Vector3 playerPosition = {};
  zyn::Vector3 cameraPosition = {};
  zyn::Vector3 cameraDirection = {};  ///< unit length
};

class NpcAttackWorld {
 public:
  static constexpr int32_t kNoPoint = -1;
  static constexpr uint32_t kMaxCameras = 4;
  static constexpr int32_t kNotGuarding = 0, kGuardsWithRadius = 1, kGuardsPoint = 2;

  virtual ~NpcAttackWorld() = default;

  // --- The NPC ---
  /// Whether the NPC holds an object it carries (a validated hold).
  virtual bool HoldsObject(NpcComponent& npc) = 0;
  /// Milliseconds since the NPC last saw its target; 0 while it sees it.
  virtual uint32_t TimeSinceTargetSeen(NpcComponent& npc) = 0;
  /// Whether the NPC may attack on its own, without a slot.
  virtual bool MayEngageAlone(NpcComponent& npc) = 0;
  /// Whether the NPC moves under its squad (either squad movement mode).
  virtual bool MovesUnderSquad(NpcComponent& npc) = 0;
  /// False when the NPC's squad holds its members back from attacking (the squad's option
  /// bit 1 clear, its state byte 2 and the member's squad-attack permission clear).
  virtual bool SquadLetsAttack(NpcComponent& npc) = 0;
  /// The squad's attack slot on the target within `range`.
  virtual bool RequestSquadSlot(NpcComponent& npc, zyn::Instance& target, float range, bool realAttack,
                                bool requestFlag) = 0;
  /// Whether the target is the NPC's interaction target.
  virtual bool IsInteractionTarget(NpcComponent& npc, zyn::Instance& target) = 0;
  /// Whether the NPC's sight query reaches the target now.
  virtual bool Sees(NpcComponent& npc, zyn::Instance& target) = 0;
  /// Whether the navigation mesh connects the NPC's current area (or `from`) to `to`.
  virtual bool PathConnects(NpcComponent& npc, const zyn::Vector3& from, const zyn::Vector3& to) = 0;
  /// How a guarding NPC is held: kNotGuarding, kGuardsWithRadius (it attacks within its guard
  /// attack radius) or kGuardsPoint (it does not attack).
  virtual int32_t GuardKind(NpcComponent& npc) = 0;
  /// The point of the navigation mesh nearest to `point` on the NPC's layer.
  virtual zyn::Vector3 NearestMeshPoint(NpcComponent& npc, const zyn::Vector3& point) = 0;

  // --- The target ---
  /// Whether the target offers an attack interaction (kind 21 of the NPC's interaction set),
  /// its number of attack points, and the point chosen for the NPC within `radius` (one it
  /// holds wins, else the nearest free one); kNoPoint for none.
  virtual bool OffersAttackInteraction(NpcComponent& npc, zyn::Instance& target) = 0;
  virtual int32_t AttackPointCount(NpcComponent& npc, zyn::Instance& target) = 0;
  virtual int32_t ChooseAttackPoint(NpcComponent& npc, zyn::Instance& target, float radius) = 0;
  /// Whether the attack interaction's entry asks its attackers to run in (its flag 0x100).
  virtual bool InteractionAsksRun(NpcComponent& npc, zyn::Instance& target) = 0;
  /// The target's attack point for `slot`: its position for kNoPoint.
  virtual zyn::Vector3 AttackPoint(zyn::Instance& target, int32_t slot) = 0;
  /// The facing of that point (the point marker's, else the target's forward axis).
  virtual zyn::Vector3 AttackPointFacing(zyn::Instance& target, int32_t slot) = 0;

  // --- The battle conductor ---
  virtual bool CanAttackType(NpcComponent& npc, zyn::Instance& target, int32_t attackType) = 0;
  /// The conductor's target rules for a player or NPC target.
  virtual bool TargetRulesAllow(NpcComponent& npc, zyn::Instance& target) = 0;
  virtual bool IsAttackerOf(NpcComponent& npc, zyn::Instance& target) = 0;
  virtual bool HasAttackerRoom(zyn::Instance& target) = 0;

  // --- A running attack ---
  /// The NPC's attack bookkeeping: an attack of `attackType` on the target begins or ends.
  virtual void NoteAttack(NpcComponent& npc, zyn::Instance& target, int32_t attackType, bool begin) = 0;
  /// The squad marks the member as engaging the target.
  virtual void SquadEngages(NpcComponent& npc, zyn::Instance& target) = 0;
  /// The attack is registered: with the squad (as its attacker of the target), else with the
  /// conductor (in the target's attacker list, holding no slot).
  virtual void RegisterAttacker(NpcComponent& npc, zyn::Instance& target) = 0;
  /// The attack is over: the squad slot is released (saying whether it struck), else the NPC
  /// leaves the target's attackers for this type.
  virtual void ReleaseAttacker(NpcComponent& npc, zyn::Instance& target, int32_t attackType, bool struck) = 0;
  /// Reserves (or releases) an attack point of the target's attack interaction.
  virtual bool ReserveAttackPoint(NpcComponent& npc, zyn::Instance& target, int32_t slot, bool reserve) = 0;
  /// Tells the target's attack interaction that the attack began, was aborted or completed.
  static constexpr int32_t kInteractionStarted = 25, kInteractionAborted = 27, kInteractionCompleted = 28;
  virtual void TellInteraction(NpcComponent& npc, zyn::Instance& target, int32_t message) = 0;
  /// "evActionMoveToAttackRange" to the NPC, and the broadcast that it attacks the target.
  virtual void SendMoveToAttackRange(NpcComponent& npc) = 0;
  virtual void BroadcastAttacking(NpcComponent& npc, zyn::Instance& target) = 0;
  /// Whether one of the NPC's melee moves may be used alone (its standalone flag).
  virtual bool HasStandaloneMove(NpcComponent& npc) = 0;
  /// Whether the NPC's reach check is on, and its mover's radius.
  virtual bool ReachCheckOn(NpcComponent& npc) = 0;
  virtual float MoverRadius(NpcComponent& npc) = 0;
  /// Whether the NPC's state control is ready and holds its interruptible value as true, and
  /// whether it holds its plan-hold value as true.
  virtual bool Interruptible(NpcComponent& npc) = 0;
  virtual bool HoldsPlan(NpcComponent& npc) = 0;

  // --- The players ---
  /// Whether a network session is active (the camera rule is single-player only).
  virtual bool InSession() = 0;
  /// The active players' views into `out`; their number.
  virtual uint32_t PlayerCameras(NpcAttackCamera* out, uint32_t max) = 0;
};

/// The neutral answers; the game's answers (ConductorAttackAnswers) replace some of them.
class LeastNpcAttackWorld : public NpcAttackWorld {
 public:
  bool HoldsObject(NpcComponent&) override { return false; }
  uint32_t TimeSinceTargetSeen(NpcComponent&) override { return 0; }
  bool MayEngageAlone(NpcComponent&) override { return false; }
  bool MovesUnderSquad(NpcComponent&) override { return false; }
  bool SquadLetsAttack(NpcComponent&) override { return true; }
  bool RequestSquadSlot(NpcComponent&, zyn::Instance&, float, bool, bool) override { return false; }
  bool IsInteractionTarget(NpcComponent&, zyn::Instance&) override { return false; }
  bool Sees(NpcComponent&, zyn::Instance&) override { return true; }
  bool PathConnects(NpcComponent&, const zyn::Vector3&, const zyn::Vector3&) override { return true; }
  int32_t GuardKind(NpcComponent&) override { return kNotGuarding; }
  zyn::Vector3 NearestMeshPoint(NpcComponent&, const zyn::Vector3& point) override { return point; }
  bool OffersAttackInteraction(NpcComponent&, zyn::Instance&) override { return false; }
  int32_t AttackPointCount(NpcComponent&, zyn::Instance&) override { return 0; }
  int32_t ChooseAttackPoint(NpcComponent&, zyn::Instance&, float) override { return kNoPoint; }
  bool InteractionAsksRun(NpcComponent&, zyn::Instance&) override { return false; }
  zyn::Vector3 AttackPoint(zyn::Instance& target, int32_t slot) override;
  zyn::Vector3 AttackPointFacing(zyn::Instance& target, int32_t slot) override;
  bool CanAttackType(NpcComponent&, zyn::Instance&, int32_t) override { return true; }
  bool TargetRulesAllow(NpcComponent&, zyn::Instance&) override { return true; }
  bool IsAttackerOf(NpcComponent&, zyn::Instance&) override { return false; }
  bool HasAttackerRoom(zyn::Instance&) override { return true; }
  void NoteAttack(NpcComponent&, zyn::Instance&, int32_t, bool) override {}
  void SquadEngages(NpcComponent&, zyn::Instance&) override {}
  void RegisterAttacker(NpcComponent&, zyn::Instance&) override {}
  void ReleaseAttacker(NpcComponent&, zyn::Instance&, int32_t, bool) override {}
  bool ReserveAttackPoint(NpcComponent&, zyn::Instance&, int32_t, bool) override { return true; }
  void TellInteraction(NpcComponent&, zyn::Instance&, int32_t) override {}
  void SendMoveToAttackRange(NpcComponent&) override {}
  void BroadcastAttacking(NpcComponent&, zyn::Instance&) override {}
  bool HasStandaloneMove(NpcComponent&) override { return false; }
  bool ReachCheckOn(NpcComponent&) override { return false; }
  float MoverRadius(NpcComponent&) override { return 0.0f; }
  bool Interruptible(NpcComponent&) override { return true; }
  bool HoldsPlan(NpcComponent&) override { return false; }
  bool InSession() override { return false; }
  uint32_t PlayerCameras(NpcAttackCamera*, uint32_t) override { return 0; }
};

zyn::ServiceSlot<NpcAttackWorld>& NpcAttackWorldSlot();
inline NpcAttackWorld& GetNpcAttackWorld() { return NpcAttackWorldSlot().Get(); }
