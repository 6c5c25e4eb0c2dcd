#include "game/net/rules/GameRulesManager.h"

#include <limits>

#include "game/net/session/NetSessionQueries.h"

namespace zyn {
namespace {

// No multiplayer rules: nothing is held, applied or updated; there is no match.
class LeastGameRulesManager final : public GameRulesManager {
 public:
  void ReleaseResourceHolder() override {}
  void Shutdown() override {}
  void Update() override {}
  void Refresh() override {}
  void InitFromRules(const void* /*rules*/) override {}
  void HoldMapResource(uint16_t /*objectId*/) override {}
  void ApplyRulesResource(uint16_t /*objectId*/) override {}
  // Without rules no team flag is set: team tests apply offline only.
  bool IsOfflineOrModeFlagSet() const override { return NetManagerBase::IsOffline(); }
  bool HasMatch() const override { return false; }
  bool HasRulesObject() const override { return false; }
  void SuppressDefaultMatchTimer() override {}
  void SetDefaultTeam(uint32_t) override {}
  void EndMatch(uint32_t) override {}
  void SetPhase(uint32_t) override {}
  void SetTimerDeadline(uint64_t) override {}
  void SetRoundEndTime(uint32_t, uint32_t) override {}
  uint32_t GetTeamStandings(TeamStanding*, uint32_t) override { return 0; }
  uint32_t GetPlayerScores(PlayerScore*, uint32_t) override { return 0; }
  uint32_t GetRoundElapsedSeconds() override { return 0; }
  uint32_t GetRoundRemainingSeconds() override { return 0; }
  // No timed round: the round never runs short.
  float GetRoundSecondsLeft() override { return std::numeric_limits<float>::infinity(); }
  bool HasMutator(uint32_t) override { return false; }
  uint64_t GetRoundStartTime() override { return kInvalidSessionTime; }
  uint64_t GetRoundEndTime() override { return kInvalidSessionTime; }
  int32_t GetOverrideValue(uint32_t) override { return 0; }
  Instance* FindRulesInstance(int32_t, uint64_t, bool) override { return nullptr; }
  uint32_t FindRulesMarker(int32_t, uint64_t, bool) override { return 0; }
  uint32_t GetCurrentRuleTypes(const uint16_t** types) override {
    *types = nullptr;
    return 0;
  }
  int32_t GetSelfReviveLimit() override { return kNoSelfReviveLimit; }
  uint32_t GetProgressionRank(int32_t) override { return 0; }
  void SetProgressionRank(int32_t, uint32_t) override {}
};

// No adaptations: nothing fires.
class LeastMultiplayerAdaptationManager final : public MultiplayerAdaptationManager {
 public:
  void Update() override {}
  void FireThresholds(NetPlayerInfo&, int32_t, int32_t) override {}
  void FireByKey(NetPlayerInfo&, uint32_t) override {}
  void SetupTable(const AdaptationTable* table) override { table_ = table; }
  const uint8_t* GetAdaptation(uint8_t index) override { return FindAdaptationEntry(table_, index); }

 private:
  const AdaptationTable* table_ = nullptr;
};

}  // namespace

ServiceSlot<GameRulesManager>& GameRulesManagerSlot() {
  static LeastGameRulesManager least;
  static ServiceSlot<GameRulesManager> slot(least);
  return slot;
}

GameRulesManager& GameRulesManager::GetInstance() { return GameRulesManagerSlot().Get(); }

ServiceSlot<MultiplayerAdaptationManager>& MultiplayerAdaptationManagerSlot() {
  static LeastMultiplayerAdaptationManager least;
  static ServiceSlot<MultiplayerAdaptationManager> slot(least);
  return slot;
}

MultiplayerAdaptationManager& MultiplayerAdaptationManager::GetInstance() {
  return MultiplayerAdaptationManagerSlot().Get();
}

}  // namespace zyn
