// The player's rotation and source-vector bookkeeping: every turn goes through RotateBy with
// the number of the motion source that asks for it, so later code in the frame can tell how
// much each source turned the player.

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/services/PlayerAnimationService.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {
bool RotationBlocked(Player& player, uint32_t source) {
  return PlayerAnimationService::DrivesSource(GetPlayerAnimation().RootMotionMode(*player.instance), source, false);
}
}  // namespace

const Euler& Player::RotateBy(const Euler& delta, uint32_t source) {
  const uint32_t now = GetShellNeighbour().GameClockMs();
  if (now != motion.rotationStamp) {
    motion.rotationStamp = now;
    motion.rotationAtFrameStart = instance->rotation;
    for (Euler& bySource : motion.rotationBySource) bySource = {0.0f, 0.0f, 0.0f, bySource.order};
  }
  Euler step = delta;
  Euler base = instance->rotation;
  // While the animation drives a channel, the rotation stays where the player code last put it.
  // (The state control keeps no fallback state yet, which would leave every channel to the
  // player code.)
  if (RotationBlocked(*this, source)) {
    step = {0.0f, 0.0f, 0.0f, delta.order};
    base = motion.lastAppliedRotation;
  }
  if (source < kMotionSourceCount) {
    Euler& booked = motion.rotationBySource[source];
    booked.x += step.x;
    booked.y += step.y;
    booked.z += step.z;
  }
  instance->rotation = {base.x + step.x, base.y + step.y, base.z + step.z, instance->rotation.order};
  motion.lastAppliedRotation = instance->rotation;
  return instance->rotation;
}

void Player::ResetRotation(const Euler& rotation) {
  instance->rotation = rotation;
  motion.rotationAtFrameStart = rotation;
  motion.lastAppliedRotation = rotation;
  for (Euler& bySource : motion.rotationBySource) bySource = {0.0f, 0.0f, 0.0f, bySource.order};
  motion.rotationStamp = 0;
}

void Player::AddSourceVector(const Vector3& vector, uint32_t source) {
  if (source >= kSourceVectorCount) return;
  Vector3& sum = motion.sourceVectors[source];
  sum.x += vector.x;
  sum.y += vector.y;
  sum.z += vector.z;
}

void Player::SetSourceVector(const Vector3& vector, uint32_t source) {
  if (source < kSourceVectorCount) motion.sourceVectors[source] = vector;
}

Vector3 Player::GetSourceVector(uint32_t source) const {
  return source < kSourceVectorCount ? motion.sourceVectors[source] : Vector3{};
}

Vector3 Player::GetSourceTranslation(uint32_t source) const {
  return source < kMotionSourceCount ? motion.translationBySource[source] : Vector3{};
}

Vector3 Player::GetPreviousSourceVector(uint32_t source) const {
  return source < kMotionSourceCount ? motion.previousSourceVectors[source] : Vector3{};
}

Vector3 Player::GetSourceVectorDelta(uint32_t source) const {
  if (source >= kMotionSourceCount) return {};
  const Vector3& now = motion.sourceVectors[source];
  const Vector3& before = motion.previousSourceVectors[source];
  return {now.x - before.x, now.y - before.y, now.z - before.z, 0.0f};
}

void Player::EndSourceFrame() {
  for (uint32_t source = 0; source < kMotionSourceCount; ++source) {
    motion.previousSourceVectors[source] = motion.sourceVectors[source];
    motion.sourceVectors[source] = {};
  }
}

float Player::LevelKeepingHeading(uint32_t source) {
  Matrix m;
  m.FromEuler(instance->rotation);
  Euler angles;
  angles.FromMatrix(m);
  // The heading the matrix faces: its forward is row 1 negated.
  const float heading = HeadingOf({-m.m[1][0], -m.m[1][1], -m.m[1][2], 0.0f});
  RotateBy({0.0f - angles.x, 0.0f - angles.y, heading - angles.z, kEulerOrderDefault}, source);
  return heading;
}

void Player::AlignMoveGoalToHeading(float heading) {
  // The goal's heading is pi/2 - atan2(y, x) of its direction.
  moveHeading = WrapAngleTwoPi(heading);
  moveGoalDirection = {Sin(moveHeading), Cos(moveHeading), 0.0f, 0.0f};
}

}  // namespace zyn
