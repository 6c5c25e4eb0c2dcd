#pragma once
// The squads' answers to the NPC code (NpcSquads.h), the default of its slot: squad components
// from SquadComponentArray, squads from the squad objects' Squad records. An instance that is
// no squad object answers as having no squad (no target, no flags, nothing taken).

#include "game/npc/squads/NpcSquads.h"

class Squad;
class SquadComponent;

class GameNpcSquads final : public NpcSquads {
 public:
  zyn::Instance* SquadComponentInstance(uint16_t slot) override;
  uint32_t NextJoinTime(uint16_t slot) override;
  void SetNextJoinTime(uint16_t slot, uint32_t time) override;
  NpcSquadJoinData JoinData(uint16_t slot) override;
  /// Founding needs the spawn service, which the squads do not reach yet: none is made.
  zyn::Instance* SpawnSquadObject(uint16_t slot, const zyn::Vector3& position, float heading, int32_t group) override;
  bool CarriesSquad(const zyn::Instance& instance) override;
  bool Accepts(zyn::Instance& squadObject, NpcComponent& npc) override;
  void Join(NpcComponent& npc, zyn::Instance& squadObject) override;
  zyn::Instance* Target(zyn::Instance& squadObject) override;
  /// kSquadGathering while it holds a squad-marker reservation, kSquadAtGatherPoint once that
  /// reservation is active.
  uint32_t Flags(zyn::Instance& squadObject) override;
  /// Stamps the squad's last hit.
  void NoteMemberHit(zyn::Instance& squadObject, NpcComponent& npc, float ratio) override;
  bool IsLeader(zyn::Instance& squadObject, const NpcComponent& npc) override;
  float LeaderPathPenalty(zyn::Instance& squadObject) override;
  /// Its set and current point while it walks a waypoint set of a loaded unit.
  bool Waypoints(zyn::Instance& squadObject, zyn::UnitMarkerRef* set, int32_t* index) override;
  /// While its engage switch is on and it has fewer members than its engage limit; an
  /// instance that carries no squad holds nobody back.
  bool AllowsEngagingMember(zyn::Instance& squadObject) override;
  NpcSquadAttackSettings AttackSettings(zyn::Instance& squadObject) override;
  /// The squad's claim through the conductor's records (Squad::TryEngage); an instance that
  /// carries no squad never engages.
  bool TryEngage(zyn::Instance& squadObject, zyn::Instance* target) override;
  void Alert(zyn::Instance& squadObject, zyn::Instance& source, uint32_t time) override;
  /// Refused by an instance that carries no squad.
  bool AcceptsFollow(zyn::Instance& squadObject, NpcComponent& npc, bool on) override;
  void RemoveMember(zyn::Instance& squadObject, NpcComponent& npc) override;
  /// IsValidSquadMemberTarget (Squad.h).
  bool IsValidTarget(NpcComponent& npc, zyn::Instance& candidate) override;

 private:
  static SquadComponent* ComponentAt(uint16_t slot);
};
