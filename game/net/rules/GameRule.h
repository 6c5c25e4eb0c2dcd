#pragma once
// One rule of a multiplayer match, put in force by the game-rules manager when the match's
// rules object enables it. The manager calls the rules in force, in its fixed order, for the
// round's steps and the game's events; every operation does nothing unless a rule needs it.
//
//   class GameRulePointTracker final : public zyn::GameRule { void Update() override; ... };

#include <cstdint>

namespace zyn {

class NetPlayerInfo;
class Player;
struct GameRulesComponent;

/// A statistics batch a host committed for a player.
struct StatsBatchNotice {
  bool scoreFromExperience = false;
  int32_t teamScore = 0;
  int32_t individualScore = 0;
  int32_t experience = 0;
  int32_t textId = 0;
  int32_t entryKind = 0;
};

class GameRule {
 public:
  GameRule() = default;
  GameRule(const GameRule&) = delete;
  GameRule& operator=(const GameRule&) = delete;

  /// Put in force with the rules settings.
  virtual void Init(const GameRulesComponent& /*settings*/) {}
  /// Every frame of a running round.
  virtual void Update() {}
  virtual void OnRoundStart() {}
  /// This station joined a running round.
  virtual void OnRoundLateJoin() {}
  virtual void OnRoundEnd() {}
  virtual void OnPlayerKilledPlayer(Player* /*killer*/, Player* /*victim*/) {}
  virtual void OnFlagCaptured(Player& /*player*/) {}
  virtual void OnPlayerIncapacitated(Player& /*player*/) {}
  virtual void OnPlayerDied(Player& /*player*/) {}
  virtual void OnPlayerRevived(Player& /*reviver*/, Player& /*revived*/) {}
  virtual void OnPlayerRespawned(Player& /*player*/) {}
  virtual void OnPlayerStatsChanged(NetPlayerInfo& /*player*/, const StatsBatchNotice& /*batch*/) {}
  /// The first step of ending a running round.
  virtual void OnRoundFinishing() {}
  /// The timed-play times of the replicated rules changed.
  virtual void OnTimesChanged() {}
  virtual void OnPlayerCollects(Player& /*player*/, uint32_t /*itemId*/) {}
  /// The HUD must show the rule's state.
  virtual void RefreshHud() {}
  virtual void OnPlayerLeft(NetPlayerInfo& /*player*/) {}
  virtual void OnPlayerJoined(NetPlayerInfo& /*player*/) {}
  /// The downed player's time is up.
  virtual void OnPlayerIncapacitatedExpired(Player& /*player*/) {}

 protected:
  // Rules are owned by the manager for the whole run and never deleted through this base.
  ~GameRule() = default;
};

}  // namespace zyn
