#pragma once
// The set-up screens' game modes: a mode index (0-6) as the lists show it and the session's
// game-mode number, both ways, and the session description text key built from a session's
// ranked, private and quick-match flags and its mode.
//
//   GameModeForIndex(1) == 2;  ModeIndexForGameMode(6) == 0;
//   MatchDescriptionKey(true, false, false, 2) == "MultiMenu_Ranked_DeathMatch"

#include <cstdint>
#include <string>

namespace zyn {

/// The modes the lists show (the first four of the table).
inline constexpr int32_t kListedModeCount = 4;
/// The game mode of no session.
inline constexpr int32_t kNoMatchGameMode = 13;

/// The game-mode number of the index; 6 for an index outside the table.
int32_t GameModeForIndex(int32_t index);
/// The index of the game-mode number; 0 for a number outside the table.
int32_t ModeIndexForGameMode(int32_t gameMode);
/// "MultiMenu_<Ranked|Unranked|Private>_<QuickMatch|mode word>"; the mode word is empty for a
/// mode without one.
std::string MatchDescriptionKey(bool ranked, bool privateMatch, bool quick, int32_t gameMode);

}  // namespace zyn
