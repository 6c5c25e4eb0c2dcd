#pragma once
// The columns of a leaderboard row: which of the table's 28 columns an entry's mask holds (a
// ratio column needs both of its bits), their label keys in the table's order, and the row's
// values (a number, or a ratio's text from the ratio formatter). Also the board views and
// the order the rows are shown in.
//
//   LeaderboardColumnLabels(entry.columnMask)   // kills board: kills, deaths, downed, K/D
//   LeaderboardView(kKillsBoard, true) == 2

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/menus/UiOnlineServices.h"
#include "platform/flash/KitValue.h"

namespace zyn {

/// The four boards, cycled in this order.
inline constexpr int32_t kLeaderboardTypeCount = 4;

/// The store view of the board type (0 kills, 1 wins, 2 revives, 3 salvage), ranked or not.
int32_t LeaderboardView(int32_t boardType, bool ranked);
/// The label keys of the columns the mask holds, in the table's order.
std::vector<const char*> LeaderboardColumnLabels(uint32_t mask);
/// One column value of a row: a number, or a ratio's text.
struct LeaderboardCell {
  bool isText = false;
  double number = 0.0;
  std::string text;
  /// The panel's value; it points into the cell's text, so the cell must outlive it.
  flashkit::Value ToValue() const { return isText ? flashkit::Value(text.c_str()) : flashkit::Value(number); }
};
/// The entry's column values, in the same order.
std::vector<LeaderboardCell> LeaderboardColumnCells(const LeaderboardEntry& entry);
/// Sorts by rank, rank 0 (unranked) last; equal ranks keep their order.
void SortLeaderboardEntries(std::vector<LeaderboardEntry>& entries);

}  // namespace zyn
