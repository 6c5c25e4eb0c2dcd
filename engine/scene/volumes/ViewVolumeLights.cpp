// The view volumes that scene lights carry through portals: how they start (a point, a
// direction or a spot's pyramid), whether they reach a volume or a box, and origin shifts.

#include <cmath>

#include "engine/scene/culling/AxisProjection.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/OrientedBox.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

namespace {

constexpr uint32_t kLightOpenLeaf = ViewVolumeNode::kLeaf;
// Without kOccluder the whole leaf is hidden; with it, only what lies up to the leaf's plane is.
constexpr uint32_t kLightBlockedLeaf = ViewVolumeNode::kLeaf | ViewVolumeNode::kBlocked;
/// A right axis shorter than this (the axis nearly along y) is replaced by x.
constexpr float kLightDegenerateAxisSq = 0.0001f;
constexpr uint32_t kLightSpotSides = 4;

Vector4 LightCross(const Vector4& a, const Vector4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
float LightDot(const Vector4& a, const Vector4& b) { return a.x * b.x + (a.y * b.y + a.z * b.z); }
Vector4 LightScaled(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }
Vector4 LightSum(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
Vector4 LightNormalised(const Vector4& v) {
  const float length = std::sqrt(LightDot(v, v));
  return length > 0.0f ? LightScaled(v, 1.0f / length) : v;
}

/// The interval of what is being tested on a unit axis: {low, high}.
class LightInterval {
 public:
  virtual ~LightInterval() = default;
  virtual void On(const Vector4& axis, float* low, float* high) const = 0;
};

class LightVolumeInterval final : public LightInterval {
 public:
  explicit LightVolumeInterval(const BasicCullingVolume& volume) : volume_(volume) {}
  void On(const Vector4& axis, float* low, float* high) const override {
    Vector4 out{0.0f, 0.0f, 0.0f, 0.0f};
    volume_.ProjectOntoAxis(&out, axis);
    *low = out.x;
    *high = out.y;
  }

 private:
  const BasicCullingVolume& volume_;
};

class LightBoxInterval final : public LightInterval {
 public:
  explicit LightBoxInterval(const CentreExtentBox& box) : box_(box) {}
  void On(const Vector4& axis, float* low, float* high) const override {
    Vector4 lo, hi;
    ProjectCentreExtentBox(box_, &lo, &hi, axis);
    *low = lo.x;
    *high = hi.x;
  }

 private:
  const CentreExtentBox& box_;
};

Vector4 LightNormalOf(const Plane& plane) { return {plane.nx, plane.ny, plane.nz, 0.0f}; }

/// Whether an open part of the tree below the node is reached.
bool LightWalkReaches(const ViewVolumeNode* node, const LightInterval& shape) {
  float low = 0.0f, high = 0.0f;
  if (node->IsLeaf()) {
    if ((node->flags & ViewVolumeNode::kBlocked) == 0) return true;
    if ((node->flags & ViewVolumeNode::kOccluder) == 0) return false;
    // With plane.w = 10, an interval of 8 to 12 is reached because 12 > 10, while 5 to 10 lies
    // wholly on the hidden side.
    shape.On(LightNormalOf(node->plane), &low, &high);
    return high > node->plane.w;  // something lies beyond the occluder's plane
  }
  shape.On(LightNormalOf(node->plane), &low, &high);
  // Inner covers values up to plane.w and outer those above it, so an interval that straddles the
  // plane may try both. Planes are tested one at a time, so a shape near a corner can count as
  // reached although it lies outside: the answer errs towards reached.
  if (low <= node->plane.w && node->inner != nullptr && LightWalkReaches(node->inner, shape)) return true;
  return high > node->plane.w && node->outer != nullptr && LightWalkReaches(node->outer, shape);
}

bool LightReaches(const ViewVolume& view, const LightInterval& shape, bool skipUserPlane) {
  float low = 0.0f, high = 0.0f;
  if ((view.flags & ViewVolume::kDepthRange) != 0) {
    shape.On(view.forward, &low, &high);
    // The range is closed at the near limit and open at the far one: with limits 5 and 20, the
    // intervals 1 to 5 and 18 to 25 pass, while 20 to 25 is rejected.
    if (high < view.nearDistance || low >= view.farDistance) return false;
  }
  if (!skipUserPlane && (view.flags & ViewVolume::kUserPlane) != 0) {
    shape.On(LightNormalOf(view.userPlane), &low, &high);
    // The kept side is the one the user plane's normal points to, the opposite of a tree node's
    // inner side.
    if (high < view.userPlane.w) return false;
  }
  return view.root != nullptr && LightWalkReaches(view.root, shape);
}

void LightShiftTree(ViewVolumeNode* node, const Vector4& delta) {
  if (node == nullptr) return;
  // Moving a plane by delta leaves its normal alone and adds normal · delta to w: with normal (1,
  // 0, 0), w = 5 and delta (3, 0, 0), w becomes 8.
  node->plane.w += LightDot(LightNormalOf(node->plane), delta);
  if (node->IsLeaf()) return;
  LightShiftTree(node->inner, delta);
  LightShiftTree(node->outer, delta);
}

}  // namespace

void ViewVolume::SetPointOrDirection(const Vector4& point, bool perspective) {
  if (perspective) {
    eye = {point.x, point.y, point.z, 1.0f};
    flags |= kPerspective;
  } else {
    eye = {0.0f, 0.0f, 0.0f, 0.0f};
    forward = {point.x, point.y, point.z, 0.0f};
    flags &= static_cast<uint8_t>(~kPerspective);
  }
  flags &= static_cast<uint8_t>(~(kDepthRange | kUserPlane));
  blockCursor = 0;
  nodeCursor = 0;
  root = AllocNode();
  root->flags = kLightOpenLeaf;
  useCount = 0;
}

void ViewVolume::SetSpot(const BasicCullingVolume& cone) {
  const ConeShape& shape = cone.cone;
  const Vector4 d{shape.u.x, shape.u.y, shape.u.z, 0.0f};
  const float apex = shape.f;
  flags |= kPerspective | kDepthRange;
  flags &= static_cast<uint8_t>(~kUserPlane);
  eye = {shape.p.x - apex * d.x, shape.p.y - apex * d.y, shape.p.z - apex * d.z, 1.0f};
  forward = d;
  right = LightCross(d, {0.0f, 1.0f, 0.0f, 0.0f});
  // With d along y the cross product vanishes, and up, derived from right below, would vanish with
  // it.
  right = LightDot(right, right) < kLightDegenerateAxisSq ? Vector4{1.0f, 0.0f, 0.0f, 0.0f} : LightNormalised(right);
  up = LightCross(right, d);
  nearDistance = LightDot(d, shape.p);
  farDistance = nearDistance + shape.length;
  // Half-width of the pyramid per unit of distance from the eye. With r1 = 5, length = 9 and apex
  // = 1, t is 0.5, so at the far limit, 10 units out along a unit d, each side stands 5 units from
  // the axis.
  const float t = shape.r1 / (shape.length + apex);
  const float corners[kLightSpotSides][2] = {{-t, -t}, {t, -t}, {t, t}, {-t, t}};
  Vector4 directions[kLightSpotSides];
  for (uint32_t i = 0; i < kLightSpotSides; ++i) {
    directions[i] = LightSum(LightSum(LightScaled(right, corners[i][0]), LightScaled(up, corners[i][1])), d);
  }
  blockCursor = 0;
  nodeCursor = 0;
  root = AllocNode();
  ViewVolumeNode* node = root;
  // Builds a chain: each side's outer child is a blocked leaf and its inner child carries the next
  // side. Only a point inside all four gets to the one open leaf, and the tree has 4 + 4 + 1 = 9
  // nodes.
  for (uint32_t i = 0; i < kLightSpotSides; ++i) {
    // The side through the eye and two adjacent corners, its normal pointing away from the axis.
    Vector4 n = LightNormalised(LightCross(directions[i], directions[(i + 1) % kLightSpotSides]));
    // After the flip n · d <= 0, so going from the eye along d stays on the inner side, whichever
    // way the corners were wound.
    if (LightDot(n, d) > 0.0f) n = LightScaled(n, -1.0f);
    node->plane = {n.x, n.y, n.z, LightDot(n, eye)};
    node->flags = 0;
    node->outer = AllocNode();
    node->outer->flags = kLightBlockedLeaf;
    node->inner = AllocNode();
    node = node->inner;
  }
  node->flags = kLightOpenLeaf;
  useCount = 0;
}

bool ViewVolume::ReachesVolume(const BasicCullingVolume& volume, bool skipUserPlane) const {
  switch (volume.kind) {
    case kVolumeSphere:
    case kVolumeCone:
    case kVolumeCapsule:
    case kVolumeOrientedBox:
      return LightReaches(*this, LightVolumeInterval(volume), skipUserPlane);
    case kVolumeUnbounded:
      // An unbounded volume has no interval to project, so the depth range and the user plane are
      // not consulted. It is refused only for a null root or a root that is a plain blocked leaf;
      // an occluder leaf at the root still counts as reached.
      return root != nullptr && (root->flags & (kLightBlockedLeaf | ViewVolumeNode::kOccluder)) != kLightBlockedLeaf;
    default:
      return false;
  }
}

bool ViewVolume::ReachesBox(const CentreExtentBox& box, bool skipUserPlane) const {
  return LightReaches(*this, LightBoxInterval(box), skipUserPlane);
}

void ViewVolume::Shift(const Vector4& delta) {
  eye = {eye.x + delta.x, eye.y + delta.y, eye.z + delta.z, eye.w};
  viewPoint = {viewPoint.x + delta.x, viewPoint.y + delta.y, viewPoint.z + delta.z, viewPoint.w};
  // The limits are measured from the world origin along forward, not from the eye, so they move
  // too. With forward (0, 0, 1) and delta (0, 0, -100), a near limit of 150 becomes 50.
  const float along = LightDot(forward, delta);
  nearDistance += along;
  farDistance += along;
  userPlane.w += LightDot(LightNormalOf(userPlane), delta);
  LightShiftTree(root, delta);
}

}  // namespace zyn
