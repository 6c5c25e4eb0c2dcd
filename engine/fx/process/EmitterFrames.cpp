/*
 * Builds the transforms that emitters spawn in and keeps their wind source mask current.
 * GetEmitterFrame picks a base from the fixed placement, the carrier, the owner or the stored
 * transform, in that order, while GetViewAlignedFrame starts from a camera. For a carrier, an
 * owner or a camera, the offset and the definition's turn form a local matrix that is multiplied
 * with the base.
 */
#include "engine/fx/process/EmitterFrames.h"

#include <cmath>

#include "engine/core/math/Euler.h"
#include "engine/fx/FXView.h"
#include "engine/fx/WindSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstancePlacementParts.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/EmitterInstance.h"

namespace zyn {

namespace {

constexpr int kOriginRow = 3;
constexpr int kTurnVector = 3;
constexpr int kWindParameter = 32;
/// |d . up| at or beyond this counts as straight up or down.
constexpr float kNearlyVertical = 0.99f;

Vector3 Row(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }

Vector3 Negated(const Vector3& v) { return {-v.x, -v.y, -v.z, 0.0f}; }

/// The rotation of the angles with its origin at `offset`.
Matrix TurnAt(const Vector4& angles, const Vector3& offset) {
  Matrix m;
  MatrixFromEulerZYX(&m, Euler{angles.x, angles.y, angles.z, kEulerOrderXYZr});
  m.SetTranslation(offset);
  return m;
}

Matrix FixedFrame(const EmitterInstance& e, const Vector3& offset) {
  const Vector3& d = e.direction;
  const Vector3 up = {0.0f, 0.0f, 1.0f, 0.0f};
  Vector3 first = {1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 second = {0.0f, 1.0f, 0.0f, 0.0f};
  const float upness = Dot3(d, up);
  // The direction is the third axis and the other two come from crossing it with world up. Close
  // to vertical those products shrink towards zero, so the fixed x and y axes stay. A direction of
  // (1, 0, 0) gives a second axis of (0, 0, 1) and a first of (0, -1, 0).
  if (upness > -kNearlyVertical && upness < kNearlyVertical) {
    second = Cross(d, Cross(up, d));
    first = Cross(d, second);
  }
  const Vector3 origin = {e.fixedPosition.x + offset.x, e.fixedPosition.y + offset.y, e.fixedPosition.z + offset.z,
                          0.0f};
  Matrix m;
  m.Build(first, second, d, origin);
  return m;
}

}  // namespace

Vector3 FrameOrigin(const Matrix& frame) { return Row(frame, kOriginRow); }

void GetAttachTransform(Instance& instance, int32_t bone, Matrix& out) {
  if (InstancePlacementPartsSlot().Get().FindBoneMatrix(instance, bone, out)) return;
  instance.GetWorldMatrix(out);
}

Matrix& GetEmitterFrame(Matrix& out, const EmitterInstance& e, const EmitterDefinition& d, const Vector3& offset,
                        float blend, bool rebind) {
  // A world-placed emitter returns here, so its offset is added along world axes and the vector-3
  // turn, `blend` and `rebind` have no effect.
  if ((e.flags & EmitterInstance::kFlagWorldPlaced) != 0) {
    out = FixedFrame(e, offset);
    return out;
  }
  Instance* owner = GetInstance(e.owner);
  Instance* carrier = GetInstance(e.carrier);
  Matrix base;
  if (carrier != nullptr) {
    GetAttachTransform(*carrier, 0, base);
  } else if (owner != nullptr) {
    if (rebind || (e.stateFlags & EmitterInstance::kStateAttachTaken) == 0) GetAttachTransform(*owner, e.firstBone, base);
    else base = e.transform;
    // Only the origin moves towards the last bone; the axes stay those of the first. With x at 2
    // and 10, a blend of 0.25 gives 4.
    if (blend > 0.0f) {
      Matrix last;
      GetAttachTransform(*owner, e.lastBone, last);
      const Vector3 from = Row(base, kOriginRow);
      const Vector3 to = Row(last, kOriginRow);
      base.SetTranslation({from.x + (to.x - from.x) * blend, from.y + (to.y - from.y) * blend,
                           from.z + (to.z - from.z) * blend, 0.0f});
    }
  } else {
    // With no instance to hang on, the stored transform is returned whole and the offset is not
    // applied.
    out = e.transform;
    return out;
  }
  Matrix local;
  if ((d.flags & EmitterDefinition::kFlagVector3NonZero) != 0) {
    local = TurnAt(d.vectors[kTurnVector], offset);
  } else {
    local.SetIdentity();
    local.SetTranslation(offset);
  }
  MatrixMultiply(&out, base, local);
  return out;
}

Matrix& GetViewAlignedFrame(Matrix& out, const EmitterDefinition& d, const FXView* view, const Vector3& offset) {
  if (view == nullptr) return out;
  const Matrix local = TurnAt(d.vectors[kTurnVector], offset);
  const Matrix& c = view->camera;
  const Vector3 third = Negated(Row(c, 1));
  Matrix v;
  v.Build(Row(c, 0), Row(c, 2), third, Row(c, kOriginRow));
  if (d.referenceB != nullptr) {
    // Only the camera's heading: a turn about z alone by atan2(-a.x, a.y), taken as its sine
    // and cosine (no turn when the axis points straight up or down).
    Matrix heading;
    heading.SetIdentity();
    const float across = std::sqrt(third.x * third.x + third.y * third.y);
    // Dividing by the horizontal length gives a unit sine and cosine at any pitch: a third axis
    // with x 0.3 and y 0.4 has length 0.5 and yields -0.6 and 0.8.
    if (across > 0.0f) heading.RotateZ(-third.x / across, third.y / across);
    v.Build(Row(heading, 0), Row(heading, 1), Row(heading, 2), Row(c, kOriginRow));
  }
  MatrixMultiply(&out, v, local);
  return out;
}

void RefreshWindMask(EmitterInstance& e, const EmitterDefinition& d) {
  if (d.params[kWindParameter] <= 0.0f) {
    // Zero also drops the valid bit, so a later call with a positive parameter searches again.
    e.windMask = 0;
    return;
  }
  const WindSystem& wind = GetWindSystem();
  if ((e.windMask & WindSystem::kValidBit) == 0 || (e.stateFlags & EmitterInstance::kStateMoved) != 0 || wind.recompute != 0)
    e.windMask = wind.FindSources(static_cast<int32_t>(e.streamUnit), e.position);
}

}  // namespace zyn
