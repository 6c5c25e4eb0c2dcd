/*
 * Describes each leaderboard view in one constant table and answers questions about it by view id.
 * The ids have a gap (1 to 6, then 15 and 16), so FindView searches instead of indexing, and an
 * unknown id gives null, -1 or an empty column block.
 */
#include "online/LeaderboardViews.h"

#include <iterator>

namespace zyn {
namespace Leaderboards {
namespace {

constexpr int32_t kMaxViewDetails = 4;

struct View {
  int32_t id = 0;
  const char* name = nullptr;
  int32_t scoreStat = 0;
  int32_t scoreColumn = 0;
  int32_t detailCount = 0;
  int32_t detailColumns[kMaxViewDetails] = {};  ///< detail 1 first
};

constexpr View kViews[] = {
    {1, "STATS_VIEW_SCORE_KILLS_UNRANKED", 5, 1, 3, {0, 2, 3}},
    {2, "STATS_VIEW_SCORE_KILLS_RANKED", 5, 1, 3, {0, 2, 3}},
    {3, "STATS_VIEW_SCORE_WINS_UNRANKED", 8, 4, 3, {0, 5, 6}},
    {4, "STATS_VIEW_SCORE_WINS_RANKED", 8, 4, 3, {0, 5, 6}},
    {5, "STATS_VIEW_SCORE_REVIVES_UNRANKED", 11, 7, 3, {0, 8, 9}},
    {6, "STATS_VIEW_SCORE_REVIVES_RANKED", 11, 7, 3, {0, 8, 9}},
    {15, "STATS_VIEW_SCORE_SALVAGE_UNRANKED", 18, 25, 4, {0, 26, 27, 28}},
    {16, "STATS_VIEW_SCORE_SALVAGE_RANKED", 18, 25, 4, {0, 26, 27, 28}},
};

const View* FindView(int32_t viewId) {
  for (const View& view : kViews) {
    if (view.id == viewId) return &view;
  }
  return nullptr;
}

void SetColumn(LeaderboardColumns& columns, int32_t column, int32_t value) {
  // The column must be below 32, the width of the mask and the length of values; the highest in
  // the table is 28.
  columns.mask |= 1u << column;
  columns.values[column] = value;
}

}  // namespace

const char* GetViewName(int32_t viewId) {
  const View* view = FindView(viewId);
  return view != nullptr ? view->name : nullptr;
}

int32_t GetScoreStat(int32_t viewId) {
  const View* view = FindView(viewId);
  return view != nullptr ? view->scoreStat : -1;
}

LeaderboardColumns FillColumns(int32_t viewId, int32_t score, const int32_t* details, int32_t detailCount) {
  LeaderboardColumns columns;
  const View* view = FindView(viewId);
  if (view == nullptr) return columns;
  SetColumn(columns, view->scoreColumn, score);
  for (int32_t i = 0; i < view->detailCount; ++i) {
    // A detail the row lacks still sets its bit, with value 0, so the mask depends on the view
    // alone. View 15 read with two details puts them in columns 0 and 26 and writes 0 to 27 and
    // 28.
    SetColumn(columns, view->detailColumns[i], details != nullptr && i < detailCount ? details[i] : 0);
  }
  return columns;
}

}  // namespace Leaderboards
}  // namespace zyn
