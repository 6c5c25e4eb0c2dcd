#pragma once
// The player's turn driver: an activity describes a turn once (target, axes, per-axis speed
// limits, acceleration and deceleration, an optional time limit and a speed curve) and the
// driver turns the player a little every frame through Player::RotateBy as motion source 0,
// never overshooting an axis, until a frame adds no rotation, when its completion callback
// runs.
//
//   driver.SetTargetUniform(0.1f, 0.0f, 0.0f, 0.0f, 0, 0, 2, nullptr, 0);  // curve 2
//   driver.SetTargetYaw(heading);
//   driver.Update(frameStep);                                             // once a frame
//
// The target frames are matrices with the axes as rows: a frame facing d has row 0 the side
// axis, row 1 the negated direction (forward is local -y) and row 2 the up axis.

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class TurnDriver;

/// One point of a speed curve: {duration in frame steps (0: holds until its angle floor
/// passes it), angle floor in degrees (0: none), speed factor}.
struct TurnCurvePoint {
  float duration;
  float angleFloor;
  float factor;
};

/// The owner and driver a callback is given.
using TurnFrameCallback = void (*)(Instance* owner, TurnDriver* driver, Matrix* out);
using TurnDoneCallback = void (*)(Instance* owner, TurnDriver* driver);

class TurnDriver {
 public:
  /// Target modes.
  static constexpr uint32_t kTargetNone = 0;
  static constexpr uint32_t kTargetAim = 1;
  static constexpr uint32_t kTargetFixed = 2;
  static constexpr uint32_t kTargetCallback = 3;
  /// The frame the owner had when the hold began; never recomputed.
  static constexpr uint32_t kTargetHold = 4;
  /// Turn modes: yaw only, pitch and yaw, all axes, a rotation by an angle step, a callback.
  static constexpr uint32_t kTurnYaw = 1;
  static constexpr uint32_t kTurnPitchYaw = 2;
  static constexpr uint32_t kTurnAllAxes = 3;
  static constexpr uint32_t kTurnByAngle = 4;
  static constexpr uint32_t kTurnByCallback = 5;
  /// Curves 0-3 are built in; an index from this on uses the custom curve.
  static constexpr uint32_t kCustomCurve = 4;

  /// The start state: no target, identity target frame, dirty and target-set.
  TurnDriver();
  void SetOwner(Instance* owner) { owner_ = owner; }
  Instance* Owner() const { return owner_; }

  // Set-up of the turn.
  void Reset();
  /// Reset, then the speeds; the current point becomes the built-in curve of the index, or for
  /// 4 and above the custom curve of `customCount` points (none: the walk stays at full speed).
  void Init(const Vector3& maximum, const Vector3& acceleration, const Vector3& deceleration, float timeLimit,
            uint8_t exactTiming, uint8_t axisLatch, uint32_t curve, const TurnCurvePoint* custom, uint32_t customCount);
  /// Init with each value repeated on the three axes.
  void SetTargetUniform(float maximum, float acceleration, float deceleration, float timeLimit, uint8_t exactTiming,
                        uint8_t axisLatch, uint32_t curve, const TurnCurvePoint* custom, uint32_t customCount);
  void ClearSpeed() { current_ = {}; }
  /// The speed limit on every axis; `latch` stops an axis once it reaches its target.
  void SetMaxSpeed(float speed, uint8_t latch);
  void SetMaxSpeedVector(const Vector3& speed, uint8_t latch);
  /// The time the turn should take (0: none); `exact` turns at the speed that meets it.
  void SetTimeLimit(float time, uint8_t exact);
  void SetAcceleration(float value);
  void SetDeceleration(float value);
  /// Restarts the walk on a built-in curve (0-3), or from 4 on the custom curve stored last.
  void SetCurve(uint32_t index);
  /// Stores a custom curve of `count` points (held by the caller) and restarts the walk on it.
  void SetCustomCurve(const TurnCurvePoint* points, uint32_t count);
  void SetTurnMode(uint32_t mode) { turnMode_ = mode; }
  void SetCallbacks(TurnFrameCallback turn, TurnDoneCallback done) {
    turnCallback_ = turn;
    doneCallback_ = done;
  }

  // Targets.
  void ResetTarget();
  /// A fixed frame turned by the heading (wrapped into (-pi, pi]) about z; always true.
  bool SetTargetYaw(float heading);
  /// A fixed frame facing the direction; always true.
  bool SetTargetDirection(const Vector3& direction);
  void SetTargetFrameFromAxes(const Vector3& forward, const Vector3& up);
  /// Aim at a live point, direction or frame (pointers held by the caller; may be null).
  void SetAimTarget(const Vector3* point, const Vector3* direction, const Matrix* frame);
  /// A fixed frame read through a live pointer (held by the caller; null keeps the frame).
  void SetFixedFrame(const Matrix* frame);
  void SetFrameCallback(TurnFrameCallback callback);
  void SetOffset(const Euler& angles, bool sideFollow);
  /// A fixed copy of the frame (no live frame).
  void SetTargetFrame(const Matrix& frame);
  /// Stops turning and holds the frame the owner has now.
  void HoldCurrentFrame();
  /// Aims at a fixed point.
  void SetTargetPoint(const Vector3& point);
  /// A yaw offset on the target; always true.
  bool SetYawOffset(float angle, bool sideFollow);
  /// The target frame now (computing it when dirty); out is returned.
  Matrix* ComputeTargetFrame(Matrix* out);
  Matrix* GetTargetFrame(Matrix* out);

  // The turning.
  /// The angle left against the target when the target-set flag is up; else the stored one.
  float UpdateAngleLeft(const Matrix& current, const Matrix& target);
  /// The curve's speed factor for a step, walking the curve.
  float CurveFactor(float step);
  /// The wanted per-axis speed for a step.
  Vector3 StepSpeed(float step);
  /// The current speed moved toward `wanted` within the acceleration limits; stored and returned.
  Vector3 LimitSpeed(const Vector3& wanted, float step);
  /// The new orientation from a per-axis step.
  void Turn(Matrix* out, const Vector3& step, const Matrix& current, const Matrix& target, float frameStep);
  /// The frame's turn of the owner's player (source 0); the completion callback when it adds
  /// nothing.
  void Update(float frameStep);
  /// The stored angle when no target was set since; else measured now without turning.
  float GetAngleLeft();

  float AngleLeft() const { return angleLeft_; }
  const Vector3& CurrentSpeed() const { return current_; }
  uint8_t AxisLatch() const { return axisLatch_; }
  float TimeLeft() const { return timeLeft_; }
  float Elapsed() const { return elapsed_; }
  uint32_t TargetMode() const { return targetMode_; }
  uint32_t TurnMode() const { return turnMode_; }
  uint32_t CurveIndex() const { return curveIndex_; }
  uint8_t ExactTiming() const { return exactTiming_; }
  const Vector3& MaximumSpeed() const { return maximum_; }
  const Vector3& Acceleration() const { return acceleration_; }
  const Vector3& Deceleration() const { return deceleration_; }
  /// The curve point the walk stands on (null: none).
  const TurnCurvePoint* CurrentPoint() const { return point_; }
  const Euler& Offset() const { return offset_; }
  const Matrix& TargetFrame() const { return targetFrame_; }
  float BigTurnAngle() const { return bigTurnAngle_; }
  uint32_t BigTurnTime() const { return bigTurnTime_; }

 private:
  void OwnerFrame(Matrix* out) const;
  // The walk restarts at the first point of the curve of the index.
  void StartCurve(uint32_t index);
  void MarkTargetSet() {
    dirty_ = 1;
    targetSet_ = 1;
  }

  // Target (the target frame's fields).
  Instance* owner_ = nullptr;
  uint32_t targetMode_ = kTargetNone;
  const Vector3* livePoint_ = nullptr;
  const Vector3* liveDirection_ = nullptr;
  const Matrix* liveFrame_ = nullptr;
  Vector3 targetPoint_ = {};
  Matrix targetFrame_;
  Euler offset_ = {0.0f, 0.0f, 0.0f, 1};
  uint8_t sideFollow_ = 0;
  uint8_t dirty_ = 1;
  Matrix cachedFrame_ = {};
  TurnFrameCallback frameCallback_ = nullptr;
  uint8_t targetSet_ = 1;

  // Turning.
  uint32_t turnMode_ = 0;
  uint32_t curveIndex_ = 0;
  uint8_t exactTiming_ = 0;
  uint8_t axisLatch_ = 0;
  Vector3 maximum_ = {};
  Vector3 current_ = {};
  Vector3 acceleration_ = {};
  Vector3 deceleration_ = {};
  float timeLeft_ = 0.0f;
  float elapsed_ = 0.0f;
  float timeInPoint_ = 0.0f;
  const TurnCurvePoint* custom_ = nullptr;
  const TurnCurvePoint* customEnd_ = nullptr;  ///< one past the custom curve's last point
  const TurnCurvePoint* point_ = nullptr;     ///< the walk's position
  const TurnCurvePoint* curveEnd_ = nullptr;  ///< one past the last point of the walked curve
  TurnFrameCallback turnCallback_ = nullptr;
  TurnDoneCallback doneCallback_ = nullptr;
  Quaternion relative_ = {0.0f, 0.0f, 0.0f, 1.0f};
  Vector3 axis_ = {};
  float angleLeft_ = 0.0f;
  Vector3 bigTurnAxis_ = {};
  float bigTurnAngle_ = 0.0f;
  uint32_t bigTurnTime_ = 0;
};

}  // namespace zyn
