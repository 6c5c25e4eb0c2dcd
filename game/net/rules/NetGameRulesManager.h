#pragma once
// The game-rules manager of a network match (GameRulesManager.h says what it does): the
// rules object in force with its copied options, the round timer and state, and the eight
// rules, made once and kept for the whole run. The host drives the round cycle through the
// replicated rules' next state; every other station mirrors it.

#include <cstdint>

#include "game/net/rules/GameRuleRespawn.h"
#include "game/net/rules/GameRulePointTracker.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/rules/PendingGameRules.h"
#include "game/net/session/NetGameTimer.h"
#include "game/net/session/SessionEvent.h"
#include "engine/core/callbacks/Callback.h"

namespace zyn {

class NetGameRules;
struct GameRulesComponent;

class NetGameRulesManager final : public GameRulesManager {
 public:
  /// The defaults of a match without rules.
  static constexpr uint32_t kDefaultRoundCount = 1;
  static constexpr uint32_t kDefaultPauseSeconds = 5;
  /// The pre-round lock and the automatic countdown.
  static constexpr float kPreRoundSeconds = 2.9f;
  static constexpr uint64_t kCountdownMs = 3000;
  static constexpr uint64_t kMsPerSecond = 1000;
  static constexpr float kFloatMsPerSecond = 1000.0f;
  /// Rotation modes: the next rules object after a round, after a match, never (the start).
  static constexpr uint32_t kRotateNever = 0;
  static constexpr uint32_t kRotateAfterRound = 1;
  static constexpr uint32_t kRotateAfterMatch = 2;

  NetGameRulesManager();

  void HoldMapResource(uint16_t objectId) override { heldMap_ = objectId; }
  void ReleaseResourceHolder() override { heldMap_ = 0; }
  void Reset() override;
  void ApplyRulesIfChanged() override;
  void ApplyCurrentRules() override;
  void SetRules(const ObjectData* object) override;
  void SyncRoundState() override;
  void Update() override;
  void BindRulesObject(Corvane::DOHandle handle) override;

  void RequestState(uint32_t state) override;
  void ArmRoundTimer(uint64_t milliseconds) override;
  void SetTimedGameplayEnd(uint64_t milliseconds) override;
  void SetCountdownByLevelLogic() override { countdownByLevelLogic_ = true; }
  void SetDefaultTeam(uint32_t alliance) override { defaultTeam_ = alliance; }
  void EndRoundForTeam(uint8_t reason, uint32_t alliance) override;
  void EndRoundForPlayer(uint8_t reason, Corvane::DOHandle player) override;
  void EndRoundByLevelLogic(uint32_t alliance) override;
  uint32_t GetRoundState() const override { return roundState_; }
  uint32_t GetCurrentRound() override;
  uint32_t GetRoundResult(const NetPlayerInfo& player, bool match) override;

  void OnPlayerKilledPlayer(Player* killer, Player* victim) override;
  void OnFlagCaptured(Player& player) override;
  void OnPlayerIncapacitated(Player& player) override;
  void OnPlayerDied(Player& player) override;
  void OnPlayerIncapacitatedExpired(Player& player) override;
  void OnPlayerRevived(Player& reviver, Player& revived) override;
  void OnPlayerRespawned(Player& player) override;
  void OnPlayerStatsChanged(NetPlayerInfo& player, const StatsBatchNotice& batch) override;
  void OnPlayerCollects(Player& player, uint32_t itemId) override;
  void OnTimesChanged() override;
  void RefreshHud(bool force) override;

  bool IsOfflineOrModeFlagSet() const override;
  bool IsOptionBSet() const override;
  bool IsOptionCSet() const override;
  bool IsInstantDeathAllowed() const override;
  bool IsOptionFSet() const override;
  int32_t GetOptionH() const override;
  int32_t GetOptionE() const override;
  float GetOptionRatio() const override { return optionG_; }
  bool IsListedObject(Instance& instance) const override;
  bool IsMutatorActive(uint32_t id) const override;
  uint32_t GetRoundCount() const override { return roundCount_; }
  bool HasMatch() const override;
  bool HasRulesObject() const override { return Rules() != nullptr; }
  uint32_t GetTeamStandings(TeamStanding* standings, uint32_t capacity) override;
  uint32_t GetPlayerScores(PlayerScore* scores, uint32_t capacity) override;
  uint32_t GetRoundSeconds() override;
  float GetSecondsLeft() override;
  uint64_t GetRoundStartTime() override;
  uint64_t GetRoundEndTime() override;
  int32_t GetOverrideValue(uint32_t index) override;
  // The rules object table comes with the rule variants: nothing is found yet.
  Instance* FindRulesInstance(int32_t, uint64_t, bool) override { return nullptr; }
  uint32_t FindRulesMarker(int32_t, uint64_t, bool) override { return 0; }
  uint32_t GetCurrentRuleTypes(const uint16_t** types) override;
  int32_t GetSelfReviveLimit() override;
  // The replicated rules hold no progression table.
  uint32_t GetProgressionRank(int32_t) override { return 0; }
  void SetProgressionRank(int32_t, uint32_t) override {}

  /// The session callback: players joining and leaving while in game reach the rules.
  void OnSessionEvent(dtp::SessionEvent event, void* data);
  /// Whether the match is over after the rounds played, and its winner (-1: none).
  bool IsMatchOver(int32_t& winner) const;
  uint32_t GetRoundsToWin() const { return roundsToWin_; }
  uint32_t GetActiveRuleCount() const { return activeCount_; }
  GameRulePointTracker& PointTracker() { return pointTracker_; }
  GameRuleRespawn& Respawn() { return respawn_; }
  /// When the next rules object of the mode is chosen (kRotateNever from the start).
  void SetRotationMode(uint32_t mode) { rotationMode_ = mode; }

 private:
  static constexpr uint32_t kRuleCount = 8;

  /// Sends a named event of the rules to every listener.
  static void SendEvent(const char* name);

  NetGameRules* Rules() const;
  bool IsHost() const;
  void ClearRules();
  void ApplyRulesAt(uint32_t index);
  void ReadMatchLength(const GameRulesComponent& settings);
  void RequestAfter(float seconds, uint32_t state);
  void ChangeState();
  void StartRound();
  void EndRound();
  void RoundEnded();
  void NextRules();
  void ChooseNextRules();
  void PickVotingTeam();
  void LateJoin();
  void ShowRulesOnHud() const;
  template <class Call>
  void ForEachRule(Call call) {
    for (uint32_t i = 0; i < activeCount_; ++i) call(*active_[i]);
  }

  Corvane::DOHandle rulesHandle_{};
  GameRule* active_[kRuleCount] = {};
  uint32_t activeCount_ = 0;
  const GameRulesComponent* settings_ = nullptr;
  uint32_t roundCount_ = kDefaultRoundCount;
  uint32_t roundsToWin_ = 0;
  uint32_t pauseSeconds_ = kDefaultPauseSeconds;
  uint32_t rulesIndex_ = 0;
  NetGameTimer roundTimer_;
  bool rulesChanged_ = true;
  bool optionA_ = true;
  bool optionB_ = true;
  bool optionC_ = true;
  bool optionD_ = true;
  bool countdownByLevelLogic_ = false;
  int32_t optionE_ = 0;
  bool optionF_ = false;
  float optionG_ = 100.0f;
  int32_t optionH_ = 0;
  bool optionI_ = true;
  bool pointTracking_ = false;
  bool lastRoundTeamVote_ = false;
  uint32_t roundState_ = MatchRound::kIdle;
  uint32_t requestedState_ = MatchRound::kIdle;
  uint32_t rotationMode_ = kRotateNever;
  uint32_t defaultTeam_ = 0;
  uint16_t heldMap_ = 0;
  Callback2P<NetGameRulesManager, void, dtp::SessionEvent, void*> sessionCallback_;
  GameRuleTimedGameplay timedGameplay_;
  GameRulePointTracker pointTracker_;
  GameRuleQueenOfTheHill queenOfTheHill_;
  GameRuleCoop coop_;
  GameRuleUnlikelyAlliance unlikelyAlliance_;
  GameRuleRespawn respawn_;
  GameRuleTeamElimination teamElimination_;
  GameRuleSuperdude superdude_;
};

}  // namespace zyn
