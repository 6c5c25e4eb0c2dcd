/*
 * Passes player events to the respawn strategy and empties the replicated queue of due players.
 * The strategy may be absent, so each use tests for it, and the event handlers reach it only on
 * the host. Update runs the strategy on every station before the host drains the queue.
 */
#include "game/net/rules/GameRuleRespawn.h"

#include "game/net/objects/NetGame.h"
#include "game/net/rules/GameRulesComponent.h"
#include "game/net/rules/NetGameRules.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/rules/RulesSession.h"

namespace zyn {
namespace {

class LeastDueRespawns final : public DueRespawns {
 public:
  void Respawn(Corvane::DOHandle) override {}
};

}  // namespace

ServiceSlot<DueRespawns>& DueRespawnsSlot() {
  // Declared before the slot that is given it, so it is built first and destroyed last.
  static LeastDueRespawns least;
  static ServiceSlot<DueRespawns> slot(least);
  return slot;
}

void GameRuleRespawn::Init(const GameRulesComponent& settings) {
  ApplyRespawnSettings(strategy_, settings.respawnStrategyKind, settings.respawnSeconds);
}

void GameRuleRespawn::Update() {
  if (strategy_ != nullptr) strategy_->Update();
  NetGameRules* rules = NetGameRules::GetCurrent();
  if (rules == nullptr || !NetManagerBase::IsHost()) return;
  Corvane::DOHandle due;
  // A due player outside the game is taken from the queue all the same: the round moved on.
  while (rules->PopDueRespawn(due))
    if (RulesSessionState() == kRulesSessionInGame) DueRespawnsSlot().Get().Respawn(due);
}

void GameRuleRespawn::OnRoundEnd() {
  // Players still queued must not come due in the next round.
  if (NetGameRules* rules = NetGameRules::GetCurrent()) rules->ClearRespawnQueues();
}

void GameRuleRespawn::OnPlayerKilledPlayer(Player* killer, Player* victim) {
  // The strategy takes references, so a kill without a known killer or victim is not reported.
  if (strategy_ != nullptr && NetManagerBase::IsHost() && killer != nullptr && victim != nullptr)
    strategy_->OnPlayerKilledPlayer(*killer, *victim);
}

void GameRuleRespawn::OnPlayerIncapacitated(Player& player) {
  // Going down is already reported as a kill; the death that may follow is reported separately
  // through OnPlayerDied, which also serves the expiry of the downed time.
  if (strategy_ != nullptr && NetManagerBase::IsHost()) strategy_->OnPlayerKilled(player);
}

void GameRuleRespawn::OnPlayerDied(Player& player) {
  if (strategy_ != nullptr && NetManagerBase::IsHost() && NetGame::GetCurrent() != nullptr)
    strategy_->OnPlayerDead(player);
}

void GameRuleRespawn::OnPlayerRevived(Player& /*reviver*/, Player& revived) {
  if (strategy_ != nullptr && NetManagerBase::IsHost()) strategy_->ReinstatePlayer(0, revived);
}

void GameRuleRespawn::OnPlayerRespawned(Player& player) {
  if (strategy_ != nullptr && NetManagerBase::IsHost()) strategy_->OnPlayerRespawned(player);
}

}  // namespace zyn
