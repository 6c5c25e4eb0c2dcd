// The bounds the scene culls an instance drawable by: a sphere when the object gives a
// radius, else a box from the skeleton's bone spheres, a static object's proxy, collision or
// bone boxes, or the model's own box.
#include <algorithm>
#include <limits>

#include "engine/instance/drawing/DrawableBoundsSources.h"
#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

// The first flag word's bit that keeps the second bone's box out of a model's bounds.
constexpr uint32_t kHeaderNoSecondBoneBox = 0x40000000u;
// The bone every skeleton box holds, whatever its mask or sphere.
constexpr uint32_t kAlwaysBoundedBone = 1;
// Above this many bones a static object's bones count as spheres of half their size.
constexpr uint32_t kMostBoxedBones = 2;
constexpr uint32_t kCorners = 8;

// A box that grows by points, spheres and boxes; empty until the first.
struct DrawableBox {
  float low[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                  std::numeric_limits<float>::max()};
  float high[3] = {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                   -std::numeric_limits<float>::max()};

  bool Empty() const { return low[0] > high[0]; }
  void AddPoint(const Vector3& p, float grow = 0.0f) {
    const float at[3] = {p.x, p.y, p.z};
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], at[axis] - grow);
      high[axis] = std::max(high[axis], at[axis] + grow);
    }
  }
  void AddBox(const Vector3& minimum, const Vector3& maximum) {
    AddPoint(minimum);
    AddPoint(maximum);
  }
  // The eight corners of a box in the space of `m`.
  void AddCorners(const float* minimum, const float* maximum, const Matrix& m) {
    for (uint32_t corner = 0; corner < kCorners; ++corner) {
      const Vector3 local = {(corner & 1) != 0 ? maximum[0] : minimum[0], (corner & 2) != 0 ? maximum[1] : minimum[1],
                             (corner & 4) != 0 ? maximum[2] : minimum[2], 1.0f};
      AddPoint(TransformPoint(local, m));
    }
  }
  void Grow(float margin) {
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] -= margin;
      high[axis] += margin;
    }
  }
};

Vector3 PointOf(const float* xyz) { return {xyz[0], xyz[1], xyz[2], 1.0f}; }

bool BoneVisible(const uint32_t* mask, uint32_t bone) {
  return mask == nullptr || (mask[bone / 32] & (1u << (bone % 32))) != 0;
}

// The bones whose matrices the transform holds.
uint32_t MatrixBones(const ObjectModel& model, const TransformComponent* transform) {
  return transform != nullptr && transform->current != nullptr ? std::min<uint32_t>(model.boneCount, transform->matrixCount)
                                                               : 0;
}

// The bone spheres of a skeleton (bone 1 always, the others when visible and with a
// sphere), each placed by its bone's matrix.
void AddSkeletonSpheres(DrawableBox& box, const ObjectModel& model, const TransformComponent& transform,
                        const uint32_t* mask) {
  const uint32_t bones = MatrixBones(model, &transform);
  for (uint32_t bone = 0; bone < bones; ++bone) {
    const BoneBounds* bounds = model.boneBounds != nullptr ? &model.boneBounds[bone] : nullptr;
    const bool hasSphere = bounds != nullptr && bounds->sphereRadius > 0.0f;
    if (bone != kAlwaysBoundedBone && !(hasSphere && BoneVisible(mask, bone))) continue;
    const Vector3 centre = bounds != nullptr ? PointOf(bounds->sphereCentre) : Vector3{0.0f, 0.0f, 0.0f, 1.0f};
    box.AddPoint(TransformPoint(centre, transform.current[bone]), bounds != nullptr ? bounds->sphereRadius : 0.0f);
  }
}

// The bone boxes of a static model by their matrices; spheres of half each bone's size
// around its origin for models of more than two bones.
void AddBoneBoxes(DrawableBox& box, const ObjectModel& model, const TransformComponent* transform) {
  if (model.boneBounds == nullptr) return;
  const uint32_t bones = MatrixBones(model, transform);
  for (uint32_t bone = 0; bone < bones; ++bone) {
    const BoneBounds& bounds = model.boneBounds[bone];
    const Matrix& m = transform->current[bone];
    if (model.boneCount > kMostBoxedBones) {
      box.AddPoint(TransformPoint({0.0f, 0.0f, 0.0f, 1.0f}, m), bounds.size * 0.5f);
    } else {
      box.AddCorners(bounds.boxMinimum, bounds.boxMaximum, m);
    }
  }
}

}  // namespace

void InstanceDrawable::ComputeBounds(Vector3& minimum, Vector3& maximum) const {
  DrawableBox box;
  const ObjectSectionData* data =
      owner != nullptr && owner->objectData != nullptr ? GetLoadedObjectData(owner->objectData->objectId) : nullptr;
  const ObjectModel* model = owner != nullptr ? CurrentModelRecord(*owner) : nullptr;
  const TransformComponent* transform = TransformComponent::Of(owner);
  const bool skeleton = data != nullptr && (data->transformFlags & kObjectSkeletonBounds) != 0 && model != nullptr &&
                        model->boneCount >= 1;
  if (skeleton && transform != nullptr) {
    AddSkeletonSpheres(box, *model, *transform, GetSegmentMask());
    // The transform's box is around the instance's position.
    const Vector3& at = owner->position;
    box.AddBox({at.x + transform->boxMinimum.x, at.y + transform->boxMinimum.y, at.z + transform->boxMinimum.z, 1.0f},
               {at.x + transform->boxMaximum.x, at.y + transform->boxMaximum.y, at.z + transform->boxMaximum.z, 1.0f});
  } else if (!skeleton && data != nullptr && (data->flags1 & kObjectStaticBounds) != 0) {
    DrawableBoundsSources& sources = DrawableBoundsSourcesSlot().Get();
    Vector3 low, high;
    if (sources.ProxyBounds(*owner, low, high) || sources.CollisionBounds(*owner, low, high)) {
      box.AddBox(low, high);
    } else {
      if (model != nullptr) AddBoneBoxes(box, *model, transform);
      if (box.Empty()) box.AddPoint(owner->position);
      box.Grow(data->boxMargin);
    }
  } else if (!skeleton && model != nullptr && transform != nullptr && transform->current != nullptr) {
    box.AddCorners(model->boundsMinimum, model->boundsMaximum, *transform->RootMatrix());
    const uint32_t header = owner->objectData != nullptr ? owner->objectData->headerFlags : 0;
    const bool secondBoneBox = model->boneCount > 1 && model->boneBounds != nullptr && transform->matrixCount > 1 &&
                               (header & kHeaderNoSecondBoneBox) == 0;
    if (secondBoneBox) {
      const BoneBounds& second = model->boneBounds[1];
      box.AddCorners(second.boxMinimum, second.boxMaximum, transform->current[1]);
    }
  }
  if (owner == nullptr || box.Empty()) {
    minimum = maximum = {0.0f, 0.0f, 0.0f, 0.0f};
    return;
  }
  minimum = {box.low[0] - owner->position.x, box.low[1] - owner->position.y, box.low[2] - owner->position.z, 0.0f};
  maximum = {box.high[0] - owner->position.x, box.high[1] - owner->position.y, box.high[2] - owner->position.z, 0.0f};
}

void InstanceDrawable::GetBoundingVolume(BoundingVolume& out) {
  out = {};
  if (GetBoundingSphere(out.radius)) return;
  out.kind = BoundingVolume::kBox;
  ComputeBounds(out.minimum, out.maximum);
}

}  // namespace zyn
