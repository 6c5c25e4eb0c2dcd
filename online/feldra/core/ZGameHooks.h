#pragma once
// What the library asks of the game itself, filled by the game's online layer before
// Feldra::Initialize; a hook left null answers its fall-back.
//
//   Feldra::SetGameHooks({.gameName = &OnlineGameName, .gameTime = &GameClockMilliseconds,
//                         .textLanguage = &CurrentTextLanguage});

#include <cstdint>

namespace Feldra {

struct ZGameHooks {
  /// The game's name as the services know it; empty while unset.
  const char* (*gameName)() = nullptr;
  /// The game's millisecond clock; 0 while unset.
  uint32_t (*gameTime)() = nullptr;
  /// The game's current text language number; english while unset.
  int32_t (*textLanguage)() = nullptr;
  /// Writes a text of the library (the usage summary at shutdown) to the game's log; the
  /// text goes nowhere while unset.
  void (*logText)(const char* text) = nullptr;
};

void SetGameHooks(const ZGameHooks& hooks);
ZGameHooks GetGameHooks();

}  // namespace Feldra
