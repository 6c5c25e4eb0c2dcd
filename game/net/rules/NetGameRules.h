#pragma once
// The replicated state of a match's rules, over the generated NetGameRules: the round cycle's
// next state, the rounds and their winners, the match options, the timed-play times, the
// score history and the respawn queue. The host creates the master with the session and its
// rules write the datasets; every other station holds a duplica and reads them. At most one
// lives at a time; it binds itself to the game-rules manager.
//
//   zyn::NetGameRules* rules = zyn::NetGameRules::CreateMaster();   // the session's creation
//   if (zyn::NetGameRules* rules = zyn::NetGameRules::GetCurrent()) rules->SetNextState(3);
//   int32_t winner; if (rules->GetLastRoundWinner(winner)) ...

#include <cstdint>
#include <list>
#include <vector>

#include "game/net/generated/NetGameRules_DO.h"
#include "net/kit/objects/DOHandle.h"

namespace zyn {

struct GameRulesComponent;

class NetGameRules : public Corvane::_DO_NetGameRules {
 public:
  /// The game mode whose rounds have no team winner (free-for-all).
  static constexpr uint32_t kFreeForAllMode = 11;
  /// The creation's wait for an object id: as long as it takes.
  static constexpr uint32_t kWaitForObjectId = 0xFFFFFFFFu;

  /// Every time unset, every other member zero; becomes the current rules object.
  NetGameRules();
  /// Unbinds from the game-rules manager and stops being the current rules object.
  ~NetGameRules() override;

  /// The current rules object, or null.
  static NetGameRules* GetCurrent();
  /// Host: the master, created and published in the kit's session (its respawn datasets
  /// marked for sending); null without a session.
  static NetGameRules* CreateMaster();

  /// Binds its handle to the game-rules manager, then the base's initialisation.
  void Initialize() override;
  /// The timed-play times reached a duplica: the rules hear of it.
  void OnOperationEnd(Corvane::DOOperation& operation) override;

  // Setters: written here; sent when this station is the settled master. The guarded ones
  // change nothing elsewhere.
  void SetGameRulesObjectIdx(uint8_t index);
  void SetNextState(int8_t state);
  void SetCurrentRound(uint8_t round);
  void SetCompletionReason(uint8_t reason);
  void SetHasMatchEnded(bool ended);                      // guarded
  void SetRoundWinningHandle(Corvane::DOHandle handle);   // guarded
  void AddRoundWinner(int32_t teamIndex);                 // guarded
  void ClearRoundWinners();                               // guarded
  /// The option descriptors' defaults, in order (guarded).
  void SetOverrideableValues(const GameRulesComponent& settings);
  /// Replaces one option's value when the index is in range (guarded).
  void SetOverrideableValue(int32_t index, int32_t value);
  void SetStartTime(uint64_t time);
  void SetEndTime(uint64_t time);
  void SetEndTimedGameplay(uint64_t time);
  void SetNotEnoughPlayerEndTime(uint64_t time);
  void SetCurrentTeamDeath(int8_t count);
  void AddMatchBonusXP(uint32_t experience);
  void AddRoundInfo(const std::vector<float>& ratios);
  void ClearRoundInfos();

  // Queries.
  /// The value of an option; 0 for a negative index or one past the end.
  int32_t GetOverrideableValue(int32_t index) const;
  int8_t GetNextState() const { return ds_StateInfo.m_eNextState; }
  uint8_t GetCurrentRound() const { return static_cast<uint8_t>(ds_General.m_iCurrentRound); }
  uint8_t GetCompletionReason() const { return static_cast<uint8_t>(ds_General.m_completionReason); }
  uint8_t GetGameRulesObjectIdx() const { return static_cast<uint8_t>(ds_General.m_bGameRulesObjectIdx); }
  bool HasMatchEnded() const { return ds_General.m_bHasMatchEnded; }
  uint64_t GetStartTime() const { return ds_TimedGameplayRule.m_uiStartTime; }
  uint64_t GetEndTime() const { return ds_TimedGameplayRule.m_uiEndTime; }
  uint64_t GetEndTimedGameplay() const { return ds_TimedGameplayRule.m_uiEndTimedGameplay; }
  uint32_t GetMatchBonusXP() const { return ds_UnlikelyAllianceRule.m_matchBonusXP; }
  /// False when the handle is zero.
  bool GetRoundWinningHandle(Corvane::DOHandle& out) const;
  /// The last round's winning team index: false (out -1) without rounds or in a free-for-all;
  /// once the match ended, the entry before the match's result.
  bool GetLastRoundWinner(int32_t& out) const;
  /// The match winner: the last entry once the match ended; false (out -1) before.
  bool GetMatchWinner(int32_t& out) const;
  /// The winners' list in order.
  const std::vector<int32_t>& GetRoundWinners() const { return ds_General.m_WinningTeamIndexPerRound.Elements(); }
  uint32_t GetRoundInfoCount() const;
  /// The ratios of one round record; empty for an index past the list.
  std::vector<float> GetRoundInfoValues(uint32_t index) const;

  // The pending respawns (host): players queued with their due session time.
  /// Queues the player's replicated player to respawn `delayMs` after the session time.
  void EnqueueRespawn(Corvane::DOHandle player, uint64_t delayMs);
  /// EnqueueRespawn on the host only.
  void QueueRespawn(Corvane::DOHandle player, uint64_t delayMs);
  /// The first queued player whose time has come, taken from the queue; false for none.
  bool PopDueRespawn(Corvane::DOHandle& out);
  bool IsRespawnQueued(Corvane::DOHandle player) const;
  /// Empties the pending, stalled and VIP lists (guarded).
  void ClearRespawnQueues();

  // The VIP respawn strategy's state: its phase, the players waiting for a wave and who
  // eliminated whom (replicated players' handles).
  uint8_t GetVipStatus() const { return static_cast<uint8_t>(ds_VIPRespawnRule.m_status); }
  void SetVipStatus(uint8_t status);
  void AddVipRespawn(Corvane::DOHandle player);
  const std::list<Corvane::DOHandle>& GetVipRespawns() const { return ds_VIPRespawnRule.m_playersToRespawn; }
  /// Takes the player off the wave's list.
  void RemoveVipRespawn(Corvane::DOHandle player);
  /// The time from `now` to the next multiple of the wave length; 0 for a wave of 0.
  static uint64_t WaveDelayMs(uint64_t waveMs, uint64_t now);
  void AddEliminatedPlayer(Corvane::DOHandle eliminated, Corvane::DOHandle eliminator);
  /// Forgets the player's elimination; its eliminator's handle (0 when none was recorded).
  Corvane::DOHandle RemoveEliminatedPlayer(Corvane::DOHandle eliminated);
  bool IsEliminated(Corvane::DOHandle player) const;
  /// The player waits in the wave's list or in the pending queue.
  bool IsRespawnPending(Corvane::DOHandle player) const;

 private:
  /// The game mode of the session (0 without one).
  static uint32_t SessionGameMode();
  void Send(Corvane::DataSet& dataset);
};

}  // namespace zyn
