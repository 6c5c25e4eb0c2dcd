// The hit-attachment operations: a frame where a shot struck (or where a chosen aim point
// leads) becomes an attachment point on the struck instance, and the shot takes that instance
// as its target with the point's id. Attachment points are the instance's run-time markers.
#include "engine/collision/components/MarkerRecords.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponShotParams.h"

namespace zyn {

namespace hit_attachment {

/// Makes the point and points the shot at it; false when no point was made.
bool Attach(const InstanceHandle& target, int32_t segment, const Vector3& position, const Quaternion& rotation,
            WeaponShotParams& shot) {
  Instance* instance = target.IsSet() ? GetInstance(target) : nullptr;
  if (instance == nullptr) return false;
  Matrix frame;
  frame.FromQuaternionTranslation(rotation, position);
  const MarkerRecord point = AddMarkerAtMatrix(frame, instance, segment);
  if (point.id == 0) return false;
  shot.target = target;
  shot.attachmentId = point.id;
  return true;
}

}  // namespace hit_attachment

bool WeaponComponent::AttachHitFromContact(const AttachFrame& hit, WeaponShotParams& shot) {
  return hit_attachment::Attach(hit.instance, hit.segment, hit.position, hit.rotation, shot);
}

bool WeaponComponent::AttachHitFromCandidate(const AimCandidate& point, WeaponShotParams& shot) {
  if (point.kind != kAimCandidateWithTarget) return false;
  Vector3 placed = point.target.position;
  placed.SubAssign(point.position);
  placed.MulAssign(kCandidateAttachShare);
  placed += point.position;
  if (!hit_attachment::Attach(point.target.instance, point.target.segment, placed, point.rotation, shot)) return false;
  shot.candidateFlag = 0;
  return true;
}

}  // namespace zyn
