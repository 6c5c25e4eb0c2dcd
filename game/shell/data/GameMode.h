#pragma once
// The current game mode: the number of the mode being played (0 single player), set when
// a level of that mode loads and read by the rules and the menus.
//
//   zyn::SetCurrentGameMode(mode);
//   if (zyn::GetCurrentGameMode() == 3) ...

#include <cstdint>

namespace zyn {

int32_t GetCurrentGameMode();
void SetCurrentGameMode(int32_t mode);

}  // namespace zyn
