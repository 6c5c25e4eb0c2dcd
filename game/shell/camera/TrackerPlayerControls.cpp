/*
 * Puts two sources behind one control interface. Update must run each frame to keep the tracker
 * and the activity flags current, while buttons and axes are read from the device at the moment of
 * the call. SetPad points both sources at the same pad.
 */
#include "game/shell/camera/TrackerPlayerControls.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PlayerInput.h"
#include "game/shell/loop/GameFlowState.h"

namespace zyn {

namespace {

// The pad device's numbers of the pointer's two axes.
constexpr int kPointerAxisX = 16;
constexpr int kPointerAxisY = 17;

}  // namespace

TrackerPlayerControls::TrackerPlayerControls(Instance* owner) : tracker_(owner) {
  if (owner != nullptr) owner_ = owner->handle;
}

bool TrackerPlayerControls::IsCameraInputBlocked() const {
  const uint8_t world = GetGameFlowState().worldState;
  if (world != kWorldPausedOrLoading && world != kWorldHeldByMenu) return false;
  // The owner is kept as a handle and resolved here, so an owner that no longer resolves reads as
  // not blocked.
  const Instance* owner = GetInstance(owner_);
  return owner != nullptr && (owner->flags & Instance::kPlayerFlag) != 0;
}

float TrackerPlayerControls::ActionValue(int32_t action) const {
  return IsAction(action) ? tracker_.GetSlot(action).value : 0.0f;
}

Vector3 TrackerPlayerControls::ActionVector(int32_t action) const {
  if (!IsAction(action)) return {};
  const float* d = tracker_.GetSlot(action).direction;
  return {d[0], d[1], d[2], 0.0f};
}

float TrackerPlayerControls::StickMagnitude(int32_t stick) const {
  if (stick == 0) return ActionValue(kActionLookStickMagnitude);
  if (stick != 1) return 0.0f;
  const float x = Axis(kAxisLeftX);
  const float y = Axis(kAxisLeftY);
  // The length is capped for diagonals: axes of 0.6 and 0.8 give 1, and axes of 1 and 1 give 1
  // instead of 1.41.
  return std::min(1.0f, std::sqrt(x * x + y * y));
}

void TrackerPlayerControls::SetPad(int32_t pad, bool enabled) {
  // Asking for the pad already bound changes nothing, enabled included.
  if (pad == pad_) return;
  pad_ = pad;
  tracker_.SetInputPlayer(pad);
  tracker_.SetSourceActive(kTrackerLocalInput, enabled);
}

void TrackerPlayerControls::Update() {
  tracker_.RecordFrame();
  // The flags describe one frame, so they are cleared first; a single press sets the bit, so the
  // search stops there.
  activity_ = 0;
  for (int32_t action = 0; action < kInputActionSlotCount; ++action) {
    if (IsButtonPressed(action)) {
      activity_ |= kButtonActivity;
      break;
    }
  }
}

// Unbound controls still read buttons, from device 0, while Axis gives 0 for them.
int TrackerPlayerControls::ButtonDevice() const { return pad_ < 0 ? kFirstDevice : pad_; }

bool TrackerPlayerControls::IsButtonHeld(int32_t button) const {
  return Input::IsActionHeld(ButtonDevice(), button, Input::kAccessToken);
}

bool TrackerPlayerControls::IsButtonPressed(int32_t button) const {
  return Input::WasButtonPressed(ButtonDevice(), button, Input::kAccessToken);
}

float TrackerPlayerControls::Axis(int32_t axis) const {
  const PlayerInput* input = pad_ >= 0 ? Input::GetPlayerInput(pad_) : nullptr;
  if (input == nullptr) return 0.0f;
  // Stick axes keep their number on the device, but the pointer's are mapped to 16 and 17.
  if (axis >= kAxisLeftX && axis <= kAxisRightY) return input->GetAxisValue(axis);
  if (axis == kAxisMouseX) return input->GetAxisValue(kPointerAxisX);
  if (axis == kAxisMouseY) return input->GetAxisValue(kPointerAxisY);
  return 0.0f;
}

}  // namespace zyn
