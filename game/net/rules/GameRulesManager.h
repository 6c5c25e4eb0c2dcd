#pragma once
// The game-rules manager and the multiplayer adaptation manager. The game-rules manager runs
// the rules of a multiplayer match: the rules object in force, the round cycle (lock,
// synchronise, countdown, play, end, next round or rules), the match's result, the fan-out of
// the players' events to the rules in force, and the rule queries, which answer the offline
// case first because single-player runs the same code. One manager lives for the whole run,
// made by Create at start-up. The least adaptation manager keeps the level's table and reads
// its entries, nothing more.
//
//   zyn::GameRulesManager::Create();                        // start-up, once
//   zyn::GameRulesManager& rules = zyn::GameRulesManager::GetInstance();
//   rules.Reset(); rules.ApplyRulesIfChanged();             // the game flow's rules set-up
//   per frame: rules.Update();
//   rules.OnPlayerKilledPlayer(killer, victim);             // the player's reports

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/net/rules/AdaptationTable.h"
#include "net/kit/objects/DOHandle.h"

namespace zyn {

class Instance;
class NetPlayerInfo;
class Player;
struct ObjectData;
struct StatsBatchNotice;

/// One team's standing in the match: its progress (the sum of its players' points) against
/// the target of its rule definition.
struct TeamStanding {
  uint32_t teamId = 0;  ///< the alliance number
  uint32_t word = 0;    ///< the team entry's HUD word
  uint32_t progress = 0;
  uint32_t target = 0;
  float ratio = 0.0f;  ///< progress / target, 0 when the target is not positive
};

/// One player's score: the player's network id and points.
struct PlayerScore {
  uint32_t playerId = 0;
  uint32_t word = 0;
  uint32_t score = 0;
};

/// What one commit of a player's statistics brought, as the rules are told: whether score from
/// experience was added, the team and individual score, the experience, the highlight's text id
/// and the kind of entry the commit made (0 highlight or none, 1 secondary event, 2 primary).
struct PlayerStatsChange {
  bool scoreFromXp = false;
  int32_t teamScore = 0;
  int32_t individualScore = 0;
  int32_t xp = 0;
  int32_t textId = 0;
  uint32_t entryKind = 0;
};

/// A session time that is not set.
inline constexpr uint64_t kInvalidSessionTime = UINT64_MAX;

/// Round states, the values of the replicated next state.
struct MatchRound {
  static constexpr uint32_t kIdle = 0;
  static constexpr uint32_t kPreRound = 1;
  static constexpr uint32_t kSynchronised = 2;
  static constexpr uint32_t kRunning = 3;
  static constexpr uint32_t kTeamRestart = 4;
  static constexpr uint32_t kEnded = 5;
  static constexpr uint32_t kNext = 6;
};

/// Why a round ended.
struct RoundEndReason {
  static constexpr uint8_t kScoreLimit = 1;
  static constexpr uint8_t kCoopTeamDeaths = 2;
  static constexpr uint8_t kTimeUp = 3;
  static constexpr uint8_t kLevelLogic = 4;
  static constexpr uint8_t kForfeit = 5;
  static constexpr uint8_t kNotEnoughPlayers = 6;
};

/// A player's result of a round or match.
struct RoundResult {
  static constexpr uint32_t kNotScored = 0;
  static constexpr uint32_t kWon = 1;
  static constexpr uint32_t kLost = 2;
  static constexpr uint32_t kDrawn = 3;
};

class GameRulesManager {
 public:
  /// The most teams and players a standings or score list holds.
  static constexpr uint32_t kMostTeams = 13;
  static constexpr uint32_t kMostPlayers = 16;
  virtual ~GameRulesManager() = default;
  /// Makes the process's manager and installs it; a second call does nothing.
  static void Create();
  /// The manager in force (GameRulesManagerSlot().Get()).
  static GameRulesManager& GetInstance();

  // The game mode's resources.
  /// The resource holder: takes the selected map's resource id.
  virtual void HoldMapResource(uint16_t objectId) = 0;
  /// The resource holder's release (the game mode's map resource).
  virtual void ReleaseResourceHolder() = 0;

  // Rules set-up, by the game flow.
  /// No rules in force, the default match length and pause; the rules must be applied again.
  virtual void Reset() = 0;
  /// Host or client: applies the rules object of the rules index when it changed (a client
  /// follows the replicated index) and it is resident.
  virtual void ApplyRulesIfChanged() = 0;
  /// Applies the rules object of the rules index, changed or not.
  virtual void ApplyCurrentRules() = 0;
  /// Puts the rules of a rules object's data in force (null: none).
  virtual void SetRules(const ObjectData* object) = 0;
  /// A client entering the session's game state takes the replicated round state.
  virtual void SyncRoundState() = 0;
  /// The per-frame update: the round cycle and the running round's rules.
  virtual void Update() = 0;
  /// The replicated rules object binds itself (0: it is gone; the round starts over).
  virtual void BindRulesObject(Corvane::DOHandle handle) = 0;

  // Round control: the host's requests; every other station ignores them.
  virtual void RequestState(uint32_t state) = 0;
  /// The round timer ends this long from now; players starting their intros are told.
  virtual void ArmRoundTimer(uint64_t milliseconds) = 0;
  /// Timed play ends this long after the session time.
  virtual void SetTimedGameplayEnd(uint64_t milliseconds) = 0;
  /// The level logic counts down itself: the automatic countdown is skipped.
  virtual void SetCountdownByLevelLogic() = 0;
  /// The alliance a level-logic end without one of its own gives the round.
  virtual void SetDefaultTeam(uint32_t alliance) = 0;
  /// Ends the round for an alliance (0: the point tracker's leader).
  virtual void EndRoundForTeam(uint8_t reason, uint32_t alliance) = 0;
  /// Ends the round for a player's information (0: the point tracker's leader).
  virtual void EndRoundForPlayer(uint8_t reason, Corvane::DOHandle player) = 0;
  /// EndRoundForTeam for the level logic (reason 4).
  virtual void EndRoundByLevelLogic(uint32_t alliance) = 0;
  virtual uint32_t GetRoundState() const = 0;
  /// The rounds played; 0 without the replicated rules.
  virtual uint32_t GetCurrentRound() = 0;
  /// The player's result of the last round (or of the match), a RoundResult.
  virtual uint32_t GetRoundResult(const NetPlayerInfo& player, bool match) = 0;

  // The players' events, fanned out to the rules in force during a running round.
  virtual void OnPlayerKilledPlayer(Player* killer, Player* victim) = 0;
  virtual void OnFlagCaptured(Player& player) = 0;
  virtual void OnPlayerIncapacitated(Player& player) = 0;
  virtual void OnPlayerDied(Player& player) = 0;
  virtual void OnPlayerIncapacitatedExpired(Player& player) = 0;
  virtual void OnPlayerRevived(Player& reviver, Player& revived) = 0;
  /// Also accepted during a team restart.
  virtual void OnPlayerRespawned(Player& player) = 0;
  virtual void OnPlayerStatsChanged(NetPlayerInfo& player, const StatsBatchNotice& batch) = 0;
  virtual void OnPlayerCollects(Player& player, uint32_t itemId) = 0;
  /// The replicated timed-play times changed.
  virtual void OnTimesChanged() = 0;
  /// The rules show their state on the HUD while the round runs (always with `force`).
  virtual void RefreshHud(bool force) = 0;

  // Queries.
  /// Team play: offline always; online the rules' option A (players of other teams are never
  /// friends).
  virtual bool IsOfflineOrModeFlagSet() const = 0;
  virtual bool IsOptionBSet() const = 0;
  /// The aim camera may step towards the sensed aim target.
  virtual bool IsOptionCSet() const = 0;
  virtual bool IsInstantDeathAllowed() const = 0;
  virtual bool IsOptionFSet() const = 0;
  virtual int32_t GetOptionH() const = 0;
  /// Health given after a revive.
  virtual int32_t GetOptionE() const = 0;
  virtual float GetOptionRatio() const = 0;
  /// Whether the instance matches one of the rules' object references.
  virtual bool IsListedObject(Instance& instance) const = 0;
  /// Whether the id is among the current rules' mutators.
  virtual bool IsMutatorActive(uint32_t id) const = 0;
  virtual uint32_t GetRoundCount() const = 0;
  /// True while a multiplayer match runs: online as host or client.
  virtual bool HasMatch() const = 0;
  /// True when the session has its replicated rules object.
  virtual bool HasRulesObject() const = 0;
  /// Fills up to `capacity` standings, one per team, best ratio first; returns the count.
  virtual uint32_t GetTeamStandings(TeamStanding* standings, uint32_t capacity) = 0;
  /// Fills up to `capacity` player scores, best ratio first; returns the count.
  virtual uint32_t GetPlayerScores(PlayerScore* scores, uint32_t capacity) = 0;
  /// Seconds since the round started (of the last round once it ended).
  virtual uint32_t GetRoundSeconds() = 0;
  /// Seconds of timed play left in the running round (0 outside it); infinity without a
  /// timed end.
  virtual float GetSecondsLeft() = 0;
  /// The round's start and end session times (kInvalidSessionTime: not set).
  virtual uint64_t GetRoundStartTime() = 0;
  virtual uint64_t GetRoundEndTime() = 0;
  /// An overridable match option's value; 0 for an index out of range.
  virtual int32_t GetOverrideValue(uint32_t index) = 0;
  /// The rules' instance of a 64-bit rules key in a stream unit: the manager's table of
  /// registered rules instances first, then the unit's placements of that key. Null when
  /// none, and always when `failEvery` is set.
  virtual Instance* FindRulesInstance(int32_t unitId, uint64_t key, bool failEvery) = 0;
  /// The id of the rules' marker of a key in a stream unit, searched as FindRulesInstance;
  /// 0 for none.
  virtual uint32_t FindRulesMarker(int32_t unitId, uint64_t key, bool failEvery) = 0;
  /// The 16-bit rule types of the current game mode's rules: their count, with `types` set to
  /// the first (null when there are none).
  virtual uint32_t GetCurrentRuleTypes(const uint16_t** types) = 0;
  /// The rules' limit on a player's revivals of herself; kNoSelfReviveLimit without one.
  virtual int32_t GetSelfReviveLimit() = 0;
  /// Entry `index` of the progression table held by the session's rules object; 0 for an
  /// index past the table.
  virtual uint32_t GetProgressionRank(int32_t index) = 0;
  /// Stores a progression table entry; an index past the table changes nothing.
  virtual void SetProgressionRank(int32_t index, uint32_t value) = 0;
  /// Host: a player's statistics took a commit. Rules without a use for it do nothing.
  virtual void OnPlayerStatsChanged(NetPlayerInfo& /*player*/, const PlayerStatsChange& /*change*/) {}
};

/// What GetSelfReviveLimit answers for rules without a limit.
inline constexpr int32_t kNoSelfReviveLimit = -1;

class MultiplayerAdaptationManager {
 public:
  virtual ~MultiplayerAdaptationManager() = default;
  /// The manager in force (MultiplayerAdaptationManagerSlot().Get()).
  static MultiplayerAdaptationManager& GetInstance();
  /// The per-frame update.
  virtual void Update() = 0;
  /// Keeps the level's adaptation table (null: none), which stays in the level's data.
  virtual void SetupTable(const AdaptationTable* table) = 0;
  /// The entry at the index of the table set up: FindAdaptationEntry over it.
  virtual const uint8_t* GetAdaptation(uint8_t index) = 0;
  /// Host: the player's experience this round went from `from` (excluded) to `to`: the
  /// adaptations whose thresholds lie between fire.
  virtual void FireThresholds(NetPlayerInfo& player, int32_t from, int32_t to) = 0;
  /// Host: fires the keyed adaptation of `key` for the player.
  virtual void FireByKey(NetPlayerInfo& player, uint32_t key) = 0;
};

/// The game-rules manager in force.
ServiceSlot<GameRulesManager>& GameRulesManagerSlot();
/// The multiplayer adaptation manager in force.
ServiceSlot<MultiplayerAdaptationManager>& MultiplayerAdaptationManagerSlot();

}  // namespace zyn
