/*
 * Puts a rules object in force and passes the match's events on to the rules it enables. SetRules
 * clears the previous rules, copies the new options and lists the enabled rules; the event
 * handlers then walk that list, most of them only while the round is running. Replicated values
 * are read through Rules(), which can be null, so the queries fall back to a neutral answer
 * without it. The host picks the rules index itself, while a client copies it from the replicated
 * rules and re-applies when it differs. The round state that gates the events is moved by the
 * round cycle's Update, or by SyncRoundState when joining a match under way.
 */
#include "game/net/rules/NetGameRulesManager.h"

#include <limits>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/net/rules/GameRulesComponent.h"
#include "game/net/rules/NetGameRules.h"
#include "game/net/rules/RulesGameFlow.h"
#include "game/net/rules/RulesSession.h"
#include "game/net/session/NetManagerBase.h"

namespace zyn {
namespace {

// The match-length choices of a kind-2 option: rounds and rounds to win.
struct MatchLength {
  uint32_t rounds;
  uint32_t toWin;
};
// Indexed by the option's value, so the order of the entries matters: value 1 gives five rounds
// with three to win. In each entry the wins needed are a majority of the rounds, so two teams
// cannot both reach them.
constexpr MatchLength kMatchLengths[] = {{3, 2}, {5, 3}, {7, 4}};

// The slot sent with events; -1 stands for a player without player information.
int32_t PlayerSlotOf(const Player& player) {
  const PlayerInfo* info = player.GetPlayerInfo();
  return info != nullptr ? info->slot : -1;
}

}  // namespace

void NetGameRulesManager::SendEvent(const char* name) {
  if (EventManager* events = GetEventManager()) events->SendByName(name, nullptr, 0, nullptr, 0);
}

// The callback's address is handed to the session manager when a round starts or is joined late,
// and RoundEnded takes it back. This object must stay in place for as long as it is subscribed.
NetGameRulesManager::NetGameRulesManager() : sessionCallback_(this, &NetGameRulesManager::OnSessionEvent) {}

// Returns the current rules object only when it is the one bound here. A zero handle or a
// different object gives null, so callers have to test the result before using it.
NetGameRules* NetGameRulesManager::Rules() const {
  NetGameRules* rules = NetGameRules::GetCurrent();
  return rules != nullptr && rulesHandle_.GetValue() != 0 && rules->GetHandle() == rulesHandle_ ? rules : nullptr;
}

bool NetGameRulesManager::IsHost() const { return NetManagerBase::IsHost(); }

// Returns to the defaults of a match without rules and marks the rules for applying again. The
// copied options and the bound handle keep their values.
void NetGameRulesManager::ClearRules() {
  activeCount_ = 0;
  settings_ = nullptr;
  roundCount_ = kDefaultRoundCount;
  roundsToWin_ = 0;
  pauseSeconds_ = kDefaultPauseSeconds;
  rulesChanged_ = true;
}

void NetGameRulesManager::Reset() { ClearRules(); }

void NetGameRulesManager::ApplyRulesAt(uint32_t index) {
  RulesGameFlow& flow = GetRulesGameFlow();
  // An index out of the list or an object not resident applies nothing; the next change will.
  if (index < flow.GetRulesObjectCount()) {
    if (const ObjectData* object = flow.FindResidentRulesObject(index)) SetRules(object);
  }
  // Must follow SetRules, whose ClearRules raises the flag again. Lowered any earlier, it would
  // stay up and the same rules would be initialised again at the next ApplyRulesIfChanged.
  rulesChanged_ = false;
}

// Does nothing offline. A client compares its index with the replicated one only when no change is
// pending; an index that arrives during a pending change is noticed on a later call.
void NetGameRulesManager::ApplyRulesIfChanged() {
  if (!NetManagerBase::IsHost() && !NetManagerBase::IsClient()) return;
  if (NetManagerBase::IsClient() && !rulesChanged_) {
    if (NetGameRules* rules = Rules(); rules != nullptr && rules->GetGameRulesObjectIdx() != rulesIndex_) {
      rulesIndex_ = rules->GetGameRulesObjectIdx();
      rulesChanged_ = true;
    }
  }
  if (rulesChanged_) ApplyRulesAt(rulesIndex_);
}

void NetGameRulesManager::ApplyCurrentRules() { ApplyRulesAt(rulesIndex_); }

// Turns the match-length option into rounds and rounds to win. A plain value of 4 gives four
// rounds and no early win, while a choice of 2 gives seven rounds with four to win. With no
// option, an unknown kind or a choice outside the table, the defaults from ClearRules stand.
// Without a rules object the value counts as 0, which as a choice means three rounds with two to
// win.
void NetGameRulesManager::ReadMatchLength(const GameRulesComponent& settings) {
  const int32_t option = settings.matchLengthOption;
  if (option == GameRulesComponent::kNoOption) return;
  NetGameRules* rules = Rules();
  const int32_t value = rules != nullptr ? rules->GetOverrideableValue(option) : 0;
  const RulesOptionDescriptor* options = settings.options.Get();
  if (option < 0 || options == nullptr || static_cast<uint32_t>(option) >= settings.optionCount) return;
  const uint32_t kind = options[option].kind;
  if (kind == RulesOptionDescriptor::kPlainValue) {
    roundCount_ = static_cast<uint32_t>(value);
    // Zero rounds to win turns off the early finish in IsMatchOver, so the rounds are played out.
    roundsToWin_ = 0;
  } else if (kind == RulesOptionDescriptor::kMatchLengthChoice && value >= 0 &&
             static_cast<size_t>(value) < std::size(kMatchLengths)) {
    roundCount_ = kMatchLengths[value].rounds;
    roundsToWin_ = kMatchLengths[value].toWin;
  }
}

// Clearing comes first, so an object without a rules component leaves no active rules and no
// settings. Listeners are told of the change in that case too.
void NetGameRulesManager::SetRules(const ObjectData* object) {
  ClearRules();
  const GameRulesComponent* settings = FindGameRulesComponent(object);
  if (settings != nullptr) {
    // Borrowed, not copied: the object listing, the mutator query and the self-revive limit read
    // through this pointer later, so the component has to stay in memory until the next
    // ClearRules.
    settings_ = settings;
    optionA_ = settings->optionA != 0;
    optionB_ = settings->optionB != 0;
    optionC_ = settings->optionC != 0;
    optionD_ = settings->optionD != 0;
    optionF_ = settings->optionF != 0;
    optionG_ = settings->optionG;
    optionH_ = settings->optionH;
    optionE_ = settings->optionE;
    optionI_ = settings->optionI != 0;
    pauseSeconds_ = settings->endOfRoundPauseSeconds;
    pointTracking_ = false;
    lastRoundTeamVote_ = (NetManagerBase::IsHost() || NetManagerBase::IsClient()) && GetRulesGameFlow().HasLastRoundTeamVote();
    ReadMatchLength(*settings);
    // The table's order is the order in which the active rules receive every call. With only timed
    // gameplay and respawn enabled, the active list holds those two in that order and the count is
    // 2. A new rule needs a row here and a larger kRuleCount, which also sizes the active list.
    const struct {
      uint8_t enabled;
      GameRule* rule;
    } order[kRuleCount] = {{settings->enableTimedGameplay, &timedGameplay_},
                           {settings->enablePointTracker, &pointTracker_},
                           {settings->enableQueenOfTheHill, &queenOfTheHill_},
                           {settings->enableCoop, &coop_},
                           {settings->enableUnlikelyAlliance, &unlikelyAlliance_},
                           {settings->enableRespawn, &respawn_},
                           {settings->enableTeamElimination, &teamElimination_},
                           {settings->enableSuperdude, &superdude_}};
    for (const auto& entry : order) {
      if (entry.enabled == 0) continue;
      active_[activeCount_++] = entry.rule;
      // Scores and standings are answered only while this is set, so that a tracker left over from
      // earlier rules is not read.
      if (entry.rule == &pointTracker_) pointTracking_ = true;
      entry.rule->Init(*settings);
    }
  }
  SendEvent("evGameRulesChanged");
}

// Binding a real handle leaves the round state alone. A zero handle means the rules object is
// gone: the cycle falls back to idle and the rules are applied afresh next time.
void NetGameRulesManager::BindRulesObject(Corvane::DOHandle handle) {
  rulesHandle_ = handle;
  if (handle.GetValue() != 0) return;
  roundState_ = MatchRound::kIdle;
  requestedState_ = MatchRound::kIdle;
  rulesChanged_ = true;
}

// Adopts the replicated state without its entry work. Setting both the current and the requested
// state keeps Update from seeing a difference and running StartRound for a round that began
// earlier; LateJoin does the joining station's share instead.
void NetGameRulesManager::SyncRoundState() {
  NetGameRules* rules = Rules();
  if (rules == nullptr) return;
  roundState_ = static_cast<uint32_t>(rules->GetNextState());
  requestedState_ = roundState_;
  if (roundState_ == MatchRound::kRunning) LateJoin();
}

// The counterpart of StartRound for a round already running: the rules get their late-join call
// and the session events are subscribed, but nothing is written to the replicated rules.
void NetGameRulesManager::LateJoin() {
  ForEachRule([](GameRule& rule) { rule.OnRoundLateJoin(); });
  if (NetSessionManagerBase* sessions = RulesSessionManager())
    sessions->Subscribe(dtp::kSessionPlayerJoined | dtp::kSessionPlayerLeft, &sessionCallback_);
  SendEvent("OnRoundLateJoin");
}

// Data is taken to be the player information of whoever joined or left, which holds for the two
// events subscribed. Null data, or a session that is not in game, is ignored.
void NetGameRulesManager::OnSessionEvent(dtp::SessionEvent event, void* data) {
  if (RulesSessionState() != kRulesSessionInGame || data == nullptr) return;
  auto& player = *static_cast<NetPlayerInfo*>(data);
  if (event == dtp::kSessionPlayerLeft) ForEachRule([&](GameRule& rule) { rule.OnPlayerLeft(player); });
  if (event == dtp::kSessionPlayerJoined) ForEachRule([&](GameRule& rule) { rule.OnPlayerJoined(player); });
}

// The players' events reach the rules only while the round runs.
void NetGameRulesManager::OnPlayerKilledPlayer(Player* killer, Player* victim) {
  if (roundState_ != MatchRound::kRunning) return;
  ForEachRule([&](GameRule& rule) { rule.OnPlayerKilledPlayer(killer, victim); });
  // The rules have already heard of a death with a missing killer or victim; the named event needs
  // both, because it carries their slots.
  if (killer == nullptr || victim == nullptr) return;
  // Listeners receive the killer's slot first, then the victim's.
  const int32_t slots[2] = {PlayerSlotOf(*killer), PlayerSlotOf(*victim)};
  if (EventManager* events = GetEventManager()) events->SendByName("OnPlayerKilledPlayer", nullptr, sizeof slots, slots, 0);
}

void NetGameRulesManager::OnFlagCaptured(Player& player) {
  if (roundState_ == MatchRound::kRunning) ForEachRule([&](GameRule& rule) { rule.OnFlagCaptured(player); });
}

void NetGameRulesManager::OnPlayerIncapacitated(Player& player) {
  if (roundState_ == MatchRound::kRunning) ForEachRule([&](GameRule& rule) { rule.OnPlayerIncapacitated(player); });
}

void NetGameRulesManager::OnPlayerDied(Player& player) {
  if (roundState_ == MatchRound::kRunning) ForEachRule([&](GameRule& rule) { rule.OnPlayerDied(player); });
}

void NetGameRulesManager::OnPlayerIncapacitatedExpired(Player& player) {
  if (roundState_ == MatchRound::kRunning) ForEachRule([&](GameRule& rule) { rule.OnPlayerIncapacitatedExpired(player); });
}

void NetGameRulesManager::OnPlayerRevived(Player& reviver, Player& revived) {
  if (roundState_ == MatchRound::kRunning) ForEachRule([&](GameRule& rule) { rule.OnPlayerRevived(reviver, revived); });
}

// Respawns also count during a team restart, unlike the other player events.
void NetGameRulesManager::OnPlayerRespawned(Player& player) {
  if (roundState_ == MatchRound::kRunning || roundState_ == MatchRound::kTeamRestart)
    ForEachRule([&](GameRule& rule) { rule.OnPlayerRespawned(player); });
}

void NetGameRulesManager::OnPlayerStatsChanged(NetPlayerInfo& player, const StatsBatchNotice& batch) {
  if (roundState_ == MatchRound::kRunning) ForEachRule([&](GameRule& rule) { rule.OnPlayerStatsChanged(player, batch); });
}

void NetGameRulesManager::OnPlayerCollects(Player& player, uint32_t itemId) {
  if (roundState_ == MatchRound::kRunning) ForEachRule([&](GameRule& rule) { rule.OnPlayerCollects(player, itemId); });
}

// Not tied to a running round, since the times can be set or arrive in any state.
void NetGameRulesManager::OnTimesChanged() {
  ForEachRule([](GameRule& rule) { rule.OnTimesChanged(); });
}

// Force refreshes the display outside a running round as well.
void NetGameRulesManager::RefreshHud(bool force) {
  if (roundState_ != MatchRound::kRunning && !force) return;
  ForEachRule([](GameRule& rule) { rule.RefreshHud(); });
  ShowRulesOnHud();
}

void NetGameRulesManager::ShowRulesOnHud() const {
  // The HUD's rules display is not built: a block to show has nowhere to go yet.
}

// The queries answer the offline case first: single-player runs the same code.
bool NetGameRulesManager::IsOfflineOrModeFlagSet() const { return NetManagerBase::IsOffline() || optionA_; }
bool NetGameRulesManager::IsOptionBSet() const { return NetManagerBase::IsOffline() || optionB_; }
bool NetGameRulesManager::IsOptionCSet() const { return NetManagerBase::IsOffline() || optionC_; }
bool NetGameRulesManager::IsInstantDeathAllowed() const { return NetManagerBase::IsOffline() || optionD_; }
// Offline this option is off, where the flags above count as set.
bool NetGameRulesManager::IsOptionFSet() const { return !NetManagerBase::IsOffline() && optionF_; }
int32_t NetGameRulesManager::GetOptionH() const { return NetManagerBase::IsOffline() ? 0 : optionH_; }
int32_t NetGameRulesManager::GetOptionE() const { return NetManagerBase::IsOffline() ? 0 : optionE_; }

// A linear search that stops at the first match. Offline, without settings or with a null list, no
// object is listed.
bool NetGameRulesManager::IsListedObject(Instance& instance) const {
  if (NetManagerBase::IsOffline() || settings_ == nullptr) return false;
  const RulesObjectReference* references = settings_->objectReferences.Get();
  for (uint32_t i = 0; references != nullptr && i < settings_->objectReferenceCount; ++i)
    if (instance.MatchesObjectID(references[i].objectId, references[i].value, references[i].flag != 0)) return true;
  return false;
}

bool NetGameRulesManager::IsMutatorActive(uint32_t id) const {
  if (settings_ == nullptr) return false;
  const uint32_t* mutators = settings_->mutators.Get();
  for (uint32_t i = 0; mutators != nullptr && i < settings_->mutatorCount; ++i)
    if (mutators[i] == id) return true;
  return false;
}

bool NetGameRulesManager::HasMatch() const { return NetManagerBase::IsHost() || NetManagerBase::IsClient(); }

int32_t NetGameRulesManager::GetSelfReviveLimit() {
  return settings_ != nullptr && settings_->selfReviveLimitSet != 0 ? settings_->selfReviveLimit : kNoSelfReviveLimit;
}

// The output is set to null along with the zero count, so a caller does not keep an old pointer.
uint32_t NetGameRulesManager::GetCurrentRuleTypes(const uint16_t** types) {
  // The rule types come with the rules object table of the rule variants.
  *types = nullptr;
  return 0;
}

int32_t NetGameRulesManager::GetOverrideValue(uint32_t index) {
  NetGameRules* rules = Rules();
  // An index above the signed range would turn negative in the conversion, so it is answered with
  // 0 before the cast.
  return rules != nullptr && index <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max())
             ? rules->GetOverrideableValue(static_cast<int32_t>(index))
             : 0;
}

// The replicated rules mark a missing time with the timer's unset value; callers get the invalid
// session time instead, as they do without a rules object.
uint64_t NetGameRulesManager::GetRoundStartTime() {
  NetGameRules* rules = Rules();
  return rules != nullptr && rules->GetStartTime() != NetGameTimer::kUnset ? rules->GetStartTime() : kInvalidSessionTime;
}

uint64_t NetGameRulesManager::GetRoundEndTime() {
  NetGameRules* rules = Rules();
  return rules != nullptr && rules->GetEndTime() != NetGameTimer::kUnset ? rules->GetEndTime() : kInvalidSessionTime;
}

// Counts up to the current session time while the round runs, and up to the recorded end
// otherwise. A start of 10000 and an end of 72500 give 62 seconds, the remainder being dropped.
uint32_t NetGameRulesManager::GetRoundSeconds() {
  NetGameRules* rules = Rules();
  if (rules == nullptr || rules->GetStartTime() == NetGameTimer::kUnset) return 0;
  const uint64_t end = roundState_ == MatchRound::kRunning ? RulesSessionTime() : rules->GetEndTime();
  // An end before the start would wrap the unsigned subtraction below into a huge number.
  if (end == NetGameTimer::kUnset || end < rules->GetStartTime()) return 0;
  return static_cast<uint32_t>((end - rules->GetStartTime()) / kMsPerSecond);
}

// Infinity means that there is no time limit. With a limit, the answer is 0 outside a running
// round or once the end has passed; an end of 95500 at time 90000 leaves 5.5 seconds.
float NetGameRulesManager::GetSecondsLeft() {
  NetGameRules* rules = Rules();
  if (rules == nullptr || rules->GetEndTimedGameplay() == NetGameTimer::kUnset)
    return std::numeric_limits<float>::infinity();
  if (roundState_ != MatchRound::kRunning) return 0.0f;
  const uint64_t now = RulesSessionTime();
  const uint64_t end = rules->GetEndTimedGameplay();
  return end > now ? static_cast<float>(end - now) / kFloatMsPerSecond : 0.0f;
}

// The caller's array must have room for capacity entries. Teams beyond that are left out, and the
// return value is the number written, not the number of teams.
uint32_t NetGameRulesManager::GetTeamStandings(TeamStanding* standings, uint32_t capacity) {
  if (!pointTracking_) return 0;
  uint32_t count = 0;
  for (const GameRulePointTracker::TeamScore& team : pointTracker_.TeamStandings()) {
    if (count >= capacity) break;
    standings[count++] = {team.alliance, team.hudWord, static_cast<uint32_t>(team.points),
                          static_cast<uint32_t>(team.target), team.ratio};
  }
  return count;
}

// Follows the same contract as GetTeamStandings: at most capacity entries are written and the
// number written is returned.
uint32_t NetGameRulesManager::GetPlayerScores(PlayerScore* scores, uint32_t capacity) {
  if (!pointTracking_) return 0;
  uint32_t count = 0;
  for (const GameRulePointTracker::PlayerStanding& player : pointTracker_.PlayerStandings()) {
    if (count >= capacity) break;
    scores[count++] = {player.networkId, player.alliance, static_cast<uint32_t>(player.points)};
  }
  return count;
}

uint32_t NetGameRulesManager::GetCurrentRound() {
  NetGameRules* rules = Rules();
  return rules != nullptr ? rules->GetCurrentRound() : 0;
}

// When players are scored, the winning handle decides and the match argument has no effect.
// Otherwise the winners' list decides, with the match's result or the last round's as asked.
uint32_t NetGameRulesManager::GetRoundResult(const NetPlayerInfo& player, bool match) {
  if (!pointTracking_) return RoundResult::kNotScored;
  NetGameRules* rules = Rules();
  if (rules == nullptr) return RoundResult::kNotScored;
  if (pointTracker_.GetScoringMode() == RulesSubRecord::kScorePlayers) {
    Corvane::DOHandle winner;
    // Without a winning player, those level with the leader have drawn and the rest have lost.
    if (!rules->GetRoundWinningHandle(winner))
      return pointTracker_.IsPlayerLevelWithLeader(player.GetHandle()) ? RoundResult::kDrawn : RoundResult::kLost;
    return winner == player.GetHandle() ? RoundResult::kWon : RoundResult::kLost;
  }
  int32_t winner = -1;
  const bool known = match ? rules->GetMatchWinner(winner) : rules->GetLastRoundWinner(winner);
  // An unknown winner and a recorded -1 both read as a draw.
  if (!known || winner < 0) return RoundResult::kDrawn;
  // The list holds team indices, so the player's alliance has to be converted before comparing.
  return RulesTeamOf(player.GetAlliance()) == winner ? RoundResult::kWon : RoundResult::kLost;
}

}  // namespace zyn
