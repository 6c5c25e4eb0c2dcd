#pragma once
// The NPC code's view of the session, over the replicated NPCs: the station's role, the
// authority over an NPC's NetAI, and the values the host's NPC hands its NetAI to send. The
// network layer installs it at start-up; offline every answer is the single-player one.
//
//   zyn::GameNpcNetwork network;
//   zyn::ScopedService<NpcNetwork> use(NpcNetworkSlot(), network);

#include <cstdint>

#include "game/npc/NpcSeams.h"

namespace zyn {

class NetAI;

class GameNpcNetwork final : public NpcNetwork {
 public:
  NpcNetRole Role() override;
  bool MastersObjectOf(const Instance& instance) override;
  void UpdateObjectOf(Instance& instance, float timeFactor) override;
  /// The duplica reports its view; the settled master answers whether this station or any
  /// other sees the NPC.
  bool ShareInView(Instance& instance, bool inView) override;
  void BindObject(Instance& instance) override;
  void ShareDesiredSpeed(Instance& instance, float speed) override;
  void MarkFullUpdate(Instance& instance) override;
  void ShareTurnAngle(Instance& instance, float radians) override;
  void ShareFacingMode(Instance& instance, int32_t mode) override;
  /// The replicated object carries the used instance, not a use marker: the NPC's own serves.
  bool ReplicatedUseReference(const Instance& instance, UnitMarkerRef* out) override;
  /// The current target, and the attack target as the best one.
  void ShareTarget(Instance& instance, Instance* target) override;
  void ShareAttackTarget(Instance& instance, Instance* target) override;
  void ShareUsedObject(Instance& instance, Instance& object) override;
  void ShareJumpAirTime(Instance& instance, float seconds) override;
  void ShareNavHelperSubtype(Instance& instance, int32_t subtype) override;
  /// The firing stance travels as the ranged-attack direction.
  void ShareFiringStance(Instance& instance, int32_t stance) override;
  void ShareCoverOccupied(Instance& instance, UnitMarkerRef cover, bool occupied) override;

 private:
  /// The instance's NetAI when this station is its settled master; else null.
  static NetAI* MasterOf(const Instance& instance);
};

}  // namespace zyn
