/*
 * Finds whether an instance was inside a volume before and is inside it now, then folds the two
 * answers and the volume's enable flags into one result. The points come from the caller, or else
 * from the instance's placement and the frame's teleports. Box tests use inverse rotations cached
 * in the volume, while sphere tests need distances alone. A process-wide filter can turn a hit
 * into outside before the result is chosen.
 */
#include "engine/world/triggers/TriggerVolumeTest.h"

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/world/triggers/TriggerFrameSets.h"
#include "engine/world/triggers/TriggerObjects.h"

namespace zyn {
namespace {

TriggerFilter g_filter = nullptr;  // main thread only

float DistanceSquared(const Vector3& a, const Vector3& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return x * x + y * y + z * z;
}

Matrix PlacementMatrix(const Euler& rotation, const Vector3& position) {
  Matrix m;
  m.FromEuler(rotation);
  m.SetTranslation(position);
  return m;
}

// The inverse of a rotation's matrix is its transpose.
Matrix InverseRotation(const Euler& rotation) {
  Matrix turn, inverse;
  turn.FromEuler(rotation);
  MatrixTranspose(&inverse, turn);
  return inverse;
}

// Turning the offset into the box's own axes leaves three comparisons with the half sizes. Faces
// count as inside: with half.x = 2, a local x of 2 passes and 2.1 fails.
bool InsideBox(const Vector3& point, const Vector3& centre, const Matrix& inverseRotation, const Vector3& half) {
  const Vector3 local = TransformVector({point.x - centre.x, point.y - centre.y, point.z - centre.z, 0.0f},
                                        inverseRotation);
  return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
}

}  // namespace

void SetTriggerFilter(TriggerFilter filter) { g_filter = filter; }

TriggerResult TestTriggerVolume(Instance& instance, TriggerVolume& volume, bool current, bool previousPass,
                                const Vector3* previousPoint, const Vector3* currentPoint) {
  const bool explicitPoints = previousPoint != nullptr && currentPoint != nullptr;
  const Vector3* teleported = explicitPoints ? nullptr : FindTeleport(instance.uniqueId);
  Vector3 before = explicitPoints ? *previousPoint : teleported != nullptr ? *teleported : instance.previousPosition;
  Vector3 now = explicitPoints ? *currentPoint : instance.position;
  bool insideBefore = false, insideNow = false;
  const Instance* owner = volume.owner;
  if (owner != nullptr && volume.shape == TriggerVolume::kBox) {
    // The pre-check runs on plain positions, before the probe offset is applied, so the reach
    // grows by that offset: radius 5 and tuning 1 compare against 36. The radius must cover the
    // box's corners, or points there are dropped too early.
    const float reach = volume.radius + (explicitPoints ? 0.0f : instance.objectTuning);
    const float reachSquared = reach * reach;
    if (DistanceSquared(before, owner->previousPosition) < reachSquared ||
        DistanceSquared(now, owner->position) < reachSquared) {
      if (!explicitPoints) {
        const Vector3 probe = {0.0f, 0.0f, instance.objectTuning, 0.0f};
        now = TransformPoint(probe, PlacementMatrix(instance.rotation, instance.position));
        // For a teleported instance the recorded point stays; the previous placement would put
        // back the place it did not come from.
        if (teleported == nullptr) {
          before = TransformPoint(probe, PlacementMatrix(instance.previousRotation, instance.previousPosition));
        }
      }
      // Made on first use and kept while the flag is set, so whatever turns the owner has to clear
      // the flag.
      if ((volume.flags & TriggerVolume::kInverseRotationsValid) == 0) {
        volume.previousInverseRotation = InverseRotation(owner->previousRotation);
        volume.currentInverseRotation = InverseRotation(owner->rotation);
        volume.rememberedRotation = owner->rotation;
        volume.flags |= TriggerVolume::kInverseRotationsValid;
      }
      insideBefore = InsideBox(before, owner->previousPosition, volume.previousInverseRotation, volume.halfExtents);
      insideNow = InsideBox(now, owner->position, volume.currentInverseRotation, volume.halfExtents);
    }
  } else if (owner != nullptr && volume.shape == TriggerVolume::kSphere) {
    const float radiusSquared = volume.radius * volume.radius;
    insideBefore = DistanceSquared(before, owner->previousPosition) < radiusSquared;
    insideNow = DistanceSquared(now, owner->position) < radiusSquared;
  }
  // The owner is not null here, since both branches that can report a hit require one. With a
  // filter set, an owner without game data counts as refused, and a refusal hides a leave as well.
  if ((insideBefore || insideNow) && g_filter != nullptr && (owner->gameData == nullptr || !g_filter(owner->gameData))) {
    return kTriggerOutside;
  }
  if (current && !previousPass && insideNow) return kTriggerEntered;  // switched on: those inside enter
  if (!insideBefore) return insideNow ? kTriggerEntered : kTriggerOutside;
  // The instance was inside before. If it has not moved and the volume is on in both passes it is
  // still inside; if the volume was on and is now off, the last line reports it as left.
  if (current || !previousPass) return insideNow ? kTriggerInside : kTriggerLeft;
  return kTriggerLeft;  // switched off since the previous pass
}

}  // namespace zyn
