#pragma once
// Sixteen camera-shake slots stepped in fixed 1/60 s ticks and applied to a camera state.
// Every camera component and every render view owns one.
//
//   int32_t slot = shakes.StartById(shakeId, 1.0f);    // -1: missing, refused or all busy
//   shakes.Step(gameStep, realStep);                   // seconds
//   state.Finalize(&shakes);                           // shakes the camera
//   shakes.StopSlot(slot);                             // fades out when it has a fade-out

#include <cstdint>

#include "engine/camera/shake/CameraShakeSlot.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class CameraShakePlayer {
 public:
  static constexpr int32_t kSlotCount = 16;
  /// The fixed simulation step.
  static constexpr float kStep = 1.0f / 60.0f;

  /// Plays the record (below); the slot, or -1 when the repeat rule ignores it or every slot
  /// is busy.
  int32_t Start(const CameraShakeRecord* record, float value);
  /// Start with the design-data record of the id; -1 when it is missing or broken (logged).
  int32_t StartById(uint32_t id, float value);
  /// The first active slot playing the record, -1 when none.
  int32_t FindSlot(const CameraShakeRecord* record) const;
  int32_t FindSlotById(uint32_t id) const;
  /// Slot operations: an out-of-range slot number does nothing (false).
  bool IsSlotActive(int32_t slot) const;
  void SetSlotScale(int32_t slot, float scale);
  void SetSlotDelay(int32_t slot, float seconds);
  /// The slot owns the envelope object (destroyed at once for a bad slot number).
  void SetSlotEnvelope(int32_t slot, std::unique_ptr<ICameraShakeEnvelope> envelope);
  /// Ends a slot at once.
  void StopSlotNow(int32_t slot);
  void StopNow(const CameraShakeRecord* record);
  void StopNowById(uint32_t id);
  void StopAllNow();
  /// Fades a slot out (when it has a fade-out and is not already fading out), else ends it.
  void StopSlot(int32_t slot);
  void Stop(const CameraShakeRecord* record);
  void StopById(uint32_t id);
  void StopAll();
  bool HasActiveSlots() const;

  /// Steps every active slot by its mix of the game and real steps (seconds), in ticks of at
  /// most 1/60 s; at most one tick's remainder carries to the next frame.
  void Step(float gameStep, float realStep);
  /// Shakes an orientation and a position by every active slot.
  void ApplyRotation(Quaternion* orientation, Vector3* position) const;
  /// The active slots' field-of-view offsets, weighted.
  float GetFieldOfViewOffset() const;

  CameraShakeSlot& GetSlot(int32_t slot) { return slots_[slot]; }
  const CameraShakeSlot& GetSlot(int32_t slot) const { return slots_[slot]; }
  float GetRemainder(int32_t slot) const { return remainders_[slot]; }

  float globalScale = 1.0f;

 private:
  static bool IsSlotNumber(int32_t slot) { return slot >= 0 && slot < kSlotCount; }
  /// The checked record of a design-data id, null when missing or broken.
  static const CameraShakeRecord* FindRecord(uint32_t id);

  CameraShakeSlot slots_[kSlotCount];
  float remainders_[kSlotCount] = {};
};

}  // namespace zyn
