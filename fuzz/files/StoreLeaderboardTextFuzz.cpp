// Any bytes read as a leaderboard file of the shared store folder: a text taken for a board
// keeps a known sort method, no row with more details than the store keeps, its rows best
// first, and writes back to the same board.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/store/LocalLeaderboards.h"

namespace {

bool SameRows(const platform::LocalLeaderboards::Board& a, const platform::LocalLeaderboards::Board& b) {
  if (a.rows.size() != b.rows.size()) return false;
  for (size_t i = 0; i < a.rows.size(); ++i) {
    if (a.rows[i].userId != b.rows[i].userId || a.rows[i].score != b.rows[i].score ||
        a.rows[i].details != b.rows[i].details) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::LocalLeaderboards;
  const std::string text(reinterpret_cast<const char*>(data), size);
  LocalLeaderboards::Board board;
  if (!LocalLeaderboards::ParseBoard(text, board)) return 0;
  const bool descending = board.sortMethod == platform::StoreLeaderboards::kSortDescending;
  if (!descending && board.sortMethod != platform::StoreLeaderboards::kSortAscending) std::abort();
  for (size_t i = 0; i < board.rows.size(); ++i) {
    if (board.rows[i].details.size() > static_cast<size_t>(platform::StoreLeaderboards::kMaxDetails)) std::abort();
    if (i > 0 && (descending ? board.rows[i].score > board.rows[i - 1].score
                             : board.rows[i].score < board.rows[i - 1].score)) {
      std::abort();
    }
  }
  LocalLeaderboards::Board again;
  if (!LocalLeaderboards::ParseBoard(LocalLeaderboards::FormatBoard(board), again) || !SameRows(board, again) ||
      again.sortMethod != board.sortMethod || again.displayType != board.displayType) {
    std::abort();
  }
  return 0;
}
