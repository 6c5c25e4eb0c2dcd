#pragma once
// What the multiplayer respawn strategies ask of the session's game rules: the host role,
// the rules' replicated VIP phase, respawn list, respawn queue and eliminated list, and the
// players' replicated information (the VIP flag, alliances). The rules live in the network
// layer above; offline the least rules answer as no host, so the strategies stay idle.
// Tests put a fake in force for a scope.
//
//   zyn::RespawnRules& rules = zyn::GetRespawnRules();
//   if (rules.IsHost()) rules.ScheduleRespawn(player, 5000);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Player;

class RespawnRules {
 public:
  virtual ~RespawnRules() = default;
  /// Whether this machine hosts the match.
  virtual bool IsHost() = 0;
  /// Whether the player has a replicated player object that holds player information.
  virtual bool HasPlayerInformation(const Player& player) = 0;
  /// Whether the player's replicated information carries the VIP flag.
  virtual bool IsVip(const Player& player) = 0;
  /// The player of the list who is the VIP; null when none is.
  virtual Player* FindVip() = 0;
  /// Whether the two players are allied (by the alliance ids of their object data).
  virtual bool AreAllied(const Player& a, const Player& b) = 0;
  /// The VIP phase (replicated; a change is pushed to the peers).
  virtual uint8_t GetVipPhase() = 0;
  virtual void SetVipPhase(uint8_t phase) = 0;
  /// Schedules the player's respawn `delayMs` from now on the session clock; the answer.
  virtual bool ScheduleRespawn(Player& player, uint32_t delayMs) = 0;
  /// Appends the player to the respawn queue; the answer.
  virtual bool QueueRespawn(Player& player) = 0;
  /// Runs a wave over the queue with the period `delayMs`: each queued player's right to
  /// respawn (asked of `mayRespawn`) goes to her respawn-pending flag; those with it are
  /// scheduled and leave the queue. The answer.
  virtual bool RespawnQueued(uint32_t delayMs, bool (*mayRespawn)(Player& player, void* context), void* context) = 0;
  virtual bool IsEliminated(const Player& player) = 0;
  virtual void RemoveEliminated(const Player& player) = 0;
  /// Records the victim as eliminated by the killer and raises "evMPEliminatedAPlayer".
  virtual void Eliminate(Player& victim, Player& killer) = 0;
};

class LeastRespawnRules final : public RespawnRules {
 public:
  bool IsHost() override { return false; }
  bool HasPlayerInformation(const Player&) override { return false; }
  bool IsVip(const Player&) override { return false; }
  Player* FindVip() override { return nullptr; }
  bool AreAllied(const Player&, const Player&) override { return false; }
  uint8_t GetVipPhase() override { return 0; }
  void SetVipPhase(uint8_t) override {}
  bool ScheduleRespawn(Player&, uint32_t) override { return false; }
  bool QueueRespawn(Player&) override { return false; }
  bool RespawnQueued(uint32_t, bool (*)(Player&, void*), void*) override { return false; }
  bool IsEliminated(const Player&) override { return false; }
  void RemoveEliminated(const Player&) override {}
  void Eliminate(Player&, Player&) override {}
};

ServiceSlot<RespawnRules>& RespawnRulesSlot();
inline RespawnRules& GetRespawnRules() { return RespawnRulesSlot().Get(); }

}  // namespace zyn
