// The segment matrices of an attachment: where the parent segment is in the world and how
// the child's pose follows it.
#include "engine/instance/hierarchy/AttachmentCorrection.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/InstanceTransformParts.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

// The current matrix of a bone, or null when the index is outside the array.
const Matrix* CurrentBoneMatrix(const Instance* instance, int32_t bone) {
  TransformComponent* transform = TransformComponent::Of(instance);
  if (transform == nullptr || transform->current == nullptr || bone < 0) return nullptr;
  if (static_cast<uint32_t>(bone) >= transform->matrixCount) return nullptr;
  return &transform->current[bone];
}

}  // namespace

bool FindInstanceSegmentMatrix(Instance* instance, uint8_t kind, int16_t index, Matrix& out) {
  if (index == kNoSegment || instance == nullptr) return false;
  if (kind == kSegmentBone) {
    const Matrix* bone = CurrentBoneMatrix(instance, index);
    if (bone == nullptr) return false;
    out = *bone;
    return true;
  }
  return InstanceTransformPartsSlot().Get().FindSegmentMatrix(*instance, kind, index, out);
}

void HierarchyComponent::GetParentSegmentMatrix(Matrix* out) const {
  if (!FindInstanceSegmentMatrix(parent, parentSegmentKind, parentSegment, *out)) {
    TransformComponent* parentTransform = TransformComponent::Of(parent);
    const Matrix* root = parentTransform != nullptr ? parentTransform->RootMatrix() : nullptr;
    if (root != nullptr) {
      *out = *root;
    } else {
      out->SetIdentity();
    }
  }
  if ((attachFlags & kAttachApplyOffset) != 0) MatrixMultiply(out, *out, offset);
}

void HierarchyComponent::ApplyAttachment(Matrix* pose, uint32_t count) const {
  Matrix own;
  bool hasOwn = false;
  if (ownSegmentKind == kSegmentBone) {
    if (ownSegment >= 0 && static_cast<uint32_t>(ownSegment) < count) {
      own = pose[ownSegment];
      hasOwn = true;
    }
  } else {
    hasOwn = FindInstanceSegmentMatrix(owner, ownSegmentKind, ownSegment, own);
  }
  Matrix target;
  GetParentSegmentMatrix(&target);
  DropParentRotationAxes(&target, attachFlags);
  ApplyAttachmentCorrection(pose, count, hasOwn ? &own : nullptr, target);
}

namespace {

// The matrix a point reference names: a bone's in place, a keyed segment's in `scratch`;
// null when there is none.
const Matrix* PointSpecMatrix(Instance* instance, const MarkerReference& point, Matrix& scratch) {
  if (instance == nullptr) return nullptr;
  if (point.kind == kPointSignedBone) return CurrentBoneMatrix(instance, point.index);
  if (point.kind == kMarkerReferenceKey)
    return FindInstanceSegmentMatrix(instance, kSegmentKey, point.index, scratch) ? &scratch : nullptr;
  // Kind 1 reads its index as unsigned: bones past 32767 stay reachable.
  if (point.kind == kMarkerReferenceBone) return CurrentBoneMatrix(instance, static_cast<uint16_t>(point.index));
  return nullptr;
}

}  // namespace

bool ResolvePointSpecMatrix(Matrix* out, Instance* instance, const MarkerReference& point) {
  Matrix scratch;
  const Matrix* matrix = PointSpecMatrix(instance, point, scratch);
  if (matrix == nullptr) return false;
  *out = *matrix;
  return true;
}

bool ResolvePointSpecPosition(Vector3* out, Instance* instance, const MarkerReference& point) {
  Matrix scratch;
  const Matrix* matrix = PointSpecMatrix(instance, point, scratch);
  if (matrix == nullptr) return false;
  *out = {matrix->m[3][0], matrix->m[3][1], matrix->m[3][2], 0.0f};
  return true;
}

}  // namespace zyn
