/*
 * Keeps the replicated state of a match in datasets and tracks the current rules object through a
 * file-level pointer. Construction makes an object current, Initialize binds its handle to the
 * game-rules manager, and destruction unbinds it if it is still current. Setters write a dataset
 * and pass it to Send, which requests the update on the settled master; getters read the local
 * copy. Respawns are queued with absolute session times and popped once due.
 */
#include "game/net/rules/NetGameRules.h"

#include "game/net/rules/GameRulesComponent.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/rules/RulesSession.h"
#include "game/net/session/NetGameTimer.h"
#include "game/net/session/NetManagerBase.h"
#include "net/objects/DOOperations.h"

namespace zyn {
namespace {

// Not owned: the newest constructed object puts itself here and its destructor clears it.
NetGameRules* gCurrentRules = nullptr;

}  // namespace

NetGameRules::NetGameRules() {
  ds_General.m_bHasMatchEnded = false;
  ds_General.m_bGameRulesObjectIdx = 0;
  ds_General.m_iCurrentRound = 0;
  ds_General.m_completionReason = 0;
  ds_General.m_roundWinningNetPlayerInfoHandle = 0;
  ds_StateInfo.m_eNextState = 0;
  ds_CoopGameRule.m_iCurrentTeamDeath = 0;
  ds_UnlikelyAllianceRule.m_matchBonusXP = 0;
  ds_SuperdudeRule.m_iSuperdudeHandle = 0;
  ds_SuperdudeRule.m_uiSuperdudeTimeout = NetGameTimer::kUnset;
  ds_TimedGameplayRule.m_uiStartTime = NetGameTimer::kUnset;
  ds_TimedGameplayRule.m_uiEndTime = NetGameTimer::kUnset;
  ds_TimedGameplayRule.m_uiEndTimedGameplay = NetGameTimer::kUnset;
  ds_TimedGameplayRule.m_uiNotEnoughPlayerEndTime = NetGameTimer::kUnset;
  gCurrentRules = this;
}

NetGameRules::~NetGameRules() {
  // A newer object may have replaced this one; its pointer and its binding in the manager must
  // then survive this destructor.
  if (gCurrentRules != this) return;
  // Cleared before the manager is told, so GetCurrent already answers null while the empty handle
  // is being bound.
  gCurrentRules = nullptr;
  GameRulesManager::GetInstance().BindRulesObject(Corvane::DOHandle());
}

NetGameRules* NetGameRules::GetCurrent() { return gCurrentRules; }

NetGameRules* NetGameRules::CreateMaster() {
  NetGameRules* rules = Create(kWaitForObjectId);
  if (rules == nullptr) return nullptr;
  // Requested directly rather than through Send, whose settled-master test could drop the request,
  // and ahead of Publish.
  rules->ds_PendingRespawn.RequestUpdate();
  rules->ds_StalledRespawn.RequestUpdate();
  rules->ds_VIPRespawnRule.RequestUpdate();
  rules->Publish(0);
  return rules;
}

void NetGameRules::Initialize() {
  GameRulesManager::GetInstance().BindRulesObject(GetHandle());
  NetObject::Initialize();
}

void NetGameRules::OnOperationEnd(Corvane::DOOperation& operation) {
  // Runs after an update of whichever dataset, not just the timed-play one, so OnTimesChanged must
  // cope with times that are unchanged. The master is left out because it wrote the values itself.
  if (operation.GetID() == Corvane::kOpUpdateDataSet && !IsADuplicationMaster())
    GameRulesManager::GetInstance().OnTimesChanged();
}

uint32_t NetGameRules::SessionGameMode() {
  const NetSessionParams* params = RulesSessionParams();
  return params != nullptr ? params->gameMode : 0;
}

void NetGameRules::Send(Corvane::DataSet& dataset) {
  // On a station that is not the settled master nothing is requested. Setters without their own
  // check, such as SetNextState, still change the local field there.
  if (IsSettledMaster()) dataset.RequestUpdate();
}

void NetGameRules::SetGameRulesObjectIdx(uint8_t index) {
  // Stored signed: an index of 200 becomes -56 and reads as 200 again once cast back to uint8_t.
  ds_General.m_bGameRulesObjectIdx = static_cast<int8_t>(index);
  Send(ds_General);
}

void NetGameRules::SetNextState(int8_t state) {
  ds_StateInfo.m_eNextState = state;
  Send(ds_StateInfo);
}

void NetGameRules::SetCurrentRound(uint8_t round) {
  ds_General.m_iCurrentRound = static_cast<int8_t>(round);
  Send(ds_General);
}

void NetGameRules::SetCompletionReason(uint8_t reason) {
  ds_General.m_completionReason = static_cast<int8_t>(reason);
  Send(ds_General);
}

void NetGameRules::SetHasMatchEnded(bool ended) {
  // Returning before the write keeps the local flag as it was on other stations, unlike the
  // setters that leave the test to Send.
  if (!IsSettledMaster()) return;
  ds_General.m_bHasMatchEnded = ended;
  Send(ds_General);
}

void NetGameRules::SetRoundWinningHandle(Corvane::DOHandle handle) {
  if (!IsSettledMaster()) return;
  ds_General.m_roundWinningNetPlayerInfoHandle = static_cast<int32_t>(handle.GetValue());
  Send(ds_General);
}

void NetGameRules::AddRoundWinner(int32_t teamIndex) {
  if (!IsSettledMaster()) return;
  ds_General.m_WinningTeamIndexPerRound.PushBack(teamIndex);
  Send(ds_General);
}

void NetGameRules::ClearRoundWinners() {
  if (!IsSettledMaster()) return;
  ds_General.m_WinningTeamIndexPerRound.Clear();
  Send(ds_General);
}

void NetGameRules::SetOverrideableValues(const GameRulesComponent& settings) {
  if (!IsSettledMaster()) return;
  auto& values = ds_Overrides.m_overrideableValues;
  values.Clear();
  const RulesOptionDescriptor* options = settings.options.Get();
  // Values keep the order of the descriptors, so an option's index is also its index here. With
  // null options the list stays empty and GetOverrideableValue answers 0.
  for (uint32_t i = 0; options != nullptr && i < settings.optionCount; ++i) values.PushBack(options[i].defaultValue);
  Send(ds_Overrides);
}

void NetGameRules::SetOverrideableValue(int32_t index, int32_t value) {
  auto& values = ds_Overrides.m_overrideableValues;
  // Replaces existing entries only; the list gets its length from SetOverrideableValues, which
  // must run first.
  if (!IsSettledMaster() || index < 0 || static_cast<size_t>(index) >= values.Elements().size()) return;
  values.Set(static_cast<uint32_t>(index), value);
  Send(ds_Overrides);
}

void NetGameRules::SetStartTime(uint64_t time) {
  ds_TimedGameplayRule.m_uiStartTime = time;
  Send(ds_TimedGameplayRule);
}

void NetGameRules::SetEndTime(uint64_t time) {
  ds_TimedGameplayRule.m_uiEndTime = time;
  Send(ds_TimedGameplayRule);
}

void NetGameRules::SetEndTimedGameplay(uint64_t time) {
  ds_TimedGameplayRule.m_uiEndTimedGameplay = time;
  Send(ds_TimedGameplayRule);
}

void NetGameRules::SetNotEnoughPlayerEndTime(uint64_t time) {
  ds_TimedGameplayRule.m_uiNotEnoughPlayerEndTime = time;
  Send(ds_TimedGameplayRule);
}

void NetGameRules::SetCurrentTeamDeath(int8_t count) {
  ds_CoopGameRule.m_iCurrentTeamDeath = count;
  Send(ds_CoopGameRule);
}

void NetGameRules::AddMatchBonusXP(uint32_t experience) {
  // Adds to the running total: calls with 100 and 50 leave 150.
  ds_UnlikelyAllianceRule.m_matchBonusXP += experience;
  Send(ds_UnlikelyAllianceRule);
}

void NetGameRules::AddRoundInfo(const std::vector<float>& ratios) {
  // Each call appends one round, so a round's index is its place in the order of calls.
  Corvane::DDLClassMetaType<Corvane::RoundInfo> round;
  for (float ratio : ratios) round.value.m_Scores.PushBack(ratio);
  ds_PointTrackerRule.m_RoundInfoArray.PushBack(round);
  Send(ds_PointTrackerRule);
}

void NetGameRules::ClearRoundInfos() {
  ds_PointTrackerRule.m_RoundInfoArray.Clear();
  Send(ds_PointTrackerRule);
}

int32_t NetGameRules::GetOverrideableValue(int32_t index) const {
  const std::vector<int32_t>& values = ds_Overrides.m_overrideableValues.Elements();
  return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : 0;
}

bool NetGameRules::GetRoundWinningHandle(Corvane::DOHandle& out) const {
  out = Corvane::DOHandle(static_cast<uint32_t>(ds_General.m_roundWinningNetPlayerInfoHandle));
  // A handle value of 0 means no winner was recorded; out is written either way.
  return out.GetValue() != 0;
}

// Gives -1 and false when there is no round winner to name, which includes free-for-all. With
// winners {0, 1, 0} the answer is 0 while the match runs and 1 once it has ended.
bool NetGameRules::GetLastRoundWinner(int32_t& out) const {
  out = -1;
  const std::vector<int32_t>& winners = GetRoundWinners();
  if (winners.empty() || SessionGameMode() == kFreeForAllMode) return false;
  // Once the match ended the last entry is the match's result; the round's is before it.
  if (HasMatchEnded()) {
    // A single entry after the end is the match's result, with no round before it.
    if (winners.size() < 2) return false;
    out = winners[winners.size() - 2];
  } else {
    out = winners.back();
  }
  return true;
}

bool NetGameRules::GetMatchWinner(int32_t& out) const {
  out = -1;
  const std::vector<int32_t>& winners = GetRoundWinners();
  // Until the match has ended the last entry belongs to a round, so it must not be reported as the
  // match's.
  if (winners.empty() || !HasMatchEnded()) return false;
  out = winners.back();
  return true;
}

uint32_t NetGameRules::GetRoundInfoCount() const {
  return static_cast<uint32_t>(ds_PointTrackerRule.m_RoundInfoArray.Elements().size());
}

std::vector<float> NetGameRules::GetRoundInfoValues(uint32_t index) const {
  const auto& rounds = ds_PointTrackerRule.m_RoundInfoArray.Elements();
  if (index >= rounds.size()) return {};
  return rounds[index].value.m_Scores.Elements();
}

void NetGameRules::EnqueueRespawn(Corvane::DOHandle player, uint64_t delayMs) {
  Corvane::DDLClassMetaType<Corvane::RespawnInfo> info;
  info.value.m_PlayerHandle = player;
  // The delay becomes an absolute time on the clock PopDueRespawn reads: 5000 ms queued at 60000
  // is due at 65000. Duplicates are not filtered; IsRespawnQueued tells whether a player is
  // waiting.
  info.value.m_ScheduledTimeMs = RulesSessionTime() + delayMs;
  ds_PendingRespawn.m_RespawnInfoArray.PushBack(info);
  Send(ds_PendingRespawn);
}

void NetGameRules::QueueRespawn(Corvane::DOHandle player, uint64_t delayMs) {
  if (NetManagerBase::IsHost()) EnqueueRespawn(player, delayMs);
}

// Takes one due entry per call, so a caller drains the queue by repeating until false. The first
// due entry in queue order wins, not the earliest: at 5000, times {7000, 4000, 3000} give the 4000
// one.
bool NetGameRules::PopDueRespawn(Corvane::DOHandle& out) {
  auto& queue = ds_PendingRespawn.m_RespawnInfoArray;
  const uint64_t now = RulesSessionTime();
  for (uint32_t i = 0; i < queue.Elements().size(); ++i) {
    if (queue[i].value.m_ScheduledTimeMs > now) continue;
    out = queue[i].value.m_PlayerHandle;
    // The player is copied out before the erase, and the loop is left right after it, so the
    // shifted indices are not used.
    queue.Erase(i);
    Send(ds_PendingRespawn);
    return true;
  }
  return false;
}

bool NetGameRules::IsRespawnQueued(Corvane::DOHandle player) const {
  for (const auto& info : ds_PendingRespawn.m_RespawnInfoArray.Elements())
    if (info.value.m_PlayerHandle == player) return true;
  return false;
}

// Empties the pending, stalled and VIP lists together, so no player stays queued in one of them.
// The VIP rule's status is left alone.
void NetGameRules::ClearRespawnQueues() {
  if (!IsSettledMaster()) return;
  ds_PendingRespawn.m_RespawnInfoArray.Clear();
  ds_StalledRespawn.m_playersToRespawn.Clear();
  ds_VIPRespawnRule.m_playersToRespawn.clear();
  ds_VIPRespawnRule.m_EliminatedPlayers.Clear();
  Send(ds_PendingRespawn);
  Send(ds_StalledRespawn);
  Send(ds_VIPRespawnRule);
}

}  // namespace zyn
