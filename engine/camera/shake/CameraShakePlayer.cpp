/*
 * Runs a fixed pool of shake slots from start to stop. Start reuses or claims a slot according to
 * the record's repeat mode, Step advances the active ones, and ApplyRotation and
 * GetFieldOfViewOffset read their results without changing them. Methods taking a record or an id
 * first resolve it to a slot number, with -1 for none. A slot's active flag decides whether it is
 * searched, stepped and applied.
 */
#include "engine/camera/shake/CameraShakePlayer.h"

#include "engine/core/log/Log.h"
#include "engine/core/math/Scalar.h"
#include "engine/resource/DTPDataSection.h"

namespace zyn {

namespace {

// Shakes are applied in a frame turned a quarter turn about X from the camera's.
Quaternion ShakeFrameTurn(float sign) { return Quaternion::FromAxisAngle({1.0f, 0.0f, 0.0f, 0.0f}, sign * kHalfPi); }

}  // namespace

// An id without data gives null silently; only data that fails to read is logged.
const CameraShakeRecord* CameraShakePlayer::FindRecord(uint32_t id) {
  uint32_t size = 0;
  const void* data = FindDTPData(id, &size);
  if (data == nullptr) return nullptr;
  const char* error = nullptr;
  const CameraShakeRecord* record = ReadCameraShakeRecord(data, size, &error);
  if (record == nullptr) Log("Camera shake %u: %s", id, error);
  return record;
}

int32_t CameraShakePlayer::Start(const CameraShakeRecord* record, float value) {
  if (record == nullptr) return -1;
  const int32_t mode = record->repeatMode;
  const int32_t playing = mode != CameraShakeRecord::kRepeatNewSlot ? FindSlot(record) : -1;
  if (playing >= 0) {
    CameraShakeSlot& slot = slots_[playing];
    if (mode == CameraShakeRecord::kRepeatIgnore) return -1;
    // In grow mode a weaker request adds to the running shake without restarting it: at scale 1
    // with repeat amount 0.25, a value of 0.5 gives scale 1.25, while a value of 1.5 restarts the
    // slot with 1.75.
    if (mode == CameraShakeRecord::kRepeatGrow && value < slot.scale) {
      slot.scale += record->repeatAmount;
      return playing;
    }
    slot.Start(record, value + record->repeatAmount);
    return playing;
  }
  for (int32_t i = 0; i < kSlotCount; ++i) {
    if (slots_[i].IsActive()) continue;
    slots_[i].Start(record, value);
    return i;
  }
  return -1;
}

int32_t CameraShakePlayer::StartById(uint32_t id, float value) { return Start(FindRecord(id), value); }

// Records are matched by address, not content, so a second copy of the same data counts as another
// shake.
int32_t CameraShakePlayer::FindSlot(const CameraShakeRecord* record) const {
  for (int32_t i = 0; i < kSlotCount; ++i) {
    if (slots_[i].IsActive() && slots_[i].data == record) return i;
  }
  return -1;
}

int32_t CameraShakePlayer::FindSlotById(uint32_t id) const {
  const CameraShakeRecord* record = FindRecord(id);
  return record != nullptr ? FindSlot(record) : -1;
}

bool CameraShakePlayer::IsSlotActive(int32_t slot) const { return IsSlotNumber(slot) && slots_[slot].IsActive(); }

// This is also the scale that Start compares a new value with in grow mode.
void CameraShakePlayer::SetSlotScale(int32_t slot, float scale) {
  if (IsSlotNumber(slot)) slots_[slot].scale = scale;
}

void CameraShakePlayer::SetSlotDelay(int32_t slot, float seconds) {
  if (IsSlotNumber(slot)) slots_[slot].delay = seconds;
}

void CameraShakePlayer::SetSlotEnvelope(int32_t slot, std::unique_ptr<ICameraShakeEnvelope> envelope) {
  if (IsSlotNumber(slot)) slots_[slot].SetEnvelope(std::move(envelope));
}

void CameraShakePlayer::StopSlotNow(int32_t slot) {
  if (IsSlotNumber(slot)) slots_[slot].flags &= ~CameraShakeSlot::kActive;
}

// When nothing plays the record, FindSlot gives -1, which StopSlotNow ignores, so no check is
// needed here.
void CameraShakePlayer::StopNow(const CameraShakeRecord* record) { StopSlotNow(FindSlot(record)); }

void CameraShakePlayer::StopNowById(uint32_t id) { StopSlotNow(FindSlotById(id)); }

void CameraShakePlayer::StopAllNow() {
  for (int32_t i = 0; i < kSlotCount; ++i) StopSlotNow(i);
}

void CameraShakePlayer::StopSlot(int32_t slot) {
  if (IsSlotNumber(slot)) slots_[slot].Stop();
}

void CameraShakePlayer::Stop(const CameraShakeRecord* record) { StopSlot(FindSlot(record)); }

void CameraShakePlayer::StopById(uint32_t id) { StopSlot(FindSlotById(id)); }

void CameraShakePlayer::StopAll() {
  for (int32_t i = 0; i < kSlotCount; ++i) StopSlot(i);
}

bool CameraShakePlayer::HasActiveSlots() const {
  for (const CameraShakeSlot& slot : slots_) {
    if (slot.IsActive()) return true;
  }
  return false;
}

void CameraShakePlayer::Step(float gameStep, float realStep) {
  for (int32_t i = 0; i < kSlotCount; ++i) {
    CameraShakeSlot& slot = slots_[i];
    if (!slot.IsActive()) {
      remainders_[i] = 0.0f;
      continue;
    }
    // A realTimeWeight of 0 follows the game step, 1 the real step, and values between mix the
    // two.
    const float d = remainders_[i] + (gameStep + slot.realTimeWeight * (realStep - gameStep));
    // For d = 0.04 the loop runs two ticks of 1/60 s and carries about 0.0067 on. For d = 0.01 it
    // runs once with h = 0.01 and carries nothing.
    const float h = d > kStep ? kStep : d;
    float simulated = 0.0f;
    do {
      slot.Simulate(h);
      simulated += h;
    } while (simulated + h < d);
    remainders_[i] = d - simulated;
  }
}

// Slots are chained, so their order matters: each offset is rotated by q as the earlier slots left
// it, and only then does the slot's own rotation join q. The closing quarter turn cancels the
// opening one, so without active slots the orientation stays the same apart from rounding.
void CameraShakePlayer::ApplyRotation(Quaternion* orientation, Vector3* position) const {
  const Quaternion identity = {0.0f, 0.0f, 0.0f, 1.0f};
  Quaternion q;
  QuaternionMultiply(&q, *orientation, ShakeFrameTurn(1.0f));
  Vector3 p = *position;
  for (const CameraShakeSlot& slot : slots_) {
    if (!slot.IsActive()) continue;
    const float w = slot.GetWeight() * globalScale;
    const Vector3 offset = QuaternionRotate(
        q, {slot.positionOffset.x * w, slot.positionOffset.y * w, slot.positionOffset.z * w, 0.0f});
    p.x += offset.x;
    p.y += offset.y;
    p.z += offset.z;
    Quaternion partial;
    // The weight sets how far to turn from no rotation towards the slot's full one; at 0 the slot
    // adds nothing.
    QuaternionSlerp(&partial, identity, slot.rotation, w);
    QuaternionMultiply(&q, q, partial);
  }
  QuaternionMultiply(orientation, q, ShakeFrameTurn(-1.0f));
  *position = p;
}

// Uses the same weight as ApplyRotation, so globalScale fades the field of view along with the
// movement. The sum is 0 when no slot is active.
float CameraShakePlayer::GetFieldOfViewOffset() const {
  float sum = 0.0f;
  for (const CameraShakeSlot& slot : slots_) {
    if (slot.IsActive()) sum += slot.GetWeight() * globalScale * slot.fieldOfViewOffset;
  }
  return sum;
}

}  // namespace zyn
