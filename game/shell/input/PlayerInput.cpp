/*
 * Keeps the current and previous button and axis values of one player's device and feeds them to
 * the action evaluator. Each Update ages the values, drains the device's events, holds back sudden
 * stick jumps and only then runs the evaluator, so actions see the filtered state. Reset and
 * RestoreSnapshot set a force flag that makes the next Update read the full device state even if
 * nothing changed. The view basis and screen axes are stored beside this for callers to set and
 * read back.
 */
#include "game/shell/input/PlayerInput.h"

#include <cmath>
#include <cstring>

#include "engine/core/FatalError.h"
#include "game/shell/input/InputActionEvaluator.h"
#include "game/shell/input/InputClock.h"

namespace zyn {
namespace {

// A limit so large that no stick movement reaches it in a frame of ordinary length.
constexpr float kJumpFilterOff = 1000000.0f;
constexpr float kInitialJumpLimit = 0.4f;
constexpr float kBasisEpsilon = 1.0f / 16384.0f;  // 2^-14

bool IsBasisVector(const float v[4]) {
  const bool nearZero =
      std::fabs(v[0]) <= kBasisEpsilon && std::fabs(v[1]) <= kBasisEpsilon && std::fabs(v[2]) <= kBasisEpsilon;
  // Rejects vectors that are nearly zero on all three axes or longer than about 1.05 (the root of
  // 1.1). Shorter ones pass, and the fourth component is ignored.
  return !nearZero && v[0] * v[0] + v[1] * v[1] + v[2] * v[2] < 1.1f;
}

}  // namespace

// Without a device the arrays still get 16 buttons and 4 axes, which read as zero, since Update
// returns early.
PlayerInput::PlayerInput(InputDevice* device)
    : buttonCount_(device ? uint32_t(device->GetButtonCount()) : 16u),
      axisCount_(device ? uint32_t(device->GetAxisCount()) : 4u),
      device_(device),
      buttons_(new Button[buttonCount_]()),
      axes_(new Axis[axisCount_]()) {
  for (uint32_t i = 0; i < axisCount_; ++i) axes_[i].jumpLimit = kInitialJumpLimit;
  std::memset(viewBasis_, 0, sizeof(viewBasis_));
  Reset();
}

PlayerInput::~PlayerInput() {
  delete evaluator_;
  delete[] buttons_;
  delete[] axes_;
}

void PlayerInput::SetActionMap(const InputActionMap& map, int player) {
  // The map is checked before the old evaluator is deleted.
  if (const char* error = ValidateInputActionMap(map)) FatalError("Broken input action map: %s\n", error);
  delete evaluator_;
  evaluator_ = new InputActionEvaluator(map, this, player);
}

void PlayerInput::Update() {
  // While disconnected, values and times stay frozen and the evaluator does not run; a pending
  // forced read is dropped.
  if (device_ == nullptr || !device_->IsConnected()) {
    force_ = 0;
    return;
  }
  previousTime_ = time_;
  time_ = int32_t(InputTimeMs());
  // Elapsed time in units of a thirtieth of a second: 50 ms gives 1.5. The unsigned difference
  // stays right when the millisecond clock wraps.
  const float frames = float(uint32_t(time_ - previousTime_)) * 30.0f / 1000.0f;

  for (uint32_t i = 0; i < buttonCount_; ++i) buttons_[i].previous = buttons_[i].current;
  for (uint32_t i = 0; i < axisCount_; ++i) {
    axes_[i].previous = axes_[i].current;
    // A device sends nothing when its state is unchanged, so each axis starts from its last
    // reading. This also lets a jump held back last frame through if the stick stays there.
    axes_[i].current = axes_[i].raw;
  }

  bool anyEvents = false;
  InputEvent events[kInputEventBatch];
  for (;;) {
    const uint32_t count = device_->ReadEvents(events, kInputEventBatch, force_ != 0);
    if (count > 0) anyEvents = true;
    for (uint32_t e = 0; e < count && e < kInputEventBatch; ++e) {
      const InputEvent& event = events[e];
      if (event.kind == kInputEventButton && event.index < buttonCount_) {
        buttons_[event.index].current = event.value;
      } else if (event.kind == kInputEventAxis && event.index < axisCount_) {
        axes_[event.index].current = event.value;
      }
    }
    // A full batch may leave more waiting, so reading goes on until a short one arrives.
    if (count < kInputEventBatch) break;
  }

  // Axes are filtered in pairs, as one stick each; a last axis without a partner is not filtered.
  for (uint32_t i = 0; i + 1 < axisCount_; i += 2) {
    Axis& a = axes_[i];
    Axis& b = axes_[i + 1];
    const float dx = a.current - a.raw;
    const float dy = b.current - b.raw;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The reading is stored even if it is refused below, so the next frame measures from the new
    // position.
    a.raw = a.current;
    b.raw = b.current;
    // With limit 0.4 and 1.5 units of time, a move of up to 0.6 passes. A jump from 0 to 0.8 is
    // held at 0 for this frame and accepted in the next if the stick stays put. Both axes go back
    // together, so old and new positions do not mix.
    if (distance > a.jumpLimit * frames || distance > b.jumpLimit * frames) {
      a.current = a.previous;
      b.current = b.previous;
    }
  }

  if (evaluator_) {
    evaluator_->BeginFrame();
    evaluator_->Evaluate();
  }
  if (anyEvents) lastEventTime_ = int64_t(InputTimeMs());
  force_ = 0;
}

void PlayerInput::Reset() {
  for (uint32_t i = 0; i < buttonCount_; ++i) {
    buttons_[i].current = 0.0f;
    buttons_[i].previous = 0.0f;
  }
  for (uint32_t i = 0; i < axisCount_; ++i) {
    axes_[i].current = axes_[i].previous = axes_[i].raw = 0.0f;
    // Switches the jump filter off in effect, so a limit has to be set again with SetAxisJumpLimit
    // after a reset.
    axes_[i].jumpLimit = kJumpFilterOff;
  }
  if (evaluator_) evaluator_->Reset();
  // Makes buttons that are still held show up again, though the device sees no change.
  force_ = 1;
  std::memset(viewMatrix_, 0, sizeof(viewMatrix_));
  for (int i = 0; i < 4; ++i) viewMatrix_[i][i] = 1.0f;
  viewBasisValid_ = 0;
  viewBasisOnScreen_ = 0;
  std::memset(screenAxes_, 0, sizeof(screenAxes_));
}

// The slot is used as an array index unchecked, so callers must pass a valid one. Raw readings and
// limits are saved too, because the jump filter continues from them.
void PlayerInput::SaveSnapshot(int slot) {
  snapshotTime_[slot] = time_;
  if (evaluator_) evaluator_->SaveSnapshot(slot);
  for (uint32_t i = 0; i < buttonCount_; ++i) {
    buttons_[i].savedCurrent[slot] = buttons_[i].current;
    buttons_[i].savedPrevious[slot] = buttons_[i].previous;
  }
  for (uint32_t i = 0; i < axisCount_; ++i) {
    Axis& a = axes_[i];
    a.savedCurrent[slot] = a.current;
    a.savedPrevious[slot] = a.previous;
    a.savedRaw[slot] = a.raw;
    a.savedLimit[slot] = a.jumpLimit;
  }
}

void PlayerInput::RestoreSnapshot(int slot) {
  // The evaluator gets the time passed since the save: saved at 1000 and restored at 4500 gives
  // 3500. The clock itself is not set back.
  if (evaluator_) evaluator_->RestoreSnapshot(slot, time_ - snapshotTime_[slot]);
  for (uint32_t i = 0; i < buttonCount_; ++i) {
    buttons_[i].current = buttons_[i].savedCurrent[slot];
    buttons_[i].previous = buttons_[i].savedPrevious[slot];
  }
  for (uint32_t i = 0; i < axisCount_; ++i) {
    Axis& a = axes_[i];
    a.current = a.savedCurrent[slot];
    a.previous = a.savedPrevious[slot];
    a.raw = a.savedRaw[slot];
    a.jumpLimit = a.savedLimit[slot];
  }
  // The next update replaces the saved values with what the player really holds now.
  force_ = 1;
  viewBasisValid_ = 0;
}

void PlayerInput::SetAxisJumpLimit(int axis, float limit) {
  if (axis >= 0 && uint32_t(axis) < axisCount_) axes_[axis].jumpLimit = limit;
}

float PlayerInput::GetButtonValue(int button) const {
  // An index out of range reads as a released button, so callers need no check of their own.
  return button >= 0 && uint32_t(button) < buttonCount_ ? buttons_[button].current : 0.0f;
}

float PlayerInput::GetButtonPrevious(int button) const {
  return button >= 0 && uint32_t(button) < buttonCount_ ? buttons_[button].previous : 0.0f;
}

// Bit 4 means down, 8 up, 16 just pressed and 32 just released, with 0.5 as the threshold. A value
// going from 0.2 to 0.7 gives 20 (4 + 16), and back again gives 40 (8 + 32).
int PlayerInput::GetButtonFlags(int button) const {
  const bool now = GetButtonValue(button) >= 0.5f;
  const bool before = GetButtonPrevious(button) >= 0.5f;
  if (now) return before ? 4 : 20;
  return before ? 40 : 8;
}

bool PlayerInput::AnyButtonWithFlags(int mask) const {
  for (uint32_t i = 0; i < buttonCount_; ++i) {
    if (GetButtonFlags(int(i)) & mask) return true;
  }
  return false;
}

float PlayerInput::GetAxisValue(int axis) const {
  return axis >= 0 && uint32_t(axis) < axisCount_ ? axes_[axis].current : 0.0f;
}

float PlayerInput::GetAxisPrevious(int axis) const {
  return axis >= 0 && uint32_t(axis) < axisCount_ ? axes_[axis].previous : 0.0f;
}

// The last reading before the jump filter, which differs from GetAxisValue while a jump is held
// back.
float PlayerInput::GetAxisRawValue(int axis) const {
  return axis >= 0 && uint32_t(axis) < axisCount_ ? axes_[axis].raw : 0.0f;
}

void PlayerInput::SetViewBasis(const float a[4], const float b[4], const float c[4]) {
  std::memcpy(viewBasis_[0], a, sizeof(viewBasis_[0]));
  std::memcpy(viewBasis_[1], b, sizeof(viewBasis_[1]));
  std::memcpy(viewBasis_[2], c, sizeof(viewBasis_[2]));
  // Only the first two vectors decide validity; the third is stored unchecked, which lets the
  // two-vector overload pass zeros for it.
  viewBasisValid_ = IsBasisVector(a) && IsBasisVector(b);
  viewBasisOnScreen_ = 0;
}

void PlayerInput::SetScreenAxes(const float down[4], const float right[4]) {
  std::memcpy(screenAxes_[0], down, sizeof(screenAxes_[0]));
  std::memcpy(screenAxes_[1], right, sizeof(screenAxes_[1]));
}

void PlayerInput::SetViewBasis(const float a[4], const float b[4]) {
  const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  SetViewBasis(a, b, zero);
}

// The vectors are copied out even when the basis is invalid, so callers must test the result
// before using them.
bool PlayerInput::GetViewBasis(float a[4], float b[4], float c[4]) const {
  std::memcpy(a, viewBasis_[0], sizeof(viewBasis_[0]));
  std::memcpy(b, viewBasis_[1], sizeof(viewBasis_[1]));
  std::memcpy(c, viewBasis_[2], sizeof(viewBasis_[2]));
  return viewBasisValid_ != 0;
}

}  // namespace zyn
