#pragma once
// The respawn rule: owns the match's respawn strategy (immediate, VIP or none, by the rules
// settings), hands it the players' events on the host, and on the host takes the due players
// from the replicated respawn queue: in game they are respawned, outside it they are dropped.
//
//   respawn.Init(settings);   // SetRules
//   per frame of a running round: respawn.Update();

#include <cstdint>
#include <memory>

#include "engine/core/statics/Service.h"
#include "game/net/rules/GameRule.h"
#include "game/player/respawn/MPRespawnStrategy.h"
#include "net/kit/objects/DOHandle.h"

namespace zyn {

/// Brings a due player's replicated player back into the round. The least respawner brings
/// nobody back: the respawn position selection is not built yet.
class DueRespawns {
 public:
  virtual ~DueRespawns() = default;
  virtual void Respawn(Corvane::DOHandle netPlayer) = 0;
};
ServiceSlot<DueRespawns>& DueRespawnsSlot();

class GameRuleRespawn final : public GameRule {
 public:
  void Init(const GameRulesComponent& settings) override;
  void Update() override;
  void OnRoundEnd() override;
  void OnPlayerKilledPlayer(Player* killer, Player* victim) override;
  void OnPlayerIncapacitated(Player& player) override;
  void OnPlayerDied(Player& player) override;
  void OnPlayerIncapacitatedExpired(Player& player) override { OnPlayerDied(player); }
  void OnPlayerRevived(Player& reviver, Player& revived) override;
  void OnPlayerRespawned(Player& player) override;

  MPRespawnStrategy* GetStrategy() const { return strategy_.get(); }

 private:
  std::unique_ptr<MPRespawnStrategy> strategy_;
};

}  // namespace zyn
