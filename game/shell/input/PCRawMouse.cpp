/*
 * Collects raw mouse messages between reads and turns them into button and axis events.
 * OnWindowMessage adds up movement and wheel turns, keeps button states and switches the input
 * mode on deliberate use. ReadEvents scales and optionally smooths the movement, tells the UI
 * about left and right button changes, then resets the totals. Both work on the same accumulators,
 * so a second read in a frame finds only what arrived since the first.
 */
#include "game/shell/input/PCRawMouse.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "game/shell/input/InputClock.h"
#include "game/shell/input/InputMode.h"
#include "game/shell/input/InputUiHooks.h"

namespace zyn {
namespace {

// Movement of one message, in raw counts, that counts as deliberate use.
constexpr int kDeliberateMove = 31;

// Ties the press and release flags of a raw record to one button number.
struct ButtonPair {
  uint16_t down, up;
  int button;
};
constexpr ButtonPair kButtonPairs[] = {
    {platform::kMouseLeftDown, platform::kMouseLeftUp, kMouseButtonLeft},
    {platform::kMouseRightDown, platform::kMouseRightUp, kMouseButtonRight},
    {platform::kMouseMiddleDown, platform::kMouseMiddleUp, kMouseButtonMiddle},
    {platform::kMouseExtra1Down, platform::kMouseExtra1Up, kMouseButtonExtra1},
    {platform::kMouseExtra2Down, platform::kMouseExtra2Up, kMouseButtonExtra2},
};

}  // namespace

// Clearing both arrays leaves no difference for ReadEvents to find, so the UI hook is not called
// for it. Accumulated movement stays.
void PCRawMouse::Clear() {
  std::memset(buttons_, 0, sizeof(buttons_));
  std::memset(previousButtons_, 0, sizeof(previousButtons_));
}

void PCRawMouse::OnWindowMessage(uint32_t message, uint64_t wParam, int64_t /*lParam*/,
                                 const platform::RawInputRecord* record) {
  if (message == platform::kMessageActivate) {
    Clear();
    return;
  }
  if (message != platform::kMessageRawInput || wParam != platform::kRawInputForeground || record == nullptr ||
      record->kind != platform::RawInputRecord::kMouse) {
    return;
  }
  const platform::RawMouseRecord& mouse = record->mouse;
  // When one message changes several buttons, the last in table order is kept, and a wheel turn
  // overrides them all.
  int lastChanged = 0;
  bool changed = false;
  for (const ButtonPair& pair : kButtonPairs) {
    if (mouse.buttonFlags & pair.down) {
      buttons_[pair.button] = 1;
      lastChanged = pair.button;
      changed = true;
    }
    // Tested after the press, so a message carrying both flags leaves the button up.
    if (mouse.buttonFlags & pair.up) {
      buttons_[pair.button] = 0;
      lastChanged = pair.button;
      changed = true;
    }
  }
  if ((mouse.buttonFlags & platform::kMouseWheel) && mouse.wheelDelta != 0) {
    wheel_ += mouse.wheelDelta;
    // The sign picks the button: a delta of 120 presses 7, and -120 presses 8.
    lastChanged = mouse.wheelDelta >= 1 ? kMouseWheelForward : kMouseWheelBack;
    buttons_[lastChanged] = 1;
    changed = true;
  }
  int32_t dx = mouse.x;
  int32_t dy = mouse.y;
  // Absolute devices send positions, so the movement is the difference from the last one: 500
  // followed by 520 gives 20.
  if (mouse.flags & platform::kMouseAbsolute) {
    dx = mouse.x - lastAbsoluteX_;
    dy = mouse.y - lastAbsoluteY_;
    lastAbsoluteX_ = mouse.x;
    lastAbsoluteY_ = mouse.y;
  }
  accumulatedX_ += dx;
  accumulatedY_ += dy;

  // Moves of -20 and 11 add up to 31 and count as use; 20 and 10 do not. This keeps a slight nudge
  // from switching the prompts away from the pad.
  const bool deliberate = changed || int64_t(std::llabs(dx)) + std::llabs(dy) >= kDeliberateMove;
  // Small moves are already accumulated at this point, so they still reach the next read.
  if (!deliberate) return;
  if (receiver_ != nullptr && receiver_->OnNextInput(96 + lastChanged)) receiver_ = nullptr;
  SwitchToKeyboardMouseMode();
}

uint32_t PCRawMouse::ReadEvents(InputEvent* events, uint32_t capacity, bool /*force*/) {
  // The lap is taken on every read, even with smoothing off, so turning smoothing on does not
  // start with a long interval.
  const float seconds = float(stopwatch_.Lap(InputCounterTicks())) / float(kInputCounterTicksPerSecond);
  float x = float(accumulatedX_) * sensitivity_;
  float y = float(accumulatedY_) * sensitivity_;
  if (smoothing_) {
    SmoothingFilter& f = filter_;
    // New movement joins what is still pending and restarts the full spreading time for both.
    if (x != 0.0f || y != 0.0f) {
      f.pendingX += x;
      f.pendingY += y;
      f.timeLeft = f.spreadingTime;
    }
    // Capping the step at the time left keeps the fraction at 1 or below, so a slow frame cannot
    // put out more than is pending.
    const float step = std::min(seconds, f.timeLeft);
    f.timeLeft -= step;
    // With 10 units pending, a full 0.03333 s window and a step of 0.016665 s, the fraction is
    // 0.5: 5 units go out and 5 stay pending.
    const float fraction = step / f.spreadingTime;
    f.outputX = f.pendingX * fraction;
    f.outputY = f.pendingY * fraction;
    f.pendingX -= f.outputX;
    f.pendingY -= f.outputY;
    x = f.outputX;
    y = f.outputY;
  }

  const uint32_t stamp = GetTimestamp();
  uint32_t count = 0;
  for (int b = 0; b < kMouseButtonStates && count < capacity; ++b) {
    events[count++] = {kInputEventButton, uint32_t(b), stamp, buttons_[b] ? 1.0f : 0.0f};
    // Compared per read rather than per message, so the UI hears at most one change per button
    // each time. A button cut off by capacity keeps its change for a later read.
    if (buttons_[b] != previousButtons_[b]) {
      previousButtons_[b] = buttons_[b];
      InputUiHooks& ui = GetInputUiHooks();
      if ((b == kMouseButtonLeft || b == kMouseButtonRight) && ui.mouseButton) {
        ui.mouseButton(b == kMouseButtonLeft ? 0 : 1, buttons_[b] != 0);
      }
    }
  }
  // A wheel turn is a press for exactly one read.
  buttons_[kMouseWheelForward] = 0;
  buttons_[kMouseWheelBack] = 0;
  // The wheel total goes out raw, without sensitivity or smoothing.
  const float axes[3] = {x, y, float(wheel_)};
  for (uint32_t a = 0; a < 3 && count < capacity; ++a) events[count++] = {kInputEventAxis, a, stamp, axes[a]};
  accumulatedX_ = accumulatedY_ = wheel_ = 0;
  return count;
}

uint32_t PCRawMouse::GetTimestamp() { return InputTimeMs(); }

const char* PCRawMouse::GetButtonName(int button) {
  // Numbers without a case, such as 3, have no name.
  int index = -1;
  switch (button) {
    case kMouseButtonLeft: index = 27; break;
    case kMouseButtonRight: index = 29; break;
    case kMouseButtonMiddle: index = 28; break;
    case kMouseButtonExtra1: index = 30; break;
    case kMouseButtonExtra2: index = 31; break;
    case kMouseWheelForward: index = 33; break;
    case kMouseWheelBack: index = 34; break;
    default: return nullptr;
  }
  InputUiHooks& ui = GetInputUiHooks();
  return ui.localizedText ? ui.localizedText(index) : nullptr;
}

}  // namespace zyn
