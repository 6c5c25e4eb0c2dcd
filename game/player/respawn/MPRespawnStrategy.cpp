/*
 * Decides on the host when dead players come back. The immediate strategy hands each death
 * straight to the session's rules with a delay, while the VIP strategy queues the dead and lets a
 * per-frame wave pick those whom the current phase allows. Deaths, kills, reinstatements and the
 * empower event do nothing more than move that phase and adjust the bookkeeping. The phase is kept
 * in the rules, not in the strategy, which is why the event callback and the wave's filter can
 * work without a strategy object.
 */
#include "game/player/respawn/MPRespawnStrategy.h"

#include "game/player/Player.h"
#include "game/player/respawn/RespawnRules.h"

namespace zyn {

namespace {

constexpr uint32_t kMsPerSecond = 1000;
constexpr uint8_t kEmpowerListenerKind = EventListener::kRegistered | EventListener::kImmediate;

void Empowered(EventListener*, EventId, Msg*) { GetRespawnRules().SetVipPhase(MPVIPRespawnStrategy::kAllies); }

bool MayRespawnInWave(Player& player, void*) { return MPVIPRespawnStrategy::MayRespawn(player); }

}  // namespace

ServiceSlot<RespawnRules>& RespawnRulesSlot() {
  // The default rules are built before the slot, which is constructed from them.
  static LeastRespawnRules least;
  static ServiceSlot<RespawnRules> slot(least);
  return slot;
}

uint32_t MPRespawnStrategy::DelayMs() const { return static_cast<uint32_t>(delaySeconds_) * kMsPerSecond; }

// Clients do nothing here. The immediate strategy inherits the empty RespawnWaiting, so its frame
// has no effect on the host either.
void MPRespawnStrategy::Update() {
  if (GetRespawnRules().IsHost()) RespawnWaiting();
}

bool MPImmediateRespawnStrategy::OnPlayerDead(Player& player) { return GetRespawnRules().ScheduleRespawn(player, DelayMs()); }

MPVIPRespawnStrategy::QueenEmpoweredListener::QueenEmpoweredListener()
    : EventListener(kEmpowerEvent, static_cast<const Instance*>(nullptr), &Empowered, 0, 0, kEmpowerListenerKind) {}

MPVIPRespawnStrategy::MPVIPRespawnStrategy(int32_t delaySeconds) : MPRespawnStrategy(delaySeconds) {
  // The phase outlives a strategy, so one left over from an earlier strategy, such as kNobody,
  // must not block the new one.
  GetRespawnRules().SetVipPhase(kEveryone);
}

// The listener is a member: it unbinds with the strategy, before the base goes.
MPVIPRespawnStrategy::~MPVIPRespawnStrategy() = default;

// Without a VIP the answer is no in every phase, and an unknown phase also refuses.
bool MPVIPRespawnStrategy::MayRespawn(Player& player) {
  RespawnRules& rules = GetRespawnRules();
  const Player* vip = rules.FindVip();
  if (vip == nullptr) return false;
  switch (rules.GetVipPhase()) {
    case kEveryone:
    case kReinstated: return true;
    case kNonAllies: return !rules.AreAllied(player, *vip);
    case kAllies: return rules.AreAllied(player, *vip);
    default: return false;
  }
}

void MPVIPRespawnStrategy::RespawnWaiting() {
  RespawnRules& rules = GetRespawnRules();
  // The phase is read before the wave, so a reinstatement opens exactly one wave to everyone
  // queued; the other phases stay in force from wave to wave.
  const bool reinstated = rules.GetVipPhase() == kReinstated;
  rules.RespawnQueued(DelayMs(), &MayRespawnInWave, nullptr);
  if (reinstated) rules.SetVipPhase(kEveryone);
}

bool MPVIPRespawnStrategy::OnPlayerDead(Player& player) {
  RespawnRules& rules = GetRespawnRules();
  if (!rules.HasPlayerInformation(player)) return false;
  // Others are queued whatever the phase is; their right to respawn is tested when a wave runs, so
  // a later phase change can still let them in.
  if (!rules.IsVip(player)) return rules.QueueRespawn(player);
  rules.SetVipPhase(kNobody);
  player.respawnPending = 0;
  return false;
}

void MPVIPRespawnStrategy::OnPlayerKilled(Player& player) {
  RespawnRules& rules = GetRespawnRules();
  if (!rules.HasPlayerInformation(player)) return;
  rules.SetVipPhase(kNonAllies);
  player.respawnPending = 0;
}

void MPVIPRespawnStrategy::ReinstatePlayer(uint32_t, Player& player) {
  RespawnRules& rules = GetRespawnRules();
  if (!rules.HasPlayerInformation(player)) return;
  rules.SetVipPhase(kReinstated);
  player.respawnPending = 1;
  if (rules.IsEliminated(player)) rules.RemoveEliminated(player);
}

void MPVIPRespawnStrategy::OnPlayerRespawned(Player& player) {
  RespawnRules& rules = GetRespawnRules();
  if (rules.IsEliminated(player)) rules.RemoveEliminated(player);
}

// A victim who may still respawn is not recorded. Otherwise she is marked as eliminated by the
// killer, until a reinstatement or a respawn removes the mark.
bool MPVIPRespawnStrategy::OnPlayerKilledPlayer(Player& killer, Player& victim) {
  if (MayRespawn(victim)) return true;
  GetRespawnRules().Eliminate(victim, killer);
  return false;
}

void ApplyRespawnSettings(std::unique_ptr<MPRespawnStrategy>& strategy, uint32_t mode, int32_t delaySeconds) {
  switch (mode) {
    // The new strategy is fully built before the old one is destroyed, so a strategy's destructor
    // must not touch the phase its successor has just set.
    case MPRespawnStrategy::kImmediateMode: strategy = std::make_unique<MPImmediateRespawnStrategy>(delaySeconds); break;
    case MPRespawnStrategy::kVipMode: strategy = std::make_unique<MPVIPRespawnStrategy>(delaySeconds); break;
    case MPRespawnStrategy::kNoStrategyMode: strategy.reset(); break;
    default: break;
  }
}

}  // namespace zyn
