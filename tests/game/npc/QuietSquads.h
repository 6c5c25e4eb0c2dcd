#pragma once
// Squads that answer every question neutrally (no squad objects, no targets, nothing joined),
// for test fakes that script only the answers their test is about.
//
//   class FlaggedSquads final : public test::QuietSquads {
//     uint32_t Flags(zyn::Instance&) override { return flags; }
//   };

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/npc/squads/NpcSquads.h"

namespace test {

class QuietSquads : public NpcSquads {
 public:
  zyn::Instance* SquadComponentInstance(uint16_t) override { return nullptr; }
  uint32_t NextJoinTime(uint16_t) override { return 0; }
  void SetNextJoinTime(uint16_t, uint32_t) override {}
  NpcSquadJoinData JoinData(uint16_t) override { return {}; }
  zyn::Instance* SpawnSquadObject(uint16_t, const zyn::Vector3&, float, int32_t) override { return nullptr; }
  bool CarriesSquad(const zyn::Instance&) override { return false; }
  bool Accepts(zyn::Instance&, NpcComponent&) override { return false; }
  void Join(NpcComponent&, zyn::Instance&) override {}
  zyn::Instance* Target(zyn::Instance&) override { return nullptr; }
  void NoteMemberHit(zyn::Instance&, NpcComponent&, float) override {}
  uint32_t Flags(zyn::Instance&) override { return 0; }
  bool IsLeader(zyn::Instance&, const NpcComponent&) override { return false; }
  float LeaderPathPenalty(zyn::Instance&) override { return -1.0f; }
  bool Waypoints(zyn::Instance&, zyn::UnitMarkerRef*, int32_t*) override { return false; }
  bool AllowsEngagingMember(zyn::Instance&) override { return true; }
  NpcSquadAttackSettings AttackSettings(zyn::Instance&) override { return {}; }
  bool TryEngage(zyn::Instance&, zyn::Instance*) override { return false; }
  void Alert(zyn::Instance&, zyn::Instance&, uint32_t) override {}
  bool AcceptsFollow(zyn::Instance&, NpcComponent&, bool) override { return false; }
  void RemoveMember(zyn::Instance&, NpcComponent&) override {}
  bool IsValidTarget(NpcComponent&, zyn::Instance&) override { return true; }
};

}  // namespace test
