#pragma once
// The lock a script puts on a player's input: while it is on, what she is told by her
// controls is held back. Locking and unlocking start the raw input afresh, locking the
// input state too, so no key held across the change acts on either side of it.
//
//   player.inputLock.Lock();     // a cut scene takes her over
//   player.inputLock.Unlock();   // and gives her back

#include <cstdint>

namespace zyn {

struct PlayerInputLock {
  /// When not locked: locks, then resets the raw keyboard and mouse and the input state.
  void Lock();
  /// When locked: unlocks, then resets the raw keyboard and mouse.
  void Unlock();

  uint8_t locked = 0;  ///< 1: locked
};

}  // namespace zyn
