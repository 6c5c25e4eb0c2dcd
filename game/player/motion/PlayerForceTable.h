#pragma once
// The forces of the player's physics step: five slots, each a vector with the frame it is
// expressed in (world or the player's own frame), summed once a frame into the body's
// acceleration, by which the ballistic step then moves the body and changes its velocity. The
// body's motion record is the instance's ballistic component {velocity, acceleration,
// speed-limit vector}; the player's frame is the rotation of the instance's Euler angles.
//
//   player.forceTable.SetGravity(-1.79f, "Gravity Step");            // slot 0, world frame
//   player.forceTable.SetForce(2, PlayerForceTable::kFramePlayer, 0, -3, 0, "Run", 1.0f);
//   player.forceTable.Integrate(frameTime);                          // once a frame
//
// The reason texts name the caller; they are accepted and ignored. Main thread only.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class BallisticComponent;
class Instance;
struct Matrix;

/// One force: its vector (w is never written), its frame word and its scale.
struct PlayerForceSlot {
  Vector3 vector = {};
  uint32_t frame = 0;  ///< 0 off, 1 world, 2 the player's frame
  float scale = 0.0f;
};

class PlayerForceTable {
 public:
  static constexpr uint32_t kSlotCount = 5;
  /// Frame words: off, world, the player's own frame.
  static constexpr uint32_t kFrameOff = 0;
  static constexpr uint32_t kFrameWorld = 1;
  static constexpr uint32_t kFramePlayer = 2;
  /// Slots with a fixed use: gravity, the activities' movement force, the action graph's force.
  static constexpr uint32_t kGravitySlot = 0;
  static constexpr uint32_t kVerticalSpeedSlot = 1;
  static constexpr uint32_t kMovementSlot = 2;
  static constexpr uint32_t kGraphSlot = 4;
  /// The speed limits of the ballistic step (-1: no limit).
  enum SpeedLimit : uint32_t { kHorizontal, kVertical, kBackward, kForward, kSideways, kSpeedLimitCount };
  static constexpr float kNoLimit = -1.0f;

  /// Bound to the player's instance (may be null for a bare player), enabled, limits off.
  explicit PlayerForceTable(Instance* owner = nullptr);

  /// Stores a force; its frame word becomes 0 when x, y and z all lie strictly within
  /// 1/16384 of zero, so such a slot adds nothing.
  void SetForce(uint32_t slot, uint32_t frame, float x, float y, float z, const char* reason, float scale);
  /// Slot 0 := (0, 0, z) in world frame with scale 1 (frame word 0 for a near-zero z).
  void SetGravity(float z, const char* reason);
  /// Zeroes a slot; the body frame becomes world.
  void ClearSlot(uint32_t slot, const char* reason);
  void ClearAll(const char* reason);
  void SetGravityEnabled(uint8_t enabled) { enabled_ = enabled; }
  uint8_t IsEnabled() const { return enabled_; }

  /// A slot's vector in frame 1 or 2 (converted when its frame word differs); zero for any
  /// other frame or an unknown slot.
  Vector3 GetForce(uint32_t slot, uint32_t frame) const;
  /// The world-frame sum of the slots that are on (scales are not applied).
  Vector3 SumForces() const;
  /// A vector of the player's frame in world frame, and back.
  Vector3 ToWorld(const Vector3& v) const;
  Vector3 ToPlayerFrame(const Vector3& v) const;

  /// Stores a velocity given in `frame` as the body's velocity (converted to the body frame);
  /// the stored value, or null when the instance has no motion record.
  const Vector3* SetBodyVelocity(const Vector3& velocity, uint32_t frame, const char* reason);
  void SetBodyVelocityXYZ(uint32_t frame, float x, float y, float z, const char* reason);
  /// Gravity in slot 0 (or slot 0 off and the world frame when it is 0), then the velocity.
  void SetGravityAndBodyVelocity(uint32_t frame, float gravityZ, float x, float y, float z, const char* reason);
  /// The body's velocity in frame 1 or 2; zero for another frame or without a motion record.
  Vector3 GetBodyVelocity(uint32_t frame) const;
  /// Turns the motion record's three vectors into `frame` when it differs from the body frame
  /// (the body frame word itself is left to the next slot clear).
  void ConvertBodyFrame(uint32_t frame);

  /// Moves `position` by the body's velocity and acceleration over dt and applies the speed
  /// limits to the velocity left.
  void BallisticStep(Vector3& position, float dt);
  /// The frame's integration: the slots' sum becomes the acceleration, and the ballistic step
  /// moves the player (as motion source 1) and carries her velocity on over dt, or over the
  /// span FinishMoveWithin asked when shorter (asked once: the next frame moves over its whole
  /// step again). Nothing while disabled, without a motion record, or while the instance is
  /// driven by a parent other than its linked instance.
  void Integrate(float dt);
  /// The next integration moves the body over at most `frames` (a move that ends within the
  /// frame, such as an animation's last part); 0 or less asks nothing.
  void FinishMoveWithin(float frames) { finishWithin_ = frames > 0.0f ? frames : kNoFinish; }
  /// The span the next integration is held to; kNoFinish when none.
  float PendingFinish() const { return finishWithin_; }
  static constexpr float kNoFinish = -1.0f;
  /// Enables the table, clears the slots, keeps the world velocity as the player's source
  /// vector 8, puts z in slot 1 and makes the body velocity (0, 0, z in that frame).
  void ResetToVerticalSpeed(float z, const char* reason);

  uint32_t BodyFrame() const { return bodyFrame_; }
  const PlayerForceSlot& Slot(uint32_t slot) const { return slots_[slot]; }
  Instance* Owner() const { return instance_; }

  float speedLimits[kSpeedLimitCount];  ///< -1: no limit

 private:
  BallisticComponent* Record() const;
  void PlayerFrame(Matrix* out) const;

  Instance* instance_;
  uint32_t bodyFrame_ = kFrameWorld;
  uint8_t enabled_ = 1;
  float finishWithin_ = kNoFinish;
  PlayerForceSlot slots_[kSlotCount];
};

}  // namespace zyn
