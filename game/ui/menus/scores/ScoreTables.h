#pragma once
// The scoreboard of a multiplayer match: one row per shown participant and one result per team
// of the session, the local team first, read through the match services. Rows are ordered as
// the game mode ranks its players and each row's position is its rank, from 1; rows equal
// under the mode's keys share the rank of the first of them (1, 1, 3). The panel values of a
// row, a row's update and the team table are built here for the score screens to send. Mutes
// are the player profiles' (the session's muted-voice list).
//
//   zyn::ScoreTables tables;
//   tables.Build(zyn::GetUiMatchServices(), zyn::GetUiPlayerProfiles(), zyn::ScoreTables::IncludeShownPlayer,
//   gameMode); tables.Sort(gameMode); tables.NameTeams("Your team", "Opponents");

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/multiplayer/UiPlayerProfiles.h"
#include "platform/flash/KitValue.h"

namespace zyn {

/// One participant's line, sent to the panel as 19 values.
struct ScoreRow {
  static constexpr uint32_t kPanelValues = 19;

  uint8_t slot = 0;
  uint64_t userId = 0;
  int32_t team = 0;
  int32_t position = 1;
  std::string name;
  int32_t level = 0;
  int32_t prestige = 0;
  int32_t secondaryScore = 0;
  int32_t kills = 0;
  int32_t modeTally = 0;
  int32_t spare = 0;
  int32_t downedEnemies = 0;
  int32_t deaths = 0;
  int32_t salvage = 0;
  int32_t experienceGained = 0;
  int32_t score = 0;
  bool isLocal = false;
  bool isReady = false;
  bool wonRound = false;
  bool isMuted = false;
  uint8_t isWinner = 0;
  int32_t characterImageId = 0;
  int32_t roundOutcome = 0;  ///< kept for the local outcome; not a panel value
};

/// One team's line: the game rules' record with the sums of its rows and its round tables.
struct TeamResult {
  MatchTeamRecord record;
  std::string name;
  bool isLastRoundTeam = false;
  bool isOpenRoundTeam = false;
  int32_t killsTotal = 0;
  int32_t spareTotal = 0;
  int32_t deathsTotal = 0;
  int32_t salvageTotal = 0;
  int32_t experienceTotal = 0;
  std::vector<float> roundScores;
  std::vector<uint8_t> roundWins;
};

class ScoreTables {
 public:
  /// Session states of a participant the status screens show: playing, and the two end states.
  static constexpr int32_t kPlayingState = 9;
  static constexpr int32_t kRoundEndState = 12;
  static constexpr int32_t kMatchEndState = 13;
  /// Player-info flags the rows read.
  static constexpr uint32_t kReadyFlag = 1;
  static constexpr uint32_t kLeftOutFlag = 6;
  static constexpr uint32_t kWinnerFlag = 18;
  /// The outcome of a won round.
  static constexpr int32_t kOutcomeWin = 1;
  /// Game modes with their own columns: mode 2 shows the mode tally for kills, mode 6 shows the
  /// downed enemies of team 5's rows, mode 11 is free-for-all (its winner first, then by kills).
  static constexpr int32_t kTallyMode = 2;
  static constexpr int32_t kDownedEnemiesMode = 6;
  static constexpr int32_t kDownedEnemiesTeam = 5;
  static constexpr int32_t kFreeForAllMode = 11;
  /// The most rounds and round-winner entries read.
  static constexpr uint32_t kMaxRounds = 64;

  /// Decides whether a participant gets a row.
  using IncludeFunction = std::function<bool(const ScoreParticipant& participant)>;
  /// The status screens' rule: not left out of score lists, and playing or at a round's or
  /// the match's end.
  static bool IncludeShownPlayer(const ScoreParticipant& participant);
  /// A row of a participant; `muteReadable` says whether the session's mutes are read.
  static ScoreRow MakeRow(const ScoreParticipant& participant, UiPlayerProfiles& profiles, bool muteReadable);

  /// Empties both lists and reads them again: the session's teams (the local team first), then
  /// a row of every included participant, added to its team's sums.
  void Build(UiMatchServices& match, UiPlayerProfiles& profiles, const IncludeFunction& include, int32_t gameMode);
  /// Orders the rows by the mode's keys and gives each its rank.
  void Sort(int32_t gameMode);
  /// Names each team: `ownName` for the local team, `otherName` for the rest.
  void NameTeams(const char* ownName, const char* otherName);
  /// Appends a row and returns it.
  ScoreRow& AddRow(const ScoreRow& row);
  /// Drops the row of a slot; false when none has it.
  bool RemoveRow(uint8_t slot);
  /// The row of a slot; null when none.
  const ScoreRow* FindRow(uint8_t slot) const;

  /// True when a goes before b in the mode's order.
  static bool RanksBefore(int32_t gameMode, const ScoreRow& a, const ScoreRow& b);
  /// The mode column: downed enemies for team 5 in mode 6, the tally in mode 2, else kills.
  static int32_t ModeColumn(int32_t gameMode, const ScoreRow& row);
  /// The 19 panel values of a row, appended.
  static void AppendRowValues(const ScoreRow& row, int32_t gameMode, std::vector<flashkit::Value>* out);
  /// The values of a row's update: slot, position and the changing numbers.
  static void AppendRowUpdate(const ScoreRow& row, int32_t gameMode, std::vector<flashkit::Value>* out);
  /// The team table: count, rounds played, then per team its record, sums, texts and rounds.
  void AppendTeamInfo(int32_t gameMode, uint32_t roundsPlayed, std::vector<flashkit::Value>* out) const;
  /// Every row's values after the row count and 19.
  void AppendPlayerTable(int32_t gameMode, std::vector<flashkit::Value>* out) const;
  /// The slot and position of each row in order.
  void AppendPositions(std::vector<flashkit::Value>* out) const;

  const std::vector<ScoreRow>& Rows() const { return rows_; }
  const std::vector<TeamResult>& Teams() const { return teams_; }
  /// The local row's outcome (0 without a local row) and team (kNoTeam without one).
  int32_t LocalOutcome() const { return localOutcome_; }
  int32_t LocalTeam() const { return localTeam_; }

 private:
  TeamResult* FindTeam(int32_t teamId);

  std::vector<ScoreRow> rows_;
  std::vector<TeamResult> teams_;
  int32_t localOutcome_ = 0;
  int32_t localTeam_ = UiMatchServices::kNoTeam;
};

}  // namespace zyn
