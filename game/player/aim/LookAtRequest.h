#pragma once
// The scripted look-at a weapon aim carries: the instance a script asks the player to look
// at, with its prompt text, a value and two flags.
//
//   if (request.Set(door, "look_door", false, false, 1.0f)) ...   // a new instance

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

class Instance;

struct LookAtRequest {
  /// Bits of flags.
  static constexpr uint8_t kPromptSuppressed = 1u << 0;
  static constexpr uint8_t kSecondFlag = 1u << 1;
  /// Bits ClearScriptedLookAt clears; bits 4-7 are kept by Set and the clear.
  static constexpr uint8_t kClearedBits = 0x0F;

  /// Stores the instance's handle ({0, 0} for null), the text, the value and flag bits 0
  /// (`suppressed`) and 1 (`second`); true when the instance differs from the one stored.
  bool Set(Instance* instance, const char* prompt, bool suppressed, bool second, float newValue);

  InstanceHandle handle{0, 0};  ///< the looked-at instance; {0, 0}: none
  const char* text = nullptr;   ///< the prompt data
  float value = 0.0f;
  uint8_t flags = 0;
};

}  // namespace zyn
