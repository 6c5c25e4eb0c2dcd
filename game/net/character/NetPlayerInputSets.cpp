// The replicated player's input-action, camera, animation and cover datasets.

#include <cmath>
#include <cstdint>

#include "game/net/character/NetPlayer.h"
#include "game/net/character/NetPlayerAngleBytes.h"
#include "game/net/character/NetPlayerBody.h"

namespace zyn {

int8_t NetPlayer::WorldPitchByteOf(float radians) { return WorldPitchByte(radians); }

// Stores the parts of the action that moved far enough and marks the dataset as changed;
// SendInputActions does the sending later, so several records between two sends share one update.
void NetPlayer::RecordInputAction(uint32_t action, bool active, float analog, const Vector3& direction) {
  if (action != kReplicatedInputAction || !IsSettledMaster()) return;
  // A master that was never prepared holds no element 116 to write.
  if (m_dsInputActions.m_VecActive.Size() <= action || m_dsInputActions.m_VecAnalog.Size() <= action ||
      m_dsInputActions.m_VecDirection.Size() <= action) {
    return;
  }
  // State, analog value and direction are tested separately, and one of them changing is enough to
  // mark the whole set.
  if (m_dsInputActions.m_VecActive[action].value.m_bActive != active) {
    Corvane::DDLClassMetaType<Corvane::NetPlayerInputActionsActive> record;
    record.value.m_bActive = active;
    m_dsInputActions.m_VecActive.Set(action, record);
    inputActionsChanged_ = true;
  }
  // Squaring drops the sign, so the threshold applies to the squared step: 0.2 to 0.5 counts as
  // 0.09. The comparison is with the last stored value, so slow drift adds up until it passes.
  const double analogStep = static_cast<double>(m_dsInputActions.m_VecAnalog[action].value.m_Analog) - analog;
  if (analogStep * analogStep > kAnalogThreshold) {
    Corvane::DDLClassMetaType<Corvane::NetPlayerInputActionsAnalog> record;
    record.value.m_Analog = analog;
    m_dsInputActions.m_VecAnalog.Set(action, record);
    inputActionsChanged_ = true;
  }
  const NetVector3& stored = m_dsInputActions.m_VecDirection[action].value;
  const Vector3 step = {stored.m_x - direction.x, stored.m_y - direction.y, stored.m_z - direction.z, 0.0f};
  // Uses the length of the difference, so small changes on several axes count together.
  if (step.Length() > kDirectionThreshold) {
    Corvane::DDLClassMetaType<NetVector3> record;
    record.value.m_x = direction.x;
    record.value.m_y = direction.y;
    record.value.m_z = direction.z;
    m_dsInputActions.m_VecDirection.Set(action, record);
    inputActionsChanged_ = true;
  }
}

void NetPlayer::SendInputActions() {
  // The flag is cleared only after a send. On a copy that isn't a settled master it stays set and
  // the change waits.
  if (!inputActionsChanged_ || !IsSettledMaster()) return;
  Send(m_dsInputActions);
  inputActionsChanged_ = false;
}

// Called from the dataset hook when an update reaches a duplica. It needs a character that the
// body layer knows as a player; without one the values stay in the dataset unapplied.
void NetPlayer::ApplyInputActions() {
  Instance* instance = GetGameInstance();
  NetPlayerBody& body = GetNetPlayerBody();
  if (instance == nullptr || !body.IsPlayer(*instance)) return;
  const uint32_t action = kReplicatedInputAction;
  const auto& actions = m_dsInputActions;
  // A full update may carry shorter vectors than the 400 every station keeps: then there is
  // no element 116 to take.
  if (actions.m_VecActive.Size() <= action || actions.m_VecAnalog.Size() <= action ||
      actions.m_VecDirection.Size() <= action) {
    return;
  }
  const NetVector3& direction = actions.m_VecDirection[action].value;
  body.SetInputAction(*instance, action, actions.m_VecAnalog[action].value.m_Analog,
                      {direction.m_x, direction.m_y, direction.m_z, 0.0f}, actions.m_VecActive[action].value.m_bActive);
}

void NetPlayer::SetCameraYawOffset(float offset) { m_dsCameraInformation.m_yawOffset = YawOffsetByte(offset); }

void NetPlayer::SetRotatedAimYaw(float value) {
  // Truncated toward zero and held to the field; a value that is not finite is not taken.
  constexpr float kLimit = 32767.0f;
  // The range is checked before the cast, because converting a float that doesn't fit in int16_t
  // is undefined. 12.9 is stored as 12 and -12.9 as -12, so a change within the same whole number
  // sends nothing.
  if (!std::isfinite(value) || value > kLimit || value < -kLimit) return;
  const auto yaw = static_cast<int16_t>(value);
  if (yaw == m_dsCameraRotatedAim.m_yawOffset_FromFirstAim) return;
  m_dsCameraRotatedAim.m_yawOffset_FromFirstAim = yaw;
  rotatedAimChanged_ = true;
}

// Reports a received value once, by comparing it with the one taken last. A value that changes and
// returns between two calls goes unnoticed, and `yaw` is written only on true.
bool NetPlayer::TakeChangedRotatedAim(int16_t* yaw) {
  const int16_t received = m_dsCameraRotatedAim.m_yawOffset_FromFirstAim;
  if (received == takenRotatedAim_) return false;
  takenRotatedAim_ = received;
  *yaw = received;
  return true;
}

void NetPlayer::SetGraphGoalState(uint32_t kind, uint8_t value) {
  // Converted before the comparison so both sides are signed: 200 becomes -56, which would never
  // equal a raw 200.
  const auto goal = static_cast<int8_t>(value);
  if (kind != kGoalStateBySpeed || goal == m_dsAnimGraphRTValues.m_graphGoalStateBySpeed) return;
  m_dsAnimGraphRTValues.m_graphGoalStateBySpeed = goal;
  animValuesChanged_ = true;
}

void NetPlayer::SetFacingGoalAngle(uint32_t input, float degrees) {
  if (input != animInputs_.facingGoal) return;
  // The angle is reduced to its byte first, so the change test works on what would really be sent,
  // against the last accepted value.
  const int8_t facing = FacingAngleByte(degrees);
  if (!IsFacingChangeSent(m_dsAnimGraphRTValues.m_playerFacingGoalAngle, facing)) return;
  m_dsAnimGraphRTValues.m_playerFacingGoalAngle = facing;
  animValuesChanged_ = true;
}

void NetPlayer::SetEnemiesInRadius(uint32_t input, uint8_t value) {
  // Any non-zero input counts as true, so going from 1 to 3 is no change.
  const bool enemies = value != 0;
  if (input != animInputs_.enemiesInRadius || enemies == m_dsCombatStatus.m_enemiesInRadius) return;
  m_dsCombatStatus.m_enemiesInRadius = enemies;
  combatStatusChanged_ = true;
}

void NetPlayer::SetCoverFlags(bool b0, bool b1, bool b2, bool b3) {
  if (!IsSettledMaster()) return;
  // Packs the four flags into one byte: b0 and b2 alone give 0x1 | 0x4 = 5. The last bit is the
  // one PreUpdate reads on a duplica for the camera's shoulder.
  const auto flags = static_cast<int8_t>((b0 ? 0x1 : 0) | (b1 ? 0x2 : 0) | (b2 ? 0x4 : 0) | (b3 ? kCoverLeftShoulder : 0));
  if (flags == m_dsCover.m_Values) return;
  m_dsCover.m_Values = flags;
  // Sent at once, unlike the animation and combat values that wait for PostUpdate; the equality
  // test above keeps repeated calls quiet.
  Send(m_dsCover);
}

}  // namespace zyn
