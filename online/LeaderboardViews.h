#pragma once
// The eight store leaderboards of the multiplayer mode, by view id: kills, wins, revives and
// salvage, each unranked and ranked. A view names its board, the statistic uploaded as its
// score, and the columns a read fills from a row.
//
//   const char* name = zyn::Leaderboards::GetViewName(2);   // "STATS_VIEW_SCORE_KILLS_RANKED"
//
// Any thread (constant tables).

#include <cstdint>

#include "online/LeaderboardRecords.h"

namespace zyn {
namespace Leaderboards {

/// The store name of the view's board; null for a view without one.
const char* GetViewName(int32_t viewId);
/// The statistic uploaded as the view's score; -1 for a view without a board.
int32_t GetScoreStat(int32_t viewId);
/// The column block of a row of the view: its score and details (detail 1 first), each
/// sign-extended; empty for a view without a board. Details beyond `detailCount` read 0.
LeaderboardColumns FillColumns(int32_t viewId, int32_t score, const int32_t* details, int32_t detailCount);

}  // namespace Leaderboards
}  // namespace zyn
