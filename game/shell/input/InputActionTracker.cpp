/*
 * Keeps down, value and direction per action slot, with change times, for one owner. Local input,
 * network records and direct setters all end in Update, which decides by source level whether a
 * write is accepted, then stores changes and runs the callbacks. RecordFrame must run each frame
 * before other writes, because its clock reading stamps every change until the next call.
 */
#include "game/shell/input/InputActionTracker.h"

#include <cstring>

#include "engine/core/math/Quaternion.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputClock.h"

namespace zyn {
namespace {

// Shared by all trackers; while it is null, local input is not passed on to a network record.
InputActionTracker::NetworkPlayerLookup g_networkLookup = nullptr;

bool ValidIndex(int index) { return index >= 0 && index < kInputActionSlotCount; }

}  // namespace

InputActionTracker::InputActionTracker(Instance* owner) : owner_(owner), frameTime_(InputTimeMs()) {
  for (Slot& slot : slots_) ClearSlot(slot, kFreshFlags);
}

void InputActionTracker::SetNetworkPlayerLookup(NetworkPlayerLookup lookup) { g_networkLookup = lookup; }

void InputActionTracker::SetCallbacks(Callback down, Callback value, Callback direction) {
  downCallback_ = down;
  valueCallback_ = value;
  directionCallback_ = direction;
}

void InputActionTracker::SetSourceActive(int source, bool active) {
  if (source >= 0 && source < kTrackerSourceLevels) sourceActive_[source] = active ? 1 : 0;
}

bool InputActionTracker::IsSourceActive(int source) const {
  return source >= 0 && source < kTrackerSourceLevels && sourceActive_[source] != 0;
}

// Zeroes the change times as well, so the slot's history is lost. Both flag values used here name
// level 5 as holder.
void InputActionTracker::ClearSlot(Slot& slot, uint8_t flags) {
  std::memset(&slot, 0, sizeof(slot));
  slot.flags = flags;
}

void InputActionTracker::EnableAction(int index) {
  if (ValidIndex(index)) ClearSlot(slots_[index], kFreshFlags);
}

// Without the tracked bit, Update turns away every source until the slot is enabled again.
void InputActionTracker::DisableAction(int index) {
  if (ValidIndex(index)) ClearSlot(slots_[index], kDisabledFlags);
}

void InputActionTracker::EnableAllActions() {
  for (Slot& slot : slots_) ClearSlot(slot, kFreshFlags);
}

void InputActionTracker::DisableAllActions() {
  for (Slot& slot : slots_) ClearSlot(slot, kDisabledFlags);
}

void InputActionTracker::Update(int source, int index, bool updateDown, bool down, bool updateValue, float value,
                                bool updateDirection, const float direction[4], bool rotate) {
  if (!IsSourceActive(source) || !ValidIndex(index)) return;
  Slot& slot = slots_[index];
  if (!(slot.flags & kTracked)) return;
  const int owner = slot.flags >> 3;
  if (owner != source) {
    // An inactive holder blocks nobody. A fresh slot belongs to level 5, so with that level
    // inactive, local input (0) takes it. The network (2) can then take it over, and local input
    // is refused for as long as level 2 stays active.
    if (IsSourceActive(owner) && source < owner) return;  // a higher active level holds the slot
    // The low three bits keep the tracked and down state through the change of holder.
    slot.flags = uint8_t((slot.flags & 0x7) | (source << 3));
  }

  if (updateDown) {
    const bool isDown = (slot.flags & kDown) != 0;
    if (down != isDown) {
      slot.previousDownChangeTime = slot.downChangeTime;
      slot.downChangeTime = frameTime_;
      slot.flags = uint8_t(down ? (slot.flags | kDown) : (slot.flags & ~kDown));
    }
    // Runs on every update with down true, even if the slot was already down, and not on release.
    // The new direction and value are not stored yet at this point.
    if (down && owner_ && downCallback_) downCallback_(owner_, kTrackerDownEvent, index);
  }

  // Only the first three components decide whether the direction changed; the fourth is just
  // copied along.
  if (updateDirection && direction &&
      (direction[0] != slot.direction[0] || direction[1] != slot.direction[1] || direction[2] != slot.direction[2])) {
    float turned[4] = {direction[0], direction[1], direction[2], direction[3]};
    if (rotate && owner_) {
      const Vector3 v = QuaternionRotate(owner_->GetRotationQuaternion(), Vector3{turned[0], turned[1], turned[2], 0.0f});
      turned[0] = v.x;
      turned[1] = v.y;
      turned[2] = v.z;
    }
    std::memcpy(slot.previousDirection, slot.direction, sizeof(slot.direction));
    std::memcpy(slot.direction, turned, sizeof(slot.direction));
    if (owner_ && directionCallback_) directionCallback_(owner_, kTrackerDirectionEvent, index);
  }

  if (updateValue && value != slot.value) {
    slot.previousValue = slot.value;
    slot.valueChangeTime = frameTime_;
    slot.value = value;
    if (owner_ && valueCallback_) valueCallback_(owner_, kTrackerValueEvent, index);
  }
}

void InputActionTracker::SetDown(int source, int index, bool down) {
  Update(source, index, true, down, false, 0.0f, false, nullptr, false);
}

// Zero or a negative value releases the action.
void InputActionTracker::SetValue(int source, int index, float value) {
  Update(source, index, true, value > 0.0f, true, value, false, nullptr, false);
}

void InputActionTracker::SetDirection(int source, int index, const float direction[4], bool rotate) {
  Update(source, index, false, false, false, 0.0f, true, direction, rotate);
}

void InputActionTracker::RecordFrame() {
  // The time is taken before the feed so that this frame's changes carry this frame's stamp.
  frameTime_ = InputTimeMs();
  FeedFromInput();
}

void InputActionTracker::FeedFromInput() {
  if (!IsSourceActive(kTrackerLocalInput)) return;
  InputActionNetSink* network = nullptr;
  if (owner_ && (owner_->flags & Instance::kPlayerFlag) && g_networkLookup) network = g_networkLookup(owner_);
  for (int i = 0; i < kInputActionSlotCount; ++i) {
    const bool down = Input::IsActionTriggered(inputPlayer_, i, Input::kAccessToken);
    const float value = Input::GetActionValue(inputPlayer_, i, Input::kAccessToken);
    float direction[4];
    Input::GetActionDirection(direction, inputPlayer_, i, Input::kAccessToken);
    Update(kTrackerLocalInput, i, true, down, true, value, true, direction, false);
    // The record gets the raw local input, even where a higher level holds the slot and Update
    // refused it.
    if (network) network->SetAction(i, down, value, direction);
  }
  if (network) network->Send();
}

// The value has the last word on the down state: a record with value 0 sets the slot down and then
// up again within the same frame time.
void InputActionTracker::ApplyNetworkAction(const NetworkInputAction& record) {
  if (!IsSourceActive(kTrackerNetwork)) return;
  SetDown(kTrackerNetwork, record.index, true);
  SetValue(kTrackerNetwork, record.index, record.value);
  Update(kTrackerNetwork, record.index, false, false, false, 0.0f, true, record.direction, false);
}

float InputActionTracker::GetStateFrames(int index, bool down) const {
  if (!ValidIndex(index)) return 0.0f;
  const Slot& slot = slots_[index];
  const bool isDown = (slot.flags & kDown) != 0;
  // If the slot has left the asked state, the change before the last one is when it entered it.
  // Down at 1000 ms, up at 1500 and frame time 2000 give 30 frames for down and 15 for up.
  const uint32_t since = isDown == down ? slot.downChangeTime : slot.previousDownChangeTime;
  // The unsigned difference stays right when the millisecond clock wraps. A slot that has not
  // changed since it was cleared counts from clock time 0.
  return float(int32_t(frameTime_ - since)) * 30.0f / 1000.0f;
}

}  // namespace zyn
