/*
 * Turns the state of one pad into button and axis events and stores rumble speeds until they are
 * sent. ReadEvents skips an unchanged packet unless forced, shapes both sticks with their own
 * options and may switch the game to pad mode. SetMotorSpeed only records a value; ApplyMotors
 * sends both, so callers set the speeds first and apply once.
 */
#include "game/shell/input/PCXInputDevice.h"

#include <algorithm>
#include <cmath>

#include "game/shell/input/InputClock.h"
#include "game/shell/input/InputMode.h"
#include "platform/window/PadSource.h"

namespace zyn {
namespace {

constexpr float kStickDeadZone = 10496.0f;
constexpr float kStickRescale = 1.4712644f;  // 32767 / (32767 - 10496)

struct PadButtonBit {
  uint16_t mask;
  uint32_t button;
};
// Report order of the fourteen digital buttons.
constexpr PadButtonBit kDigitalButtons[] = {
    {platform::kPadDpadUp, 12},        {platform::kPadDpadDown, 13},       {platform::kPadDpadLeft, 14},
    {platform::kPadDpadRight, 15},     {platform::kPadStart, 10},          {platform::kPadBack, 11},
    {platform::kPadLeftThumb, 8},      {platform::kPadRightThumb, 9},      {platform::kPadLeftShoulder, 6},
    {platform::kPadRightShoulder, 7},  {platform::kPadA, 3},               {platform::kPadB, 2},
    {platform::kPadX, 1},              {platform::kPadY, 0},
};

// Applies the radial dead zone (and its rescaling) to one stick.
void ProcessStick(float& x, float& y, bool deadZone, bool rescale) {
  // Without the dead zone the raw stick passes through, and the rescale option has no effect.
  if (!deadZone) return;
  const float lengthSquared = x * x + y * y;
  // Comparing squares avoids the root for a resting stick, and the early return keeps the
  // divisions below away from a zero length.
  if (lengthSquared < kStickDeadZone * kStickDeadZone) {
    x = y = 0.0f;
    return;
  }
  // Unscaled, a stick jumps from 0 to about 0.32 (10496 / 32768) at the edge of the zone.
  if (!rescale) return;
  const float length = std::sqrt(lengthSquared);
  // Takes the dead zone off along the stick's direction, then stretches the rest: x 20000 with y 0
  // gives 9504 * 1.4712644, about 13983. The clamp is for corners, where 32767 on both axes would
  // reach about 37289.
  x = std::clamp((x - x / length * kStickDeadZone) * kStickRescale, -32768.0f, 32767.0f);
  y = std::clamp((y - y / length * kStickDeadZone) * kStickRescale, -32768.0f, 32767.0f);
}

}  // namespace

PCXInputDevice::PCXInputDevice(uint32_t index) : padIndex_(index) {
  buttonCount_ = 16;
  axisCount_ = 4;
}

PCXInputDevice::~PCXInputDevice() {
  lowSpeed_ = highSpeed_ = 0.0f;
  platform::GetPadSource()->SetMotors(int(padIndex_), 0, 0);
}

uint32_t PCXInputDevice::GetTimestamp() { return InputTimeMs(); }

uint32_t PCXInputDevice::ReadEvents(InputEvent* events, uint32_t capacity, bool force) {
  platform::PadState state;
  if (!platform::GetPadSource()->GetState(int(padIndex_), &state)) return 0;
  // A first packet numbered 0 equals the initial value, so only a forced read reports it.
  if (state.packet == lastPacket_ && !force) return 0;
  lastPacket_ = state.packet;

  const uint32_t stamp = GetTimestamp();
  InputEvent all[20];
  uint32_t n = 0;
  for (const PadButtonBit& bit : kDigitalButtons) {
    all[n++] = {kInputEventButton, bit.button, stamp, (state.buttons & bit.mask) ? 1.0f : 0.0f};
  }
  all[n++] = {kInputEventButton, 4, stamp, float(state.leftTrigger) / 255.0f};
  all[n++] = {kInputEventButton, 5, stamp, float(state.rightTrigger) / 255.0f};

  float lx = state.leftX, ly = state.leftY, rx = state.rightX, ry = state.rightY;
  ProcessStick(lx, ly, deadZone_[0], rescale_[0]);
  ProcessStick(rx, ry, deadZone_[1], rescale_[1]);
  // Tested after the dead zone, so with it on a slightly off-centre stick does not switch the
  // mode.
  const bool active = state.buttons != 0 || state.leftTrigger != 0 || state.rightTrigger != 0 || lx != 0.0f ||
                      ly != 0.0f || rx != 0.0f || ry != 0.0f;
  if (active) SwitchToPadMode();

  all[n++] = {kInputEventAxis, 0, stamp, lx / 32768.0f};
  all[n++] = {kInputEventAxis, 1, stamp, ly * (-1.0f / 32768.0f)};
  all[n++] = {kInputEventAxis, 2, stamp, rx / 32768.0f};
  all[n++] = {kInputEventAxis, 3, stamp, ry * (-1.0f / 32768.0f)};

  // Callers need room for 20 events: a smaller capacity cuts the axes first, and the packet
  // already counts as read.
  const uint32_t count = std::min(n, capacity);
  std::copy(all, all + count, events);
  return count;
}

void PCXInputDevice::SetStickOptions(int axis, bool deadZone, bool rescale) {
  // Axes 0 and 1 share entry 0, axes 2 and 3 entry 1, so setting either axis changes its whole
  // stick.
  if (axis < 0 || axis > 3) return;
  deadZone_[axis / 2] = deadZone ? 1 : 0;
  rescale_[axis / 2] = rescale ? 1 : 0;
}

void PCXInputDevice::SetMotorSpeed(int motor, float speed) {
  if (motor == 1) {
    highSpeed_ = speed;
  } else {
    lowSpeed_ = speed;
  }
}

void PCXInputDevice::ApplyMotors() {
  uint16_t low = 0, high = 0;
  if (GetInputMode().pad) {
    // Clamped before the cast because a float outside the 16-bit range has no defined conversion;
    // 0.5 becomes 32767.
    low = uint16_t(std::clamp(lowSpeed_, 0.0f, 1.0f) * 65535.0f);
    high = uint16_t(std::clamp(highSpeed_, 0.0f, 1.0f) * 65535.0f);
  }
  platform::GetPadSource()->SetMotors(int(padIndex_), low, high);
}

}  // namespace zyn
