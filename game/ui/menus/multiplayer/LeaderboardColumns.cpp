/*
 * A single table, kColumns, drives both the labels and the cells of a leaderboard row. Both
 * functions walk it in order and keep the columns whose bits the mask holds, so label n and cell n
 * belong together as long as both get the same mask. The board views and the sort by rank do not
 * use the table.
 */
#include "game/ui/menus/multiplayer/LeaderboardColumns.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "game/ui/utilities/UiText.h"

namespace zyn {
namespace {

constexpr int32_t kNoValue = -1;

// A column: the value it shows, or for a ratio the two values divided.
struct Column {
  int32_t value;
  int32_t divisor;  ///< kNoValue: a value column
  const char* label;
};

// value and divisor index the entry's values. A value may serve several columns: 0 and 1 are shown
// alone and again as the ratio of 0 to 1.
constexpr Column kColumns[] = {
    {0, kNoValue, "$Leaderboards_Kills"},
    {1, kNoValue, "$Leaderboards_Deaths"},
    {2, kNoValue, "$Leaderboards_DownedEnemies"},
    {0, 1, "$Leaderboards_KillDeathsRatio"},
    {3, kNoValue, "$Leaderboards_Wins"},
    {4, kNoValue, "$Leaderboards_Losses"},
    {5, kNoValue, "$Leaderboards_Tied"},
    {3, 4, "$Leaderboards_WinLossRatio"},
    {6, kNoValue, "$Leaderboards_RevivesGiven"},
    {7, kNoValue, "$Leaderboards_RevivesReceived"},
    {8, kNoValue, "$Leaderboards_DBND"},
    {6, 7, "$Leaderboards_GivenReceivedRatio"},
    {9, kNoValue, "$Leaderboards_HighestTeamScore"},
    {10, kNoValue, "$Leaderboards_LowestTeamScore"},
    {11, 12, "$Leaderboards_AvgTeamScore"},
    {13, kNoValue, "$Leaderboards_HighestPersoScore"},
    {14, kNoValue, "$Leaderboards_LowestPersoScore"},
    {15, 16, "$Leaderboards_AvgPersoScore"},
    {17, kNoValue, "$Leaderboards_HighestObj"},
    {18, kNoValue, "$Leaderboards_LowestObj"},
    {19, 20, "$Leaderboards_AvgObj"},
    {21, kNoValue, "$Leaderboards_TimePlayed"},
    {22, kNoValue, "$Leaderboards_FastestMatch"},
    {21, 23, "$Leaderboards_AvgMatchTime"},
    {24, kNoValue, "$Leaderboards_Salvage"},
    {25, kNoValue, "$Leaderboards_MaxSalvage"},
    {26, kNoValue, "$Leaderboards_MinSalvage"},
    {24, 27, "$Leaderboards_AvgSalvage"},
};
constexpr int32_t kUnrankedViews[kLeaderboardTypeCount] = {1, 3, 5, 15};
constexpr int32_t kRankedViews[kLeaderboardTypeCount] = {2, 4, 6, 16};
constexpr uint32_t kRatioRoom = 33;

// Value n is bit n + 1, so value 0 tests 0x2 and value 27, the highest in the table, 0x10000000.
// kNoValue would land on bit 0, so Present checks for it before testing a divisor's bit.
uint32_t ValueBit(int32_t value) { return 1u << (value + 1); }

// Mask 0xE holds values 0 to 2 and so gives kills, deaths, downed enemies and the kill/death
// ratio; mask 0x2 gives kills alone, since the ratio lacks value 1.
bool Present(const Column& column, uint32_t mask) {
  if ((mask & ValueBit(column.value)) == 0) return false;
  return column.divisor == kNoValue || (mask & ValueBit(column.divisor)) != 0;
}

}  // namespace

int32_t LeaderboardView(int32_t boardType, bool ranked) {
  // The second modulo brings negative types into range, so stepping back from 0 wraps: -1 % 4 is
  // -1, plus 4 is 3, which gives view 15 or 16.
  const int32_t type = ((boardType % kLeaderboardTypeCount) + kLeaderboardTypeCount) % kLeaderboardTypeCount;
  return ranked ? kRankedViews[type] : kUnrankedViews[type];
}

std::vector<const char*> LeaderboardColumnLabels(uint32_t mask) {
  std::vector<const char*> labels;
  for (const Column& column : kColumns)
    if (Present(column, mask)) labels.push_back(column.label);
  return labels;
}

std::vector<LeaderboardCell> LeaderboardColumnCells(const LeaderboardEntry& entry) {
  std::vector<LeaderboardCell> cells;
  for (const Column& column : kColumns) {
    if (!Present(column, entry.columnMask)) continue;
    LeaderboardCell cell;
    if (column.divisor == kNoValue) {
      cell.number = static_cast<double>(entry.values[column.value]);
    } else {
      char ratio[kRatioRoom];
      FormatRatio(static_cast<int32_t>(entry.values[column.value]), static_cast<int32_t>(entry.values[column.divisor]),
                  ratio, sizeof ratio);
      cell.isText = true;
      cell.text = ratio;
    }
    cells.push_back(std::move(cell));
  }
  return cells;
}

void SortLeaderboardEntries(std::vector<LeaderboardEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
    // Rank 0 is compared as the largest unsigned value, so ranks 0, 2, 1 end up as 1, 2, 0.
    const uint32_t rankA = a.rank == 0 ? UINT32_MAX : static_cast<uint32_t>(a.rank);
    const uint32_t rankB = b.rank == 0 ? UINT32_MAX : static_cast<uint32_t>(b.rank);
    return rankA < rankB;
  });
}

}  // namespace zyn
