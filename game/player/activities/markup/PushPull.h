#pragma once
// Small activities of controller 0 that share nothing but their size:
// - the push and pull of entry 260: for 2000 ms after her animation opens a push or pull
//   window, the physics body of the object an element of her object-family record touches
//   (entry 571 names the element) is pushed along the element, start to end, with an impulse
//   that ramps from entry 562 to entry 563 over ten frames, and the object hears
//   "evNotifyPushPull" each frame;
// - the press-time record of entry 187, which stamps the game clock every frame her
//   press-recording control is down and starts afresh when the state is entered or left.
//
//   records: {260, nullptr, nullptr, nullptr, &PushPull_Update, ...}
//            {187, &PressRecord_Clear, nullptr, &PressRecord_Clear, &PressRecord_Update, ...}

#include <cstdint>

namespace zyn {

class StateControl;

/// The push and pull's times in the state control's work area (play clock, ms).
struct PushPullTimes {
  /// When her animation opened the window; the closing instruction sets it 10000 ms back.
  uint32_t windowStart;
  /// When the current push began; 0 until the element is first found valid.
  uint32_t pushStart;
};

void PushPull_Update(StateControl* ctx);     // 260 Update
void PressRecord_Update(StateControl* ctx);  // 187 Update
void PressRecord_Clear(StateControl* ctx);   // 187 Enter and Exit

}  // namespace zyn
