// A replicated instance's motion: the master takes its instance's position and rotation
// into the datasets and sends them when the motion changes character; a duplica moves its
// instance to what arrived (extrapolated between samples).
#include <cmath>
#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceOrientation.h"
#include "game/net/extrapolation/PHBDRModel.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/instances/PositionSendDecision.h"
#include "game/net/instances/RotationEncoding.h"

namespace zyn {

namespace {

constexpr uint32_t kMotionAxes = 3;

// These overloads let the loops below pair an axis number with its bit in the synchronization
// flags; any number above 1 means z.
float Axis(const Vector3& v, uint32_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float& Axis(Vector3& v, uint32_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float Axis(const Euler& e, uint32_t axis) { return axis == 0 ? e.x : axis == 1 ? e.y : e.z; }
float& Axis(Euler& e, uint32_t axis) { return axis == 0 ? e.x : axis == 1 ? e.y : e.z; }

}  // namespace

// Fills only the synchronized channels; the others keep their last value. A position that is not
// finite is refused before any channel is written.
bool NetInstance::TakePosition() {
  const Vector3& position = gameInstance_->position;
  if (!position.IsFinite()) return false;
  float* channels[kMotionAxes] = {&m_dsPos.m_x, &m_dsPos.m_y, &m_dsPos.m_z};
  for (uint32_t axis = 0; axis < kMotionAxes; ++axis) {
    if ((syncFlags_ & (1u << axis)) != 0) *channels[axis] = Axis(position, axis);
  }
  return true;
}

// Shared by Update and LateUpdate. The decision keeps its state in positionSend_ from call to
// call, and kind 0 leaves the extrapolation untouched.
void NetInstance::ApplyPositionDecision(float dt) {
  const float position[kMotionAxes] = {m_dsPos.m_x, m_dsPos.m_y, m_dsPos.m_z};
  const PositionSend send = DecidePositionSend(positionSend_, position, dt);
  if (send.kind == 0) return;
  m_dsPos.SetExtrapolationState(send.kind);
  // Each advance starts from the state the previous one left, so the state is read again on every
  // pass.
  for (uint8_t i = 0; i < send.advances; ++i) {
    m_dsPos.ApplyExtrapolationState(Corvane::PHBDRModel::StepState(m_dsPos.GetExtrapolationState()));
  }
}

void NetInstance::Update(float dt) {
  if (!IsPositionSynchronized() && !forcedPending_) return;
  if (!IsADuplicationMaster() || gameInstance_ == nullptr) return;
  // Returning here leaves a forced position pending for a later update.
  if (!TakePosition()) return;
  const bool forced = forcedPending_;
  // Has to follow TakePosition, which would otherwise overwrite the forced place. All three axes
  // are set, whatever the synchronization flags say.
  if (forced) {
    m_dsPos.m_x = forcedPosition_.x;
    m_dsPos.m_y = forcedPosition_.y;
    m_dsPos.m_z = forcedPosition_.z;
    positionSend_.pendingKind = CombineUpdateKind(positionSend_.pendingKind, kPositionReset);
  }
  ApplyPositionDecision(dt);
  // A forced position goes out even when updates are off or position is not synchronized, and is
  // then used up.
  if ((updatesEnabled_ && IsPositionSynchronized()) || forced) {
    UpdateDataSet(&m_dsPos);
    forcedPending_ = false;
  }
}

void NetInstance::LateUpdate() {
  if (!IsADuplicationMaster() || gameInstance_ == nullptr || !IsPositionSynchronized()) return;
  if (!TakePosition()) return;
  // Passes zero elapsed time, so this extra decision adds none to what Update passed in.
  ApplyPositionDecision(0.0f);
  UpdateDataSet(&m_dsPos);
}

// Only fills the rotation datasets; PostUpdate sends them right afterwards.
void NetInstance::SendState() {
  if (!IsADuplicationMaster() || gameInstance_ == nullptr || !IsRotationSynchronized()) return;
  const Euler& rotation = gameInstance_->rotation;
  int16_t stored[kMotionAxes] = {m_dsRot.m_x, m_dsRot.m_y, m_dsRot.m_z};
  float radians[kMotionAxes];
  for (uint32_t axis = 0; axis < kMotionAxes; ++axis) {
    const bool synchronized = (syncFlags_ & (0x10u << axis)) != 0;
    // An axis that is not synchronized gets its own stored value back, so the instance's rotation
    // on it is not picked up.
    radians[axis] = synchronized ? Axis(rotation, axis) : DecodeMilliradians(stored[axis]);
    if (!std::isfinite(radians[axis])) return;  // a broken rotation is not sent
  }
  const RotationChange change = EncodeRotation(stored, radians, rotating_);
  m_dsRot.m_x = stored[0];
  m_dsRot.m_y = stored[1];
  m_dsRot.m_z = stored[2];
  if (change.kind != 0) m_dsRot.SetExtrapolationState(change.kind);
  m_dsRotMin.m_z = radians[2];
}

void NetInstance::SynchronizeToInstance() {
  if (IsSettledMaster() || gameInstance_ == nullptr) return;
  if (!IsPositionSynchronized() && !forcedPending_) return;
  // A pending forced position is applied even when synchronization would be skipped.
  if (IsPositionSynchronized() && !forcedPending_ && SkipsSynchronization()) return;
  Vector3 position = gameInstance_->position;
  if (IsPositionSynchronized()) {
    const float received[kMotionAxes] = {m_dsPos.m_x, m_dsPos.m_y, m_dsPos.m_z};
    for (uint32_t axis = 0; axis < kMotionAxes; ++axis) {
      if ((syncFlags_ & (1u << axis)) != 0) {
        // Each axis has three outcomes: the received value, the base value when the keep bit is
        // set, or otherwise the instance's present value.
        Axis(position, axis) = received[axis];
      } else if ((syncFlags_ & kKeepBasePosition) != 0) {
        Axis(position, axis) = Axis(basePosition_, axis);
      }
    }
  }
  // Read before the pending flag is cleared below, since the last line of the method still needs
  // the answer.
  const bool teleport = forcedPending_ && teleport_;
  if (forcedPending_) {
    // Replaces the whole vector, including axes just filled from the dataset.
    position = forcedPosition_;
    forcedPending_ = false;
  }
  if (!position.IsFinite()) return;
  SetInstancePosition(*gameInstance_, position);
  // A teleport leaves no motion behind it: the instance was never between the two places.
  if (teleport) gameInstance_->previousPosition = position;
}

void NetInstance::ApplyFromDuplica() {
  if (IsSettledMaster() || gameInstance_ == nullptr || !IsRotationSynchronized() || SkipsSynchronization()) return;
  Euler rotation = gameInstance_->rotation;
  const int16_t received[kMotionAxes] = {m_dsRot.m_x, m_dsRot.m_y, m_dsRot.m_z};
  for (uint32_t axis = 0; axis < kMotionAxes; ++axis) {
    if ((syncFlags_ & (0x10u << axis)) != 0) {
      Axis(rotation, axis) = DecodeMilliradians(received[axis]);
    } else if ((syncFlags_ & kKeepBaseRotation) != 0) {
      Axis(rotation, axis) = Axis(baseRotation_, axis);
    }
  }
  // The old rotation has to be saved before it is overwritten, so that the previous and current
  // values span this step.
  gameInstance_->previousRotation = gameInstance_->rotation;
  gameInstance_->rotation = rotation;
}

void NetInstance::PostUpdate() {
  if (gameInstance_ != nullptr) {
    // An instance hanging on a parent stops sending its own motion unless it was bound to update
    // always. Update reads this flag too.
    updatesEnabled_ = alwaysUpdate_ || gameInstance_->parent == nullptr;
    if (updatesEnabled_ && IsRotationSynchronized()) {
      SendState();
      UpdateDataSet(&m_dsRot);
      UpdateDataSet(&m_dsRotMin);
    }
  }
  RunNetSyncTriggers();
  // Only the settled master looks for a lost carrier, since the detachment it may trigger is sent
  // on to the duplicas.
  if (IsSettledMaster()) CheckCarrier();
}

void NetInstance::PreUpdate() { RunNetSyncTriggers(); }

}  // namespace zyn
