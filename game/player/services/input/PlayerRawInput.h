#pragma once
// What a player's input lock asks of the input layer above it: the raw keyboard and mouse
// let go of every key and button, and the input state starts afresh, so that nothing held
// across the lock acts when it ends. The least input layer has nothing to reset.
//
//   zyn::GetPlayerRawInput().ResetRawInput();

#include "engine/core/statics/Service.h"

namespace zyn {

class PlayerRawInput {
 public:
  virtual ~PlayerRawInput() = default;
  /// Releases every key of the raw keyboard and every button of the raw mouse.
  virtual void ResetRawInput() = 0;
  /// Resets the players' input state (what is held, pressed and released).
  virtual void ResetInputState() = 0;
};

class LeastPlayerRawInput final : public PlayerRawInput {
 public:
  void ResetRawInput() override {}
  void ResetInputState() override {}
};

ServiceSlot<PlayerRawInput>& PlayerRawInputSlot();
inline PlayerRawInput& GetPlayerRawInput() { return PlayerRawInputSlot().Get(); }

}  // namespace zyn
