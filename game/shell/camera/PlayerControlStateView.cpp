/*
 * Translates a player's tracked action slots into the records the player layer reads, and passes
 * stick frames the other way, to the input device. Reads go from the instance to its player, then
 * to the player's own controls and their tracker; a gap on that path gives an empty answer, not an
 * error. The path is walked at every call, so controls made later are picked up without any
 * notice.
 */
#include "game/shell/camera/PlayerControlStateView.h"

#include "game/player/Player.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/shell/camera/TrackerPlayerControls.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PlayerStickFrame.h"

namespace zyn {

namespace player_control_state_view {

const InputActionTracker* TrackerOf(const Instance& instance) {
  const Player* player = Player::Of(&instance);
  if (player == nullptr) return nullptr;
  // Controls of another class have no tracker to offer: the cast yields null and the player reads
  // as having no records.
  const auto* controls = dynamic_cast<const TrackerPlayerControls*>(player->ownControls.get());
  return controls != nullptr ? &controls->Tracker() : nullptr;
}

class TrackerControlState final : public PlayerControlState {
 public:
  bool Read(const Instance& player, int32_t control, PlayerControlRecord* out) override {
    const InputActionTracker* tracker = TrackerOf(player);
    // Valid controls run from 0 to kInputActionSlotCount - 1; on false the caller's record is left
    // untouched.
    if (tracker == nullptr || control < 0 || control >= kInputActionSlotCount) return false;
    const InputActionTracker::Slot& slot = tracker->GetSlot(control);
    out->direction = {slot.direction[0], slot.direction[1], slot.direction[2], slot.direction[3]};
    out->value = slot.value;
    out->previousValue = slot.previousValue;
    out->valueTime = slot.valueChangeTime;
    out->changeTime = slot.downChangeTime;
    out->previousChangeTime = slot.previousDownChangeTime;
    // The down bit is the one flag carried over, restated in the record's own constant.
    out->flags = (slot.flags & InputActionTracker::kDown) != 0 ? PlayerControlRecord::kDown : 0;
    return true;
  }
  uint32_t Now(const Instance& player) override {
    const InputActionTracker* tracker = TrackerOf(player);
    return tracker != nullptr ? tracker->GetFrameTime() : 0;
  }
  int32_t InputDevice(const Instance& player) override {
    // -1 covers no player, no controls, and controls not yet bound to a pad.
    const Player* p = Player::Of(&player);
    return p != nullptr && p->ownControls != nullptr ? p->ownControls->Pad() : -1;
  }
  // The frame holds for her device's next read; the activity gives it again every frame.
  void SetStickFrame(const Instance& player, const Vector3& up, const Vector3& right, const Vector3& forward) override {
    const int32_t device = InputDevice(player);
    // A negative device is not looked up; without an input for the device the frame is dropped.
    PlayerInput* input = device >= 0 ? Input::GetPlayerInput(device) : nullptr;
    if (input != nullptr) StickFrameOf(device).Give(*input, up, right, forward);
  }
  void SetScreenStickFrame(const Instance& player, const Vector3& up, const Vector3& right,
                           const Vector3& forward) override {
    const int32_t device = InputDevice(player);
    PlayerInput* input = device >= 0 ? Input::GetPlayerInput(device) : nullptr;
    if (input != nullptr) StickFrameOf(device).GiveOnScreen(*input, up, right, forward);
  }
};

}  // namespace player_control_state_view

PlayerControlState& TrackedPlayerControlState() {
  static player_control_state_view::TrackerControlState view;
  return view;
}

void InstallPlayerControlStateView() { PlayerControlStateSlot().Install(TrackedPlayerControlState()); }

}  // namespace zyn
