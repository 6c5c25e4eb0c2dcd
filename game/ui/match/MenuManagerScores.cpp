// The multiplayer score indicator of the main HUD: the ranked players or teams of the game
// rules' settings, and the mode messages beside it.
#include <algorithm>
#include <vector>

#include "engine/file/LocalizedText.h"
#include "game/player/Player.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/hud/ScoreRanking.h"
#include "platform/flash/KitValue.h"

namespace zyn {
namespace {

using flashkit::Value;

constexpr char kPlayerIcon[] = "Skull";
constexpr char kUnknownTeam[] = "<UNKNOWN TEAM>";
/// Team mode's entries: the team indexes 0-12, of which 4 and 5 are always shown.
constexpr int32_t kLastTeamIndex = 12;
constexpr int32_t kShownTeamA = 4, kShownTeamB = 5;
// Must equal the number of values UpdateScoreIndicator appends for one row; it is also sent to the
// movie as the second value, ahead of the rows.
constexpr uint32_t kValuesPerRow = 10;
constexpr uint32_t kMaxEntryName = 192;

// A player with kNoTeam counts as team 0: in team mode its score goes to entry 0 and makes that
// entry present, in player mode it takes team 0's id and goal.
int32_t TeamOrZero(UiMatchServices& match, const PlayerInfo& info) {
  const int32_t team = match.TeamOf(info);
  return team == UiMatchServices::kNoTeam ? 0 : team;
}

// The first row of the team decides: its localized text when textId is above 0, else its plain
// name. A null name becomes an empty string, because a std::string can't be built from null.
// kUnknownTeam is returned only when no row has the team.
std::string TeamName(int32_t team) {
  const GlobalUiInfo& info = GlobalUiInfo::Current();
  for (uint32_t i = 0; i < info.TeamCount(); ++i) {
    const UiTeamRow& row = info.Team(i);
    if (row.team != team) continue;
    if (row.textId > 0) return GetLocalizedString(row.textId);
    return row.name.Get() != nullptr ? row.name.Get() : "";
  }
  return kUnknownTeam;
}

}  // namespace

// Keeps the two pointers, not copies, so both objects must outlive every later
// UpdateScoreIndicator. They are stored before the movie is looked up, so a later update can still
// draw them if no main HUD is live now. A null argument leaves the earlier pair in place.
void MenuManagerImpl::ShowScoreHud(const ScoreHudSettings* settings, const ScoreTeamList* teams) {
  if (settings == nullptr || teams == nullptr) return;
  scoreSettings_ = settings;
  scoreTeams_ = teams;
  if (IScaleformMovieInstance* main = records_[0].playerInstanceId != 0 ? Live(records_[0].mainHud) : nullptr)
    main->Invoke("_root.ShowScoreHUD", nullptr, nullptr, 0, "");
  UpdateScoreIndicator();
}

// Reads scoreSettings_ and scoreTeams_ unchecked, so a caller must test both first, as
// UpdateScoreIndicator does. The result still holds entries with present false, which the caller
// removes.
std::vector<ScoreEntry> MenuManagerImpl::CollectScoreEntries() {
  UiMatchServices& match = GetUiMatchServices();
  const ScoreHudSettings& settings = *scoreSettings_;
  std::vector<ScoreEntry> entries;
  if (settings.entryMode == ScoreHudSettings::kEntryPerPlayer) {
    for (uint32_t i = 0; i < match.PlayerCount(); ++i) {
      const Player* player = match.PlayerAt(i);
      const PlayerInfo* info = player != nullptr ? player->GetPlayerInfo() : nullptr;
      if (info == nullptr) continue;
      ScoreEntry& entry = entries.emplace_back();
      entry.present = !match.HasInfoFlag(*info, UiMatchServices::kNotInScoreListFlag);
      entry.local = match.IsOwnedByLocalStation(*info);
      entry.score = match.ScoreOf(*info);
      entry.id = TeamOrZero(match, *info);
      entry.goal = GetTeamGoal(entry.id);
      entry.ComputeProgress();
      UiMatchServices::PlayerDetails details;
      if (match.DescribePlayer(*player, &details) && details.name != nullptr)
        entry.name.assign(details.name, std::min<size_t>(std::char_traits<char>::length(details.name), kMaxEntryName));
      if (settings.iconMode != 0) entry.icon = kPlayerIcon;
    }
    return entries;
  }
  // Entries are added in index order, so entries[team] is that team's entry; the loops below rely
  // on this. That makes 13 entries, 0 to 12.
  for (int32_t team = 0; team <= kLastTeamIndex; ++team) {
    ScoreEntry& entry = entries.emplace_back();
    entry.id = team;
    entry.name = TeamName(team).substr(0, kMaxEntryName);
    entry.present = team == kShownTeamA || team == kShownTeamB;
  }
  for (const ScoreTeamRow& row : scoreTeams_->rows) {
    // A team outside 0 to 12 would index past the vector.
    if (row.team < 0 || row.team > kLastTeamIndex) continue;
    ScoreEntry& entry = entries[static_cast<size_t>(row.team)];
    entry.goal = GetTeamGoal(row.team);
    if (settings.iconMode == ScoreHudSettings::kIconFromTeamList && row.icon != nullptr) entry.icon = row.icon;
  }
  // A team's score is the sum of its players': two players of team 4 with 3 and 5 give 8. One
  // player is enough to make a team present, so team 7 appears with its first member.
  for (uint32_t i = 0; i < match.PlayerCount(); ++i) {
    const Player* player = match.PlayerAt(i);
    const PlayerInfo* info = player != nullptr ? player->GetPlayerInfo() : nullptr;
    if (info == nullptr) continue;
    const int32_t team = TeamOrZero(match, *info);
    if (team < 0 || team > kLastTeamIndex) continue;
    ScoreEntry& entry = entries[static_cast<size_t>(team)];
    entry.present = true;
    entry.local = entry.local || match.IsOwnedByLocalStation(*info);
    entry.score += match.ScoreOf(*info);
  }
  // Waits for the sums above, since the scores are not complete before them. Teams that are not in
  // the list got no goal and are passed over.
  for (const ScoreTeamRow& row : scoreTeams_->rows)
    if (row.team >= 0 && row.team <= kLastTeamIndex) entries[static_cast<size_t>(row.team)].ComputeProgress();
  return entries;
}

// Redraws the whole indicator from current match data. It does nothing until the first record has
// a live main HUD and a player with info, and ShowScoreHud has stored settings and teams.
void MenuManagerImpl::UpdateScoreIndicator() {
  const HudPlayerRecord& record = records_[0];
  IScaleformMovieInstance* main = record.playerInstanceId != 0 ? Live(records_[0].mainHud) : nullptr;
  if (main == nullptr || record.player == nullptr || record.player->GetPlayerInfo() == nullptr ||
      scoreSettings_ == nullptr || scoreTeams_ == nullptr)
    return;
  std::vector<ScoreEntry> entries = CollectScoreEntries();
  // Absent entries go before counting and ranking, so they take up no row and no rank.
  entries.erase(std::remove_if(entries.begin(), entries.end(), [](const ScoreEntry& e) { return !e.present; }),
                entries.end());
  const ScoreHudSettings& settings = *scoreSettings_;
  // With shownEntries 4, six entries show 4 rows and two entries show 2, so the row loop never
  // reads past the vector.
  const uint32_t shown = std::min<uint32_t>(static_cast<uint32_t>(entries.size()), settings.shownEntries);
  // Ordering comes before ranking, and the rows are then read from the front of the ordered list.
  OrderShownScoreEntries(entries, settings.keepLocal, settings.shownEntries);
  RankScoreEntries(entries);

  // The second argument is the negated display setting: display false sends true.
  const Value show[] = {Value(static_cast<double>(shown)), Value(!settings.display)};
  main->Invoke("_root.mainScoreIndicator_mc.ShowScores", nullptr, show, 2, "");
  // One flat array: the row count, the values per row, then the rows one after another. Three rows
  // make 2 + 10 * 3 = 32 values.
  std::vector<Value> rows;
  rows.reserve(2 + kValuesPerRow * shown);
  rows.emplace_back(static_cast<double>(shown));
  rows.emplace_back(static_cast<double>(kValuesPerRow));
  for (uint32_t i = 0; i < shown; ++i) {
    const ScoreEntry& entry = entries[i];
    rows.emplace_back(static_cast<double>(entry.id));
    rows.emplace_back(static_cast<double>(i));
    rows.emplace_back(static_cast<double>(entry.rank));
    // The score sent is held to the goal: 27 points with a goal of 25 are sent as 25.
    rows.emplace_back(static_cast<double>(std::min(entry.goal, entry.score)));
    rows.emplace_back(static_cast<double>(entry.goal));
    // The text pointers belong to entries, which must not change or go away before the SetScore
    // call below.
    rows.emplace_back(entry.name.c_str());
    rows.emplace_back(entry.local);
    rows.emplace_back(settings.iconMode == 0);
    rows.emplace_back(settings.iconMode == ScoreHudSettings::kIconFromTeamList);
    rows.emplace_back(entry.icon.c_str());
  }
  main->Invoke("_root.mainScoreIndicator_mc.SetScore", nullptr, rows.data(), static_cast<uint32_t>(rows.size()), "");
}

// A join is announced at once, a departure only when a change finds the session state at
// kSessionStateLeft. Other changes neither show a message nor redraw the scores. Removal and
// destruction both go to OnPlayerInfoCountdown.
void MenuManagerImpl::OnNetObjectEvent(uint32_t kind, const PlayerInfo* info) {
  if (info == nullptr) return;
  switch (kind) {
    case kNetEventInfoAppeared:
      ShowSystemMessage(info, nullptr, kSystemMessagePlayerJoined);
      UpdateScoreIndicator();
      break;
    case kNetEventInfoChanged:
      if (GetUiMatchServices().SessionStateOf(*info) != kSessionStateLeft) break;
      ShowSystemMessage(info, nullptr, kSystemMessagePlayerLeft);
      UpdateScoreIndicator();
      break;
    case kNetEventInfoRemoved:
    case kNetEventInfoDestroyed:
      OnPlayerInfoCountdown(*info);
      break;
    default:
      break;
  }
}

void MenuManagerImpl::ShowExecutionsRemaining(int32_t count) {
  const HudPlayerRecord& record = records_[0];
  IScaleformMovieInstance* main = record.playerInstanceId != 0 ? Live(records_[0].mainHud) : nullptr;
  if (main == nullptr) return;
  // The static message is hidden before the count is shown.
  main->Invoke("_root.HideStaticMessage", nullptr, nullptr, 0, "");
  const Value args[] = {Value(LocalizeString("$superdude_executions_remaining")), Value(static_cast<double>(count))};
  main->Invoke("_root.ShowExecutionsRemaining", nullptr, args, 2, "");
}

// The images are released even when the player has no live main HUD.
void MenuManagerImpl::HideKilledByInfo(uint32_t playerKey) {
  if (IScaleformMovieInstance* main = Live(GetPlayerHud(playerKey).mainHud))
    main->Invoke("_root.HideKilledByInfo", nullptr, nullptr, 0, "");
  images_.ReleaseAll();
}

}  // namespace zyn
