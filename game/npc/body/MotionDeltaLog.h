// The last position and orientation written to a tracked instance and the change each motion
// slot made with its last write, so network play can replay what moved the body.
//
//   MotionDeltaLog log;
//   log.Track(&instance, /*checkWrites=*/true);
//   if (!log.SetPosition(slot, wanted)) { /* the slot may not move this body now */ }
//   LogPositionOnline(owner.motionLog, wanted, slot);  // an action graph's write: logged online only
#pragma once

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"

namespace zyn {
class Instance;
struct Matrix;
}  // namespace zyn

/// The change one write made: position and orientation (Euler angles, lane by lane).
struct MotionDelta {
  zyn::Vector3 position = {};
  zyn::Euler orientation = {0, 0, 0, 0};
};

class MotionDeltaLog {
 public:
  /// Slot numbers at or above this (and negative ones) share the last delta slot.
  static constexpr int32_t kSharedSlot = 16;
  static constexpr int32_t kDeltaSlots = kSharedSlot + 1;

  /// Tracks `target` (null tracks nothing); remembers its present position and orientation as
  /// the last ones written; `checkWrites` asks the target's state control before each write.
  void Track(zyn::Instance* target, bool checkWrites);

  /// Moves the target to `position` when the slot may write its translation.
  bool SetPosition(int32_t slot, const zyn::Vector3& position);
  /// Turns the target to `value` when the slot may write its rotation.
  bool SetOrientation(int32_t slot, const zyn::Euler& value);
  /// Places the target at the transform's translation with its rotation when the slot may
  /// write the rotation.
  bool SetTransform(int32_t slot, const zyn::Matrix& transform);
  /// Logs how far something else moved the target since the last write; refused, the target
  /// goes back to the last written position.
  bool CapturePosition(int32_t slot);
  /// The same for the orientation.
  bool CaptureOrientation(int32_t slot);

  /// The delta of a slot number (numbers past the shared slot read the shared one).
  const MotionDelta& Delta(int32_t slot) const { return deltas_[SlotIndex(slot)]; }
  const zyn::Vector3& LastPosition() const { return lastPosition_; }
  const zyn::Euler& LastOrientation() const { return lastOrientation_; }
  zyn::Instance* Target() const { return target_; }
  /// Writes refused by the target's state control since tracking began.
  uint32_t RefusedWrites() const { return refusedWrites_; }

 private:
  static int32_t SlotIndex(int32_t slot) { return slot < 0 || slot > kSharedSlot ? kSharedSlot : slot; }
  bool MayWrite(int32_t slot, int32_t channel);

  MotionDelta deltas_[kDeltaSlots] = {};
  zyn::Instance* target_ = nullptr;
  uint32_t checkWrites_ = 0;
  uint32_t refusedWrites_ = 0;
  zyn::Euler lastOrientation_ = {0, 0, 0, 0};
  zyn::Vector3 lastPosition_ = {};
};

/// Writes `position` through the owner's log in network play, so the other stations can replay
/// the move; without a network layer nothing is logged and the answer is false (the caller
/// writes the instance itself). True when the log took the write.
bool LogPositionOnline(MotionDeltaLog& ownerLog, const zyn::Vector3& position, int32_t slot);
/// The same for the orientation value.
bool LogOrientationOnline(MotionDeltaLog& ownerLog, const zyn::Euler& value, int32_t slot);
