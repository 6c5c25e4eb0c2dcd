// The NPC's motion corrections: every write of its instance's position and rotation goes
// through the correction log here, and none happens on a network client.

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"

bool NpcComponent::RootMotionOn() const { return locomotion.settings != nullptr && locomotion.settings->clientMotion; }

bool NpcComponent::CorrectPosition(const zyn::Vector3& position, uint32_t source, const char* label) {
  // On a client the transform comes from replication: the correction counts as done.
  if (!RunsNpcMovement()) return true;
  return locomotion.corrections.WritePosition(*this, source, position, label);
}

void NpcComponent::CorrectRotation(const zyn::Quaternion& rotation, uint32_t source, const char* label) {
  if (!RunsNpcMovement()) return;
  zyn::Euler angles;
  angles.FromQuaternion(rotation);
  locomotion.corrections.WriteRotation(*this, source, angles, label);
}

void NpcComponent::CorrectRotationFromMatrix(const zyn::Matrix& matrix, uint32_t source, const char* label) {
  zyn::Euler angles;
  zyn::MatrixToEuler(&angles, matrix, zyn::kEulerOrderXYZr);
  CorrectEulerRotation(angles, source, label);
}

void NpcComponent::CorrectEulerRotation(const zyn::Euler& angles, uint32_t source, const char* label) {
  if (!RunsNpcMovement()) return;
  locomotion.corrections.WriteRotation(*this, source, angles, label);
}

bool NpcComponent::AddYaw(float angle, uint32_t source) {
  if (instance == nullptr || !RunsNpcMovement()) return false;
  zyn::Euler turned = instance->rotation;
  turned.z += angle;
  return locomotion.corrections.WriteRotation(*this, source, turned, nullptr);
}
