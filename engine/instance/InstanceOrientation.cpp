/*
 * Converts rotations between forms by way of a matrix, and hands position changes and cloth
 * updates to the hierarchy attach parts in force. The setters overwrite the instance's rotation in
 * place, while the heading getter leaves it untouched.
 */
#include "engine/instance/InstanceOrientation.h"

#include "engine/core/math/Matrix.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/hierarchy/HierarchyAttachParts.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceFrameParts.h"

namespace zyn {

Euler GetInstanceHeadingAngles(const Instance& instance) {
  Matrix rotation;
  MatrixFromEulerZYX(&rotation, instance.rotation);
  Euler heading;
  heading.FromMatrix(rotation);
  return heading;
}

void SetInstanceRotationFromQuaternion(Instance& instance, const Quaternion& rotation) {
  Matrix matrix;
  QuaternionToMatrix(&matrix, rotation);
  MatrixToEuler(&instance.rotation, matrix, kEulerOrderXYZr);
}

void SetInstanceRotationFromEuler(Instance& instance, const Euler& angles) {
  Matrix matrix;
  matrix.FromEuler(angles);
  // The angles are fully read into the matrix before the rotation is written, so a caller may pass
  // the instance's own rotation.
  MatrixToEuler(&instance.rotation, matrix, kEulerOrderXYZr);
}

void SetInstancePosition(Instance& instance, const Vector3& position) {
  // The last argument is the only difference from MoveInstancePosition: true records the previous
  // position.
  HierarchyAttachPartsSlot().Get().MoveInstance(instance, position, true);
}

void MoveInstancePosition(Instance& instance, const Vector3& position) {
  HierarchyAttachPartsSlot().Get().MoveInstance(instance, position, false);
}

void UpdateInstanceCloth(Instance& instance) {
  HierarchyAttachPartsSlot().Get().UpdateCloth(instance, GetFrameTimeScale().Seconds());
}

void UpdateAllInstanceCloth() {
  if (InstanceFramePartsSlot().Get().IsWorldFrozen()) return;
  // The range steps on from the current slot after each update, so a cloth update must not free
  // instances.
  for (Instance& instance : UsedInstances()) UpdateInstanceCloth(instance);
}

}  // namespace zyn
