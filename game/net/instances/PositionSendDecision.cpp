#include "game/net/instances/PositionSendDecision.h"

#include <cmath>
#include <cstdint>

namespace zyn {

namespace {

constexpr uint32_t kPositionAxes = 3;
constexpr uint8_t kHighBit = 0x80;
constexpr uint8_t kLowBits = 0x7F;
// Below it the object does not move with a direction worth turning from.
constexpr float kMovingSpeed = 0.01f;
// cos 50 degrees: a turn of at least that much is a change.
constexpr float kTurnCosine = 0.64278761f;
// Every velocity component within it: the object stands.
constexpr float kStillComponent = 1.0f / 16384.0f;
// The previous speed above which standing counts as having stopped.
constexpr float kStoppingSpeed = 0.1f;
// Speed changes within it are steady motion.
constexpr float kSpeedChange = 0.1f;
// Squared accelerations within them are gentle when speeding up or slowing down.
constexpr float kGentleStartSquared = 0.1f;
constexpr float kGentleBrakeSquared = 1.0f;
// Braking hard below this speed is a stop.
constexpr float kBrakeToStopSpeed = 3.0f;

float Dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

uint8_t CombineUpdateKind(uint8_t pending, uint8_t next) {
  const uint8_t low = pending & kLowBits;
  const uint8_t taken = low == 0 || low > next ? next : low;
  return static_cast<uint8_t>((pending & kHighBit) | taken);
}

PositionSend DecidePositionSend(PositionSendState& state, const float position[3], float dt) {
  float velocity[kPositionAxes] = {0.0f, 0.0f, 0.0f};
  if (dt > 0.0f) {
    for (uint32_t axis = 0; axis < kPositionAxes; ++axis) velocity[axis] = (position[axis] - state.previous[axis]) / dt;
  }
  const float* previousVelocity = state.velocity;
  const float speed = std::sqrt(Dot(velocity, velocity));
  const float previousSpeed = std::sqrt(Dot(previousVelocity, previousVelocity));
  uint8_t kind = state.pendingKind;
  if (speed > kMovingSpeed && previousSpeed > 0.0f &&
      Dot(velocity, previousVelocity) <= kTurnCosine * speed * previousSpeed) {
    kind = CombineUpdateKind(kind, kPositionChange);
  }
  bool still = true;
  for (uint32_t axis = 0; axis < kPositionAxes; ++axis) still = still && std::fabs(velocity[axis]) < kStillComponent;
  if (still && previousSpeed > kStoppingSpeed) {
    kind = CombineUpdateKind(kind, kPositionStop);
    state.motion = MotionState::kStopped;
  } else if (dt > 0.0f) {
    float acceleration[kPositionAxes];
    for (uint32_t axis = 0; axis < kPositionAxes; ++axis) acceleration[axis] = (velocity[axis] - previousVelocity[axis]) / dt;
    const float accelerationSquared = Dot(acceleration, acceleration);
    const float speedChange = speed - previousSpeed;
    if (speedChange >= kSpeedChange) {
      if (!(previousSpeed > 0.0f || accelerationSquared <= kGentleStartSquared)) kind = CombineUpdateKind(kind, kPositionChange);
      state.motion = MotionState::kSpeedingUp;
    } else if (speedChange > -kSpeedChange) {
      state.motion = MotionState::kSteady;
    } else {
      if (accelerationSquared > kGentleBrakeSquared) {
        kind = CombineUpdateKind(kind, speed >= kBrakeToStopSpeed ? kPositionChange : kPositionStop);
      }
      state.motion = MotionState::kSlowingDown;
    }
  }
  for (uint32_t axis = 0; axis < kPositionAxes; ++axis) {
    state.previous[axis] = position[axis];
    state.velocity[axis] = velocity[axis];
  }
  state.pendingKind = 0;
  PositionSend send;
  send.kind = kind;
  if (kind == kPositionChange) send.advances = state.previousKind != 0 ? 2 : 1;
  state.previousKind = kind;
  return send;
}

}  // namespace zyn
