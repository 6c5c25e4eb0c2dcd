#pragma once
// What the menu manager asks of a network match: whether one is played and its session runs,
// its game mode and the local player's team, whose players the network controls, the
// duplicated-object handle and the details of a player's network player, whether the rules
// make every alliance a rival, the game rules' word that the main HUD shows, the session's
// events and its clock, the team of a participant, and what the markers' rules read of the
// match's players (designated, carrying, referenced, queen, player-info flags, state bools), the
// countdowns of the player infos and the collectible a network reference names. The game shell installs the real answers over the
// network layer; the least one answers as an offline single-player game.
//
//   const int32_t weaponSelect = GetUiMatchServices().IsNetworkGame() ? 49 : 35;

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// What a score screen reads of one participant's replicated player info. Counters are the
/// player info's (the 16-bit ones widened); the level is the one of her current experience and
/// the character image is the local player's roster image (0 for anyone else or no match).
struct ScoreParticipant {
  uint8_t slot = 0;
  uint64_t userId = 0;
  int32_t team = 0;
  const char* name = nullptr;
  int32_t level = 0;
  int32_t prestige = 0;
  int32_t secondaryScore = 0;
  int32_t kills = 0;
  int32_t modeTally = 0;
  int32_t downedEnemies = 0;
  int32_t deaths = 0;
  int32_t salvage = 0;
  int32_t experience = 0;
  int32_t experienceAtStart = 0;
  int32_t score = 0;
  int32_t sessionState = 0;
  uint32_t flags = 0;  ///< the player info's flag word (bit n: flag n)
  bool ownedHere = false;
  int32_t roundOutcome = 0;  ///< 1 win, 2 defeat, 3 draw, 0 unknown
  int32_t characterImageId = 0;
};

/// The game rules' record of one team.
struct MatchTeamRecord {
  int32_t teamId = 0;
  int32_t teamIndex = 0;
  int32_t teamScore = 0;
  int32_t teamTarget = 0;
  float scoreRatio = 0.0f;
  int32_t secondSum = 0;
  const char* objectiveText = nullptr;
  const char* objectiveIcon = nullptr;
  const char* sideTextA = nullptr;
  const char* sideTextB = nullptr;
};

/// What the results screens read of the round that ended: the session's and root object's
/// states, the round's end on the session clock, the game rules (running, kind, match over,
/// rounds to win, mode text) and their team vote, and the texts of the mode and level.
struct MatchRoundState {
  static constexpr int32_t kRoundEndState = 12;
  static constexpr int32_t kMatchEndState = 13;
  static constexpr int32_t kForfeitRootState = 5;
  static constexpr int32_t kTeamRules = 0;
  static constexpr int32_t kIndividualRules = 1;

  int32_t sessionState = 0;
  int32_t rootState = 0;
  bool roundEndSet = false;
  uint64_t roundEndMs = 0;
  bool rulesRunning = false;  ///< the game rules' state flag bit 0
  int32_t rulesKind = kTeamRules;
  bool matchOver = false;
  uint32_t roundsToWin = 0;
  const char* modeText = nullptr;
  const char* gameModeName = nullptr;  ///< localised
  const char* levelName = nullptr;
  bool votePending = false;  ///< the rules have a team vote that is not open yet
  bool voteOpen = false;
  int32_t voteTeamIndex = -1;
  int32_t localTeamIndex = -1;
};

/// The game-flow entry's times of the mode, in seconds left on the round's countdown.
struct MatchFlowTimes {
  static constexpr uint16_t kNoNextState = 0xFFFF;
  bool present = false;
  float endTime = 0.0f;
  float highlightLength = 0.0f;
  float voteTime = 0.0f;
  float voteCountdown = 0.0f;
  float voteLength = 0.0f;
  uint16_t nextState = kNoNextState;
};

/// The local player's match: her progression now and at the match's start, and her outcome
/// of the match (1 win, 2 defeat, 3 draw).
struct LocalMatchPerformance {
  int32_t experience = 0;
  int32_t level = 0;
  int32_t levelAtStart = 0;
  int32_t prestige = 0;
  int32_t salvage = 0;
  int32_t salvageAtStart = 0;
  int32_t matchOutcome = 0;
};

/// One accolade of the local player's round: its kind (1 and 2 unlock something), how often
/// it was earned, its points each time and its name.
struct MatchAccolade {
  static constexpr int32_t kUnlockKindA = 1;
  static constexpr int32_t kUnlockKindB = 2;
  int32_t kind = 0;
  int32_t count = 0;
  int32_t points = 0;
  const char* name = nullptr;
};

class Instance;
class Player;
class PlayerInfo;

class UiMatchServices {
 public:
  /// The handle of no network player.
  static constexpr uint32_t kNoNetPlayer = 0;

  virtual ~UiMatchServices() = default;
  /// True while a network game is played (and not being left).
  virtual bool IsNetworkGame() = 0;
  /// True when the network, not this machine, controls the player.
  virtual bool IsNetworkControlled(const Player& player) = 0;
  /// The whole duplicated-object handle of the player's network player; kNoNetPlayer for none.
  virtual uint32_t NetPlayerHandle(const Player& player) = 0;
  /// Tells the game rules that the main HUD shows.
  virtual void OnMainHudShown() = 0;
  /// True once the network session runs (the match is under way, no longer loading).
  virtual bool IsSessionRunning() = 0;
  /// The session's game mode; kNoGameMode offline.
  virtual int32_t GameMode() = 0;
  /// The local player's team; kNoTeam when she has none.
  virtual int32_t LocalTeam() = 0;
  /// What the HUD shows of a player: her name, her level from her experience, the second
  /// number of her player info and her character's portrait image.
  struct PlayerDetails {
    const char* name = nullptr;
    int32_t level = 0;
    int32_t infoNumber = 0;
    const char* portrait = nullptr;
  };
  /// Fills the player's details; false when she has no player record.
  virtual bool DescribePlayer(const Player& player, PlayerDetails* out) = 0;
  /// True in a network session whose game rules leave the alliance mode flag clear: then
  /// nobody is a friend and everybody a foe.
  virtual bool AreAlliancesRivals() = 0;
  /// The players of the match (local and remote), by index below PlayerCount.
  virtual uint32_t PlayerCount() = 0;
  virtual Player* PlayerAt(uint32_t index) = 0;
  /// A listener of the session's events: (event, data).
  using SessionListener = CallbackBase2P<void, uint32_t, void*>;
  /// Registers a listener of the session events in the mask (kEverySessionEvent: all);
  /// RemoveSessionListener drops it.
  virtual void AddSessionListener(uint32_t events, SessionListener* listener) = 0;
  virtual void RemoveSessionListener(SessionListener* listener) = 0;
  /// The session clock in milliseconds (0 offline).
  virtual uint64_t SessionClockMs() = 0;
  /// The team of a participant's network player info; kNoTeam when it has none.
  virtual int32_t TeamOf(const PlayerInfo& info) = 0;
  /// The player her network player's player info designates; null without one, or while her
  /// network player's blocking byte is set.
  virtual Player* DesignatedPlayer(const Player& player) = 0;
  /// True when the player carries an item with an objective component.
  virtual bool IsCarryingObjectiveItem(const Player& player) = 0;
  /// The player the network game rules reference (the queen), or null.
  virtual Player* ReferencedPlayer() = 0;
  /// The first player whose player info has the queen flag, or null.
  virtual Player* QueenPlayer() = 0;
  /// A bit (0-31) of the flag word of the player's network player info; false without one.
  virtual bool HasPlayerInfoFlag(const Player& player, uint32_t bit) = 0;
  /// The three state-control properties the HUD reads of a game player.
  enum StateBool : uint32_t { kStateBoolA, kStateBoolC, kStateBoolD };
  virtual bool ReadStateControlBool(const Player& player, StateBool which) = 0;
  /// True while the network game state's round value is not 0 (a round runs).
  virtual bool IsRoundRunning() = 0;
  /// What the countdowns read of a participant's network player info: its countdown's end
  /// (session-clock milliseconds), whether this station owns it, the game player of its network
  /// player (null for none) and a bit (0-31) of its flag word.
  virtual uint64_t CountdownEndMs(const PlayerInfo& info) = 0;
  virtual bool IsOwnedByLocalStation(const PlayerInfo& info) = 0;
  virtual Player* PlayerOfInfo(const PlayerInfo& info) = 0;
  virtual bool HasInfoFlag(const PlayerInfo& info, uint32_t bit) = 0;
  /// The game rules' duration in seconds.
  virtual uint32_t RuleDurationSeconds() = 0;
  /// The collectible id of the replicated instance a network reference names; false when the
  /// reference is not a valid instance reference or its instance carries no collectible.
  virtual bool NetInstanceCollectible(uint32_t reference, uint32_t* collectibleId) = 0;
  /// What the HUD's boost bar reads of a player: the remaining boost as a fraction (1 while
  /// her boost flag is set); negative when she has nothing that keeps one.
  virtual float RemainingBoost(const Player& player) = 0;
  /// What the markers' frame reads of a tracked player: her seize progress (0-1, 0 when none
  /// runs), whether she carries an object, whether she is trapped.
  virtual float SeizeProgress(const Player& player) = 0;
  virtual bool IsCarryingObject(const Player& player) = 0;
  virtual bool IsTrapped(const Player& player) = 0;
  /// The remaining amount of an object's consumable (0 without one).
  virtual float ConsumableRemaining(const Instance& object) = 0;
  /// The session state a participant's network player info reports.
  virtual int32_t SessionStateOf(const PlayerInfo& info) = 0;
  /// The score a participant's network player info holds.
  virtual int32_t ScoreOf(const PlayerInfo& info) = 0;
  // The scoreboards.
  /// The session's participants (every player info), by index below ScoreParticipantCount, and
  /// the participant of a player info a session event names (false for none).
  virtual uint32_t ScoreParticipantCount() = 0;
  virtual bool ScoreParticipantAt(uint32_t index, ScoreParticipant* out) = 0;
  virtual bool ScoreParticipantOf(const PlayerInfo& info, ScoreParticipant* out) = 0;
  /// The session's team count, the game rules' team id of a team index and its record.
  virtual uint32_t SessionTeamCount() = 0;
  virtual int32_t TeamIdOfIndex(uint32_t teamIndex) = 0;
  virtual bool TeamRecordOf(int32_t teamId, MatchTeamRecord* out) = 0;
  /// Copies at most `capacity` rounds of a team's round scores and win flags; the count.
  virtual uint32_t TeamRoundTable(uint32_t teamIndex, float* scores, uint8_t* wins, uint32_t capacity) = 0;
  virtual uint32_t RoundsPlayed() = 0;
  /// Copies at most `capacity` entries of the round-winner list (team indices); the count, and
  /// whether the list's last entry is still open.
  virtual uint32_t RoundWinnerList(int32_t* out, uint32_t capacity, bool* open) = 0;
  /// True while a local user index is set (mutes are only read then).
  virtual bool HasLocalUserIndex() = 0;
  /// The voice state the session reports for a user, and whether the network is online.
  virtual int32_t VoiceStateOf(uint64_t userId) = 0;
  virtual bool IsNetworkOnline() = 0;
  // The round's end.
  virtual MatchRoundState RoundState() = 0;
  virtual MatchFlowTimes FlowTimes() = 0;
  /// The local player's performance; false without her player info.
  virtual bool LocalPerformance(LocalMatchPerformance* out) = 0;
  /// The local player's accolades of the round.
  virtual uint32_t LocalAccoladeCount() = 0;
  virtual bool LocalAccoladeAt(uint32_t index, MatchAccolade* out) = 0;
  /// Asks the root object to advance from the current session state.
  virtual void AdvanceSessionState() = 0;
  /// Sends the local player's team vote (0 or 1) through her player info.
  virtual void SendVoteChoice(int32_t choice) = 0;
  static constexpr uint32_t kEverySessionEvent = 0x2000000;
  /// Game modes whose rules the HUD follows.
  static constexpr int32_t kFreeForAllMode = 11, kQueenMode = 12;
  /// The player-info flag of the queen.
  static constexpr uint32_t kQueenInfoFlag = 8;
  /// The player-info flag of a participant the score list does not show.
  static constexpr uint32_t kNotInScoreListFlag = 6;
  static constexpr int32_t kNoGameMode = -1;
  static constexpr int32_t kNoTeam = -1;
};

class LeastUiMatchServices : public UiMatchServices {
 public:
  bool IsNetworkGame() override { return false; }
  bool IsNetworkControlled(const Player&) override { return false; }
  uint32_t NetPlayerHandle(const Player&) override { return kNoNetPlayer; }
  void OnMainHudShown() override {}
  bool IsSessionRunning() override { return false; }
  int32_t GameMode() override { return kNoGameMode; }
  int32_t LocalTeam() override { return kNoTeam; }
  bool DescribePlayer(const Player&, PlayerDetails*) override { return false; }
  bool AreAlliancesRivals() override { return false; }
  uint32_t PlayerCount() override { return 0; }
  Player* PlayerAt(uint32_t) override { return nullptr; }
  void AddSessionListener(uint32_t, SessionListener*) override {}
  void RemoveSessionListener(SessionListener*) override {}
  uint64_t SessionClockMs() override { return 0; }
  int32_t TeamOf(const PlayerInfo&) override { return kNoTeam; }
  Player* DesignatedPlayer(const Player&) override { return nullptr; }
  bool IsCarryingObjectiveItem(const Player&) override { return false; }
  Player* ReferencedPlayer() override { return nullptr; }
  Player* QueenPlayer() override { return nullptr; }
  bool HasPlayerInfoFlag(const Player&, uint32_t) override { return false; }
  bool ReadStateControlBool(const Player&, StateBool) override { return false; }
  bool IsRoundRunning() override { return false; }
  uint64_t CountdownEndMs(const PlayerInfo&) override { return 0; }
  bool IsOwnedByLocalStation(const PlayerInfo&) override { return false; }
  Player* PlayerOfInfo(const PlayerInfo&) override { return nullptr; }
  bool HasInfoFlag(const PlayerInfo&, uint32_t) override { return false; }
  uint32_t RuleDurationSeconds() override { return 0; }
  bool NetInstanceCollectible(uint32_t, uint32_t*) override { return false; }
  float RemainingBoost(const Player&) override { return -1.0f; }
  int32_t ScoreOf(const PlayerInfo&) override { return 0; }
  int32_t SessionStateOf(const PlayerInfo&) override { return 0; }
  float SeizeProgress(const Player&) override { return 0.0f; }
  bool IsCarryingObject(const Player&) override { return false; }
  bool IsTrapped(const Player&) override { return false; }
  float ConsumableRemaining(const Instance&) override { return 0.0f; }
  uint32_t ScoreParticipantCount() override { return 0; }
  bool ScoreParticipantAt(uint32_t, ScoreParticipant*) override { return false; }
  bool ScoreParticipantOf(const PlayerInfo&, ScoreParticipant*) override { return false; }
  uint32_t SessionTeamCount() override { return 0; }
  int32_t TeamIdOfIndex(uint32_t) override { return kNoTeam; }
  bool TeamRecordOf(int32_t, MatchTeamRecord*) override { return false; }
  uint32_t TeamRoundTable(uint32_t, float*, uint8_t*, uint32_t) override { return 0; }
  uint32_t RoundsPlayed() override { return 0; }
  uint32_t RoundWinnerList(int32_t*, uint32_t, bool* open) override {
    *open = false;
    return 0;
  }
  bool HasLocalUserIndex() override { return false; }
  int32_t VoiceStateOf(uint64_t) override { return 0; }
  bool IsNetworkOnline() override { return false; }
  MatchRoundState RoundState() override { return {}; }
  MatchFlowTimes FlowTimes() override { return {}; }
  bool LocalPerformance(LocalMatchPerformance*) override { return false; }
  uint32_t LocalAccoladeCount() override { return 0; }
  bool LocalAccoladeAt(uint32_t, MatchAccolade*) override { return false; }
  void AdvanceSessionState() override {}
  void SendVoteChoice(int32_t) override {}
};

ServiceSlot<UiMatchServices>& UiMatchServicesSlot();
/// UiMatchServicesSlot().Get().
UiMatchServices& GetUiMatchServices();

}  // namespace zyn
