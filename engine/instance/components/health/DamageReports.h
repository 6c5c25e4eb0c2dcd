#pragma once
// What damage processing tells and asks the game around it: players and who is responsible
// for a hit, the game rules' kill and instant-death hooks, progression and awards, the
// network's damage reports (the HUD's is PlayerDamageHud.h; an online death is NetworkDeath.h), the NPC side's notices and the
// shell's routine for a killed player. The game installs its own; the least reports know single-player play
// without players, so hits and kills reach only the instances themselves.
//
//   zyn::DamageReports& reports = zyn::DamageReportsSlot().Get();
//   if (zyn::Player* killer = reports.ResponsiblePlayer(damage)) reports.OnKill(killer, owner, damage, false);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct DamageInfo;
class Player;

class DamageReports {
 public:
  virtual ~DamageReports() = default;

  // --- Play and players ---
  /// True in single-player play.
  virtual bool SinglePlayer() = 0;
  /// True while the action graph's automatic experience award is switched on.
  virtual bool AutoExperienceAward() = 0;
  /// The instance of player 0, or null.
  virtual Instance* FirstPlayerInstance() = 0;
  /// The player of a player instance, or null.
  virtual Player* PlayerOf(const Instance& instance) = 0;
  /// The player responsible for a hit, or null.
  virtual Player* ResponsiblePlayer(const DamageInfo& damage) = 0;
  /// True for a player played on this machine; false for a remote one.
  virtual bool IsLocal(const Player& player) = 0;

  // --- Instant death and kills ---
  /// True when the game rules' mode allows an instant death of the player: no replicated
  /// player is bound to it, none of its three instant-death state properties is set, and it
  /// has a replicated object.
  virtual bool InstantDeathAllowed(Player& player) = 0;
  /// Sends "evActionInstantDie" through the player's replicated object.
  virtual void SendInstantDeath(Player& player) = 0;
  /// True when both are players, the responsible one's replicated object is linked to the
  /// owner, and the owner's player is bound to a replicated player.
  virtual bool LinkedThroughNetwork(Instance& owner, Instance& responsible) = 0;
  /// The game rules' kill hooks.
  virtual void OnKill(Player* killer, Instance& victim, const DamageInfo& damage, bool instant) = 0;
  /// The game rules' hook for the kill damage types.
  virtual void KillDamageHook(Player& killer, Instance& victim, const DamageInfo& damage) = 0;
  /// The player's state property that keeps its own death from being instant.
  virtual bool DeathPropertySet(Player& player) = 0;
  /// The profile's death statistics of the single-player player grow (the second counter
  /// only when the killer is not an NPC).
  virtual void RecordPlayerDeath(Instance& player, bool killerIsNpc) = 0;
  /// The shell's routine for a killed player.
  virtual void PlayerKilled(Instance& player) = 0;

  // --- Progression and awards ---
  /// Records a hit in the player's progression.
  virtual void ProgressionHit(Player& player, Instance& victim, bool critical, bool killed) = 0;
  /// Records a kill in the player's progression with the Health data's two kill-report words.
  virtual void ProgressionKill(Player& player, Instance& victim, bool critical, const DamageInfo& damage,
                               uint32_t firstWord, uint32_t secondWord) = 0;
  /// Progresses an award of the player by name.
  virtual void AddAwardProgress(Player& player, const char* award, int32_t amount) = 0;
  /// True when a thrown object the game started with, fired as a projectile, killed an NPC of
  /// the fumbling kinds while the local player's progression exists.
  virtual bool FumbleKill(Instance& source, Instance& victim) = 0;
  /// The local player, or null.
  virtual Player* LocalPlayer() = 0;

  // --- Reports ---
  /// The host's damage report for the responsible player.
  virtual void HostDamageReport(Player& player, const DamageInfo& damage) = 0;
  /// The network damage report of a hit.
  virtual void NetworkDamageReport(Instance* attacker, Instance& victim, const DamageInfo& damage) = 0;
  /// The NPC side's notice that a player-side instance was damaged by another.
  virtual void NpcDamageNotice(Instance& victim, int32_t amount) = 0;
  /// The NPC state property of the victim that makes a hit count for the sharp-shooting award.
  virtual bool DeadeyeTarget(Instance& victim) = 0;
  /// Hands the damage summary of the last damage to the owner's NPC component.
  virtual void NpcDamageSummary(Instance& owner, const DamageInfo& damage) = 0;
};

/// The reports in force.
ServiceSlot<DamageReports>& DamageReportsSlot();

}  // namespace zyn
