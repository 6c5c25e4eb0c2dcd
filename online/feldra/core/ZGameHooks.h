#pragma once
// What the library asks of the game itself, filled by the game's online layer before
// Feldra::Initialize; a hook left null answers its fall-back.
//
//   Feldra::SetGameHooks({.gameTime = &GameClockMilliseconds});

#include <cstdint>

namespace Feldra {

struct ZGameHooks {
  /// The game's millisecond clock; 0 while unset.
  uint32_t (*gameTime)() = nullptr;
};

void SetGameHooks(const ZGameHooks& hooks);
ZGameHooks GetGameHooks();

}  // namespace Feldra
