#pragma once
// The rows of the multiplayer score indicator: one entry per player or per team with its score
// and goal, ranked (equal scores, or equal progress toward goals, share a rank) and put in the
// order they are shown.
//
//   std::vector<zyn::ScoreEntry> entries = ...;        // the present ones only
//   zyn::RankScoreEntries(entries);
//   zyn::OrderShownScoreEntries(entries, keepLocal, shownRows);

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {

struct ScoreEntry {
  static constexpr int32_t kNoGoal = -1;
  int32_t score = 0;
  int32_t goal = kNoGoal;
  float progress = 0.0f;  ///< score / goal when the goal is above 0, else 0
  uint32_t rank = 0;      ///< 1-based
  bool present = false;
  bool local = false;     ///< the entry holds the local station's player
  std::string name;
  std::string icon = "None";
  int32_t id = 0;         ///< the team index
  /// progress from score and goal.
  void ComputeProgress() { progress = goal > 0 ? static_cast<float>(score) / static_cast<float>(goal) : 0.0f; }
};

/// How the game rules want the score indicator shown (they own it; the menu manager keeps
/// a pointer until the next ShowScoreHud).
struct ScoreHudSettings {
  static constexpr int32_t kEntryPerTeam = 0, kEntryPerPlayer = 1;
  static constexpr int32_t kIconFromTeamList = 1;
  int32_t entryMode = kEntryPerPlayer;
  uint32_t shownEntries = 0;
  bool keepLocal = false;  ///< rank purely, then force the local entry into the last shown row
  int32_t iconMode = 0;    ///< non-zero: players show "Skull"; kIconFromTeamList: teams take the list's icon
  bool display = false;    ///< its negation is the second argument of "ShowScores"
};

/// The game rules' team list: the team index of each row and the icon it shows.
struct ScoreTeamRow {
  int32_t team = 0;
  const char* icon = nullptr;
};
struct ScoreTeamList {
  std::vector<ScoreTeamRow> rows;
};

/// The rank order: by descending score when either goal is not above 0, else by descending
/// progress.
bool RanksBefore(const ScoreEntry& a, const ScoreEntry& b);
/// Each entry's rank: its place in rank order, shared with the entry before it when the two
/// tie (equal scores without goals, equal progress with goals).
void RankScoreEntries(std::vector<ScoreEntry>& entries);
/// The shown order. Without keepLocal the local entry comes first, the rest in rank order;
/// with it, rank order, and a local entry ranked past the shown rows takes the last shown row.
void OrderShownScoreEntries(std::vector<ScoreEntry>& entries, bool keepLocal, uint32_t shownRows);

}  // namespace zyn
