#pragma once
// The game-rules manager and the multiplayer adaptation manager. Multiplayer is not built
// yet: the least managers in force until it is keep nothing and adapt nothing (the least
// adaptation manager keeps the level's table and reads its entries, nothing more); outside a
// match they answer that there is none (no teams, no scores, no round times, no rules
// instances, markers or rule types).
//
//   zyn::GameRulesManager::GetInstance().InitFromRules(rules);
//   per frame: zyn::GameRulesManager::GetInstance().Update();
//   TeamStanding teams[kMostTeams]; uint32_t n = rules.GetTeamStandings(teams, kMostTeams);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/net/rules/AdaptationTable.h"

namespace zyn {

class Instance;
class NetPlayerInfo;

/// One team's standing in the match: its progress (the sum of its players' progress counts,
/// its score) against the target of its rule definition.
struct TeamStanding {
  uint32_t teamId;
  uint32_t word;
  uint32_t progress;
  uint32_t target;
  float ratio;  ///< progress / target, 0 when the target is not positive
};

/// One player's score: the player's network id and score.
struct PlayerScore {
  uint32_t playerId;
  uint32_t word;
  uint32_t score;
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

class GameRulesManager {
 public:
  /// The most teams and players a standings or score list holds.
  static constexpr uint32_t kMostTeams = 13;
  static constexpr uint32_t kMostPlayers = 16;

  virtual ~GameRulesManager() = default;
  /// The manager in force (GameRulesManagerSlot().Get()).
  static GameRulesManager& GetInstance();

  /// The rules resource holder's release (the game mode's map resource).
  virtual void ReleaseResourceHolder() = 0;
  /// Shuts the rules of the game mode down.
  virtual void Shutdown() = 0;
  /// The per-frame update.
  virtual void Update() = 0;
  /// Refreshes the manager before a round's rules are set up.
  virtual void Refresh() = 0;
  /// Initialises the rules from a game mode's rules record.
  virtual void InitFromRules(const void* rules) = 0;
  /// The resource holder: takes the selected map's resource id.
  virtual void HoldMapResource(uint16_t objectId) = 0;
  /// The resource holder: applies a resident rules resource.
  virtual void ApplyRulesResource(uint16_t objectId) = 0;

  // What the player query nodes ask.
  /// True when team tests apply: offline always, in a session when the rules set their
  /// team flag.
  virtual bool IsOfflineOrModeFlagSet() const = 0;
  // The match of an online session, as level graphs follow and steer it.
  /// True while the rules of a multiplayer match are in force (the manager exists).
  virtual bool HasMatch() const = 0;
  /// True when the session has its replicated rules object (round times, overrides).
  virtual bool HasRulesObject() const = 0;
  /// Suppresses the manager's own default match timer: the graph sets it.
  virtual void SuppressDefaultMatchTimer() = 0;
  /// The team its own timed end passes to EndMatch.
  virtual void SetDefaultTeam(uint32_t team) = 0;
  /// Ends the match with the winning team (0: the rules choose).
  virtual void EndMatch(uint32_t team) = 0;
  /// Sets the rules' phase (host only; elsewhere nothing).
  virtual void SetPhase(uint32_t phase) = 0;
  /// The rules timer ends this long after the session time (host only).
  virtual void SetTimerDeadline(uint64_t milliseconds) = 0;
  /// The round ends this long after the session time (host only).
  virtual void SetRoundEndTime(uint32_t milliseconds, uint32_t highWord) = 0;
  /// Fills up to `capacity` standings, one per team, sorted; returns the count written.
  virtual uint32_t GetTeamStandings(TeamStanding* standings, uint32_t capacity) = 0;
  /// Fills up to `capacity` player scores, best first; returns the count written.
  virtual uint32_t GetPlayerScores(PlayerScore* scores, uint32_t capacity) = 0;
  virtual uint32_t GetRoundElapsedSeconds() = 0;
  virtual uint32_t GetRoundRemainingSeconds() = 0;
  /// Seconds left in the running round, for the end-of-round screens (infinity without a
  /// timed round).
  virtual float GetRoundSecondsLeft() = 0;
  /// True when the current rules' mutator list holds the key.
  virtual bool HasMutator(uint32_t key) = 0;
  /// The round's start and end session times (kInvalidSessionTime: not set).
  virtual uint64_t GetRoundStartTime() = 0;
  virtual uint64_t GetRoundEndTime() = 0;
  /// An overridable rule value; 0 for an index out of range.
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
