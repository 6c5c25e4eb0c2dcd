/*
 * Translates between list index and game-mode number by linear search of one small table, and
 * takes the mode word of the description key from the same rows.
 */
#include "game/ui/menus/multiplayer/MatchGameModes.h"

#include <cstdio>
#include <iterator>

namespace zyn {
namespace {

struct ModeRow {
  int32_t index;
  int32_t gameMode;
  const char* word;  ///< null: no word
};

// Index 4 has no row, so GameModeForIndex(4) gives the fallback 6, which maps back to index 0.
// Rows with a null word still convert both ways.
constexpr ModeRow kModes[] = {{0, 6, "Rescue"},     {1, 2, "DeathMatch"}, {2, 10, "CryForHelp"},
                              {3, 11, "FreeForAll"}, {5, 3, nullptr},      {6, 12, nullptr}};
constexpr int32_t kFallbackGameMode = 6;
constexpr uint32_t kDescriptionRoom = 128;

const ModeRow* RowOfMode(int32_t gameMode) {
  for (const ModeRow& row : kModes)
    if (row.gameMode == gameMode) return &row;
  return nullptr;
}

}  // namespace

int32_t GameModeForIndex(int32_t index) {
  for (const ModeRow& row : kModes)
    if (row.index == index) return row.gameMode;
  return kFallbackGameMode;
}

int32_t ModeIndexForGameMode(int32_t gameMode) {
  const ModeRow* row = RowOfMode(gameMode);
  return row != nullptr ? row->index : 0;
}

std::string MatchDescriptionKey(bool ranked, bool privateMatch, bool quick, int32_t gameMode) {
  const char* kind = privateMatch ? "Private" : (ranked ? "Ranked" : "Unranked");
  const ModeRow* row = RowOfMode(gameMode);
  // A quick match hides the mode, and private wins over ranked. Ranked mode 3 has no word and
  // gives "MultiMenu_Ranked_".
  const char* word = quick ? "QuickMatch" : (row != nullptr && row->word != nullptr ? row->word : "");
  char text[kDescriptionRoom];
  std::snprintf(text, sizeof text, "MultiMenu_%s_%s", kind, word);
  return text;
}

}  // namespace zyn
