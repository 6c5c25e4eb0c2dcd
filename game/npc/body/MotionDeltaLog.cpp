/*
 * Moves a tracked instance on behalf of numbered motion slots and records the change. The setters
 * and captures all pass through MayWrite, which also counts accepted and refused writes. A setter
 * takes its delta from the target's present value and then overwrites it, while a capture finds
 * the target already moved and measures against the remembered value. Track has to come first, as
 * without a target every write and capture answers false.
 */
#include "game/npc/body/MotionDeltaLog.h"

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/body/NpcBodyStats.h"

namespace {

// Plain subtraction without wrapping: a turn from 3.1 to -3.1 gives -6.2, not the short way round.
// The rotation order is that of the new value.
zyn::Euler EulerDifference(const zyn::Euler& to, const zyn::Euler& from) {
  return {to.x - from.x, to.y - from.y, to.z - from.z, to.order};
}

zyn::Vector3 PositionDifference(const zyn::Vector3& to, const zyn::Vector3& from) {
  zyn::Vector3 delta = to;
  delta.SubAssign(from);
  return delta;
}

bool InNetworkPlay() { return GetNpcNetwork().Role() != NpcNetRole::kOffline; }

}  // namespace

// Starting from the target's present pose makes the first capture measure only movement made after
// this call.
void MotionDeltaLog::Track(zyn::Instance* target, bool checkWrites) {
  target_ = target;
  checkWrites_ = checkWrites ? 1u : 0u;
  refusedWrites_ = 0;
  for (MotionDelta& delta : deltas_) delta = {};
  lastPosition_ = target != nullptr ? target->position : zyn::Vector3{};
  lastOrientation_ = target != nullptr ? target->rotation : zyn::Euler{0, 0, 0, 0};
}

bool MotionDeltaLog::MayWrite(int32_t slot, int32_t channel) {
  if (target_ == nullptr) return false;
  NpcBodyStats& stats = GetNpcBodyStats();
  // Bodies without an NPC's state control take every write.
  const NpcComponent* npc = checkWrites_ != 0 ? GetInstanceNpcComponent(target_) : nullptr;
  // The state control is asked with the slot number as given, not the folded one: slot 20 is asked
  // about as 20, though its delta lands in slot 16.
  if (npc == nullptr || npc->MayWriteMotion(slot, channel)) {
    ++stats.motionWrites;
    return true;
  }
  ++refusedWrites_;
  ++stats.motionWritesRefused;
  return false;
}

bool MotionDeltaLog::SetPosition(int32_t slot, const zyn::Vector3& position) {
  if (!MayWrite(slot, NpcComponent::kMotionTranslationChannel)) return false;
  // The delta must be taken before the target is overwritten, or it would always be zero.
  deltas_[SlotIndex(slot)].position = PositionDifference(position, target_->position);
  target_->position = position;
  lastPosition_ = position;
  return true;
}

bool MotionDeltaLog::SetOrientation(int32_t slot, const zyn::Euler& value) {
  if (!MayWrite(slot, NpcComponent::kMotionRotationChannel)) return false;
  deltas_[SlotIndex(slot)].orientation = EulerDifference(value, target_->rotation);
  target_->rotation = value;
  lastOrientation_ = value;
  return true;
}

bool MotionDeltaLog::SetTransform(int32_t slot, const zyn::Matrix& transform) {
  if (!MayWrite(slot, NpcComponent::kMotionRotationChannel)) return false;
  zyn::Euler value;
  value.FromMatrix(transform);
  deltas_[SlotIndex(slot)].orientation = EulerDifference(value, target_->rotation);
  target_->rotation = value;
  const zyn::Vector3 translation = transform.GetTranslation();
  target_->position.x = translation.x;
  target_->position.y = translation.y;
  target_->position.z = translation.z;
  lastOrientation_ = value;
  return true;
}

bool MotionDeltaLog::CapturePosition(int32_t slot) {
  // MayWrite refuses a null target too, but the refusal branch below writes to the target, so null
  // has to leave first.
  if (target_ == nullptr) return false;
  if (!MayWrite(slot, NpcComponent::kMotionTranslationChannel)) {
    target_->position = lastPosition_;
    return false;
  }
  deltas_[SlotIndex(slot)].position = PositionDifference(target_->position, lastPosition_);
  lastPosition_ = target_->position;
  return true;
}

bool MotionDeltaLog::CaptureOrientation(int32_t slot) {
  if (target_ == nullptr) return false;
  if (!MayWrite(slot, NpcComponent::kMotionRotationChannel)) {
    target_->rotation = lastOrientation_;
    return false;
  }
  deltas_[SlotIndex(slot)].orientation = EulerDifference(target_->rotation, lastOrientation_);
  lastOrientation_ = target_->rotation;
  return true;
}

bool LogPositionOnline(MotionDeltaLog& ownerLog, const zyn::Vector3& position, int32_t slot) {
  // Offline, neither log nor target is touched. Online, false means the slot was refused or the
  // log tracks nothing.
  return InNetworkPlay() && ownerLog.SetPosition(slot, position);
}

bool LogOrientationOnline(MotionDeltaLog& ownerLog, const zyn::Euler& value, int32_t slot) {
  return InNetworkPlay() && ownerLog.SetOrientation(slot, value);
}
