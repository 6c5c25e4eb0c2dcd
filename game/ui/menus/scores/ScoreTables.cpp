/*
 * Turns the match services' participants and teams into sorted score rows and flat value lists for
 * the panel. Build reads the teams first and then the rows, because AddRow adds each row's numbers
 * to a team already in the list. Sort must follow before positions mean anything, and NameTeams
 * relies on the local team found while rows were added. The Append functions only write to the
 * caller's list, in a fixed order of values.
 */
#include "game/ui/menus/scores/ScoreTables.h"

#include <algorithm>

#include "game/ui/menus/PanelValues.h"

namespace zyn {
namespace score_tables {

// The flag is a bit number and not a mask: flag 6 tests the value 64. The shift binds tighter than
// the &.
bool HasFlag(const ScoreParticipant& participant, uint32_t flag) { return (participant.flags >> flag & 1u) != 0; }

// The round-winner entry a team is marked by: the last one, or the one before it while the
// last is still open; none in free-for-all.
struct RoundMarks {
  // Both fields are compared with a team's index in the session, not its id; -1 matches no team.
  int32_t current = -1;
  int32_t open = -1;
};

RoundMarks ReadRoundMarks(UiMatchServices& match, int32_t gameMode) {
  int32_t winners[ScoreTables::kMaxRounds] = {};
  bool open = false;
  // The reported count is capped, so the reads below stay inside the array.
  const uint32_t count =
      std::min(match.RoundWinnerList(winners, ScoreTables::kMaxRounds, &open), ScoreTables::kMaxRounds);
  RoundMarks marks;
  // Set before the free-for-all return, so the open mark is given in that mode too.
  if (count > 0 && open) marks.open = winners[count - 1];
  if (gameMode == ScoreTables::kFreeForAllMode) return marks;
  // With winners 1, 0, 1 and the last entry open, open is 1 and current is the 0 before it; once
  // closed, current is the last 1. A single open entry leaves current at -1.
  const uint32_t back = open ? 2 : 1;
  if (count >= back) marks.current = winners[count - back];
  return marks;
}

}  // namespace score_tables

bool ScoreTables::IncludeShownPlayer(const ScoreParticipant& participant) {
  // The left-out flag wins over the session state, so a flagged participant gets no row even while
  // playing.
  if (score_tables::HasFlag(participant, kLeftOutFlag)) return false;
  const int32_t state = participant.sessionState;
  return state == kPlayingState || state == kRoundEndState || state == kMatchEndState;
}

// The position is not set here and stays at its default of 1 until Sort ranks the rows.
ScoreRow ScoreTables::MakeRow(const ScoreParticipant& participant, UiPlayerProfiles& profiles, bool muteReadable) {
  ScoreRow row;
  row.slot = participant.slot;
  row.userId = participant.userId;
  row.team = participant.team;
  // A std::string may not be built from a null pointer, so a missing name becomes empty.
  row.name = participant.name != nullptr ? participant.name : "";
  row.level = participant.level;
  row.prestige = participant.prestige;
  row.secondaryScore = participant.secondaryScore;
  row.kills = participant.kills;
  row.modeTally = participant.modeTally;
  row.downedEnemies = participant.downedEnemies;
  row.deaths = participant.deaths;
  row.salvage = participant.salvage;
  // Never below 0: 500 now against 800 at the start gives 0, not -300.
  row.experienceGained = std::max(0, participant.experience - participant.experienceAtStart);
  row.score = participant.score;
  row.isLocal = participant.ownedHere;
  row.isReady = score_tables::HasFlag(participant, kReadyFlag);
  row.wonRound = participant.roundOutcome == kOutcomeWin;
  // The order of the tests matters: mutes are looked up only when they can be read, and not for a
  // player owned here.
  row.isMuted = muteReadable && !participant.ownedHere && profiles.IsMuted(participant.userId);
  row.isWinner = score_tables::HasFlag(participant, kWinnerFlag) ? 1 : 0;
  // Other players' rows carry 0 here; only a player owned on this machine has the image id passed
  // on.
  row.characterImageId = participant.ownedHere ? participant.characterImageId : 0;
  row.roundOutcome = participant.roundOutcome;
  return row;
}

// The include function must not be empty, since calling an empty std::function throws. Everything
// from an earlier Build is dropped first, the local outcome and team included.
void ScoreTables::Build(UiMatchServices& match, UiPlayerProfiles& profiles, const IncludeFunction& include,
                        int32_t gameMode) {
  rows_.clear();
  teams_.clear();
  localOutcome_ = 0;
  localTeam_ = UiMatchServices::kNoTeam;
  const score_tables::RoundMarks marks = score_tables::ReadRoundMarks(match, gameMode);
  const int32_t ownTeam = match.LocalTeam();
  const uint32_t teamCount = match.SessionTeamCount();
  for (uint32_t index = 0; index < teamCount; ++index) {
    TeamResult team;
    const int32_t teamId = match.TeamIdOfIndex(index);
    // Without a record the team still gets its id, so FindTeam can match it and its rows are
    // summed.
    if (!match.TeamRecordOf(teamId, &team.record)) team.record.teamId = teamId;
    team.record.teamIndex = static_cast<int32_t>(index);
    // The marks hold session indexes, so they are compared here, before the own team is moved to
    // the front.
    team.isLastRoundTeam = marks.current == static_cast<int32_t>(index);
    team.isOpenRoundTeam = marks.open == static_cast<int32_t>(index);
    float scores[kMaxRounds] = {};
    uint8_t wins[kMaxRounds] = {};
    const uint32_t rounds = std::min(match.TeamRoundTable(index, scores, wins, kMaxRounds), kMaxRounds);
    team.roundScores.assign(scores, scores + rounds);
    team.roundWins.assign(wins, wins + rounds);
    // The other teams keep their session order: ids 4, 5, 6 with own team 5 end up as 5, 4, 6.
    if (teamId == ownTeam)
      teams_.insert(teams_.begin(), std::move(team));
    else
      teams_.push_back(std::move(team));
  }
  const bool muteReadable = match.HasLocalUserIndex();
  const uint32_t count = match.ScoreParticipantCount();
  for (uint32_t i = 0; i < count; ++i) {
    ScoreParticipant participant;
    // A participant that cannot be read is skipped before include sees it.
    if (!match.ScoreParticipantAt(i, &participant) || !include(participant)) continue;
    AddRow(MakeRow(participant, profiles, muteReadable));
  }
}

// The returned reference holds only until the row list changes again, as a further push may move
// the rows.
ScoreRow& ScoreTables::AddRow(const ScoreRow& row) {
  rows_.push_back(row);
  // A row whose team is not in the session's list is still kept; it just adds to no sums.
  if (TeamResult* team = FindTeam(row.team)) {
    team->killsTotal += row.kills;
    team->spareTotal += row.spare;
    team->deathsTotal += row.deaths;
    team->salvageTotal += row.salvage;
    team->experienceTotal += row.experienceGained;
  }
  // If several rows are local, the last one added sets the outcome and team.
  if (row.isLocal) {
    localOutcome_ = row.roundOutcome;
    localTeam_ = row.team;
  }
  return rows_.back();
}

// Only the row itself goes. Team sums and the local outcome stay, and the other rows keep their
// positions until the next Sort.
bool ScoreTables::RemoveRow(uint8_t slot) {
  const auto found = std::find_if(rows_.begin(), rows_.end(), [slot](const ScoreRow& row) { return row.slot == slot; });
  if (found == rows_.end()) return false;
  rows_.erase(found);
  return true;
}

// The pointer is into the row list, so it must not be kept across adding, removing or sorting.
const ScoreRow* ScoreTables::FindRow(uint8_t slot) const {
  for (const ScoreRow& row : rows_)
    if (row.slot == slot) return &row;
  return nullptr;
}

TeamResult* ScoreTables::FindTeam(int32_t teamId) {
  for (TeamResult& team : teams_)
    if (team.record.teamId == teamId) return &team;
  return nullptr;
}

// Rows equal in all keys give false both ways, which the sort requires and which Sort uses to
// detect ties. Free-for-all ranks fewer deaths higher at equal kills: 10 kills with 4 deaths goes
// before 10 with 6. The team is not a key, so rows of different teams mix.
bool ScoreTables::RanksBefore(int32_t gameMode, const ScoreRow& a, const ScoreRow& b) {
  if (gameMode == kFreeForAllMode) {
    if ((a.isWinner != 0) != (b.isWinner != 0)) return a.isWinner != 0;
    if (a.kills != b.kills) return a.kills > b.kills;
    return a.deaths < b.deaths;
  }
  if (a.score != b.score) return a.score > b.score;
  return a.secondaryScore > b.secondaryScore;
}

void ScoreTables::Sort(int32_t gameMode) {
  // A stable order keeps rows that tie in the order they were read, so a panel that is sent
  // the same scores twice shows them the same way.
  std::stable_sort(rows_.begin(), rows_.end(),
                   [gameMode](const ScoreRow& a, const ScoreRow& b) { return RanksBefore(gameMode, a, b); });
  for (size_t i = 0; i < rows_.size(); ++i) {
    // In sorted order a row that does not go before the next one must tie with it. Copying the
    // rank carries it through a run of ties: scores 900, 700, 700, 700, 400 with equal second keys
    // get 1, 2, 2, 2, 5.
    const bool tiesAbove = i > 0 && !RanksBefore(gameMode, rows_[i - 1], rows_[i]);
    rows_[i].position = tiesAbove ? rows_[i - 1].position : static_cast<int32_t>(i + 1);
  }
}

void ScoreTables::NameTeams(const char* ownName, const char* otherName) {
  for (TeamResult& team : teams_) {
    // localTeam_ comes from the local row, so this must run after the rows are read.
    const char* name = team.record.teamId == localTeam_ ? ownName : otherName;
    team.name = name != nullptr ? name : "";
  }
}

int32_t ScoreTables::ModeColumn(int32_t gameMode, const ScoreRow& row) {
  // Rows of other teams in mode 6 fall through to the kills.
  if (gameMode == kDownedEnemiesMode && row.team == kDownedEnemiesTeam) return row.downedEnemies;
  return gameMode == kTallyMode ? row.modeTally : row.kills;
}

void ScoreTables::AppendRowValues(const ScoreRow& row, int32_t gameMode, std::vector<flashkit::Value>* out) {
  // The order and number of values must agree with ScoreRow::kPanelValues, which AppendPlayerTable
  // sends ahead of the rows.
  out->insert(out->end(), {PanelNumber(row.slot), PanelNumber(row.team), PanelNumber(row.position),
                           flashkit::Value(row.name.c_str()), PanelNumber(row.secondaryScore),
                           PanelNumber(ModeColumn(gameMode, row)), PanelNumber(row.spare), PanelNumber(row.deaths),
                           PanelNumber(row.salvage), flashkit::Value(row.isLocal), flashkit::Value(row.isReady),
                           PanelNumber(row.experienceGained), PanelNumber(row.level), PanelNumber(row.prestige),
                           flashkit::Value(row.wonRound), flashkit::Value(row.isMuted),
                           PanelNumber(row.characterImageId), PanelNumber(row.score), PanelNumber(row.isWinner)});
}

void ScoreTables::AppendRowUpdate(const ScoreRow& row, int32_t gameMode, std::vector<flashkit::Value>* out) {
  // Twelve values, without the team, name, ready, mute or image fields; a change in one of those
  // shows only through the full row.
  out->insert(out->end(), {PanelNumber(row.slot), PanelNumber(row.position), PanelNumber(row.secondaryScore),
                           PanelNumber(ModeColumn(gameMode, row)), PanelNumber(row.spare), PanelNumber(row.deaths),
                           PanelNumber(row.salvage), PanelNumber(row.experienceGained), PanelNumber(row.level),
                           PanelNumber(row.prestige), PanelNumber(row.score), PanelNumber(row.isWinner)});
}

// Each team takes 12 values plus two per round played, so two teams and 3 rounds give 2 + 2 * 18 =
// 38 values.
void ScoreTables::AppendTeamInfo(int32_t gameMode, uint32_t roundsPlayed, std::vector<flashkit::Value>* out) const {
  out->push_back(PanelNumber(static_cast<int32_t>(teams_.size())));
  out->push_back(PanelNumber(static_cast<int32_t>(roundsPlayed)));
  for (const TeamResult& team : teams_) {
    const MatchTeamRecord& record = team.record;
    // Mode 6 tells team 5's side the other way round.
    const bool swapSides = gameMode == kDownedEnemiesMode && record.teamId == kDownedEnemiesTeam;
    out->insert(out->end(),
                {PanelNumber(record.teamId), flashkit::Value(team.name.c_str()), PanelNumber(team.isLastRoundTeam),
                 PanelNumber(team.isOpenRoundTeam), PanelNumber(record.teamScore), PanelNumber(team.killsTotal),
                 PanelNumber(team.spareTotal), PanelNumber(team.deathsTotal), PanelNumber(team.salvageTotal),
                 PanelNumber(team.experienceTotal), PanelText(swapSides ? record.sideTextB : record.sideTextA),
                 PanelText(swapSides ? record.sideTextA : record.sideTextB)});
    // Rounds a team has no entry for are filled with 0, and with false in the wins below, so each
    // team's block has the same length.
    for (uint32_t round = 0; round < roundsPlayed; ++round)
      out->push_back(
          flashkit::Value(static_cast<double>(round < team.roundScores.size() ? team.roundScores[round] : 0.0f)));
    for (uint32_t round = 0; round < roundsPlayed; ++round)
      out->push_back(flashkit::Value(round < team.roundWins.size() && team.roundWins[round] != 0));
  }
}

// Two rows give 2 + 2 * 19 = 40 values.
void ScoreTables::AppendPlayerTable(int32_t gameMode, std::vector<flashkit::Value>* out) const {
  out->push_back(PanelNumber(static_cast<int32_t>(rows_.size())));
  out->push_back(PanelNumber(static_cast<int32_t>(ScoreRow::kPanelValues)));
  for (const ScoreRow& row : rows_) AppendRowValues(row, gameMode, out);
}

// No count goes in front; the list is plain pairs in the current row order.
void ScoreTables::AppendPositions(std::vector<flashkit::Value>* out) const {
  for (const ScoreRow& row : rows_) {
    out->push_back(PanelNumber(row.slot));
    out->push_back(PanelNumber(row.position));
  }
}

}  // namespace zyn
