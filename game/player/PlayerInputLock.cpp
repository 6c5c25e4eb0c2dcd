/*
 * Resets input only when the lock flag really changes, so a repeated Lock or Unlock does nothing;
 * locks do not nest, and one Unlock ends them.
 */
#include "game/player/PlayerInputLock.h"

#include "game/player/services/input/PlayerRawInput.h"

namespace zyn {

void PlayerInputLock::Lock() {
  if (locked != 0) return;
  locked = 1;
  PlayerRawInput& input = GetPlayerRawInput();
  input.ResetRawInput();
  input.ResetInputState();
}

void PlayerInputLock::Unlock() {
  if (locked == 0) return;
  locked = 0;
  GetPlayerRawInput().ResetRawInput();
}

ServiceSlot<PlayerRawInput>& PlayerRawInputSlot() {
  static LeastPlayerRawInput least;
  static ServiceSlot<PlayerRawInput> slot(least);
  return slot;
}

}  // namespace zyn
