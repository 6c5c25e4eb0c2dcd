#include "game/player/traversal/markup/MarkupFacing.h"

#include <cmath>
#include <iterator>

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/traversal/targets/TraversalGrabPoints.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace markup_facing {

constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};

// Kinds by how their facing is found.
constexpr uint32_t kNormalKinds[] = {0x20000000, 0x400000};
constexpr uint32_t kAcrossSegmentKinds[] = {0x2000, 0x4000, 0x10000, 0x40000, 0x1000000};
constexpr uint32_t kLedgeKind = 0x40000000;
constexpr uint32_t kReversedFirstSegmentKind = 0x2000000;
constexpr uint32_t kBeamKind = 0x8000000;
constexpr uint32_t kFaceAwayKind = 0x8000;

bool Listed(uint32_t kind, const uint32_t* kinds, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (kinds[i] == kind) return true;
  return false;
}

Vector3 Row(const Instance& instance, int32_t row) {
  Matrix world;
  instance.GetWorldMatrix(world);
  return {world.m[row][0], world.m[row][1], world.m[row][2], 0.0f};
}

Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

// A vector that counts as zero is kept as it is, never normalised.
Vector3 UnitUnlessZero(Vector3 v) {
  v.w = 0.0f;
  if (!v.IsNearZero()) v.NormalizeOrZero();
  return v;
}

// (second end - first end) of the segment crossed with up; `reversed` swaps the ends.
Vector3 AcrossSegment(const Markup& markup, int32_t segment, bool reversed) {
  Vector3 s, e;
  if (!markup.GetSegment(segment, &s, &e)) return {};
  return Cross(reversed ? Sub(s, e) : Sub(e, s), kUp);
}

// On her current ledge the facing leans by her traversal slope value f: the horizontal part
// keeps sqrt(1 - f^2) and z becomes f.
Vector3 LeanOnCurrentLedge(const Instance& instance, const Markup& markup, Vector3 facing) {
  const Player* player = Player::Of(&instance);
  if (player == nullptr || player->GetTarget() != &markup || facing.IsNearZero()) return facing;
  const float f = GetTraversalGrabPoints().TraversalSlopeValue(const_cast<Instance&>(instance));
  const float horizontal = 1.0f - f * f;
  if (horizontal <= 0.0f) return facing;
  facing.NormalizeOrZero();
  facing.MulAssign(std::sqrt(horizontal));
  facing.z = f;
  return facing;
}

// Away from the point toward her, less its part along the segment; her forward axis when
// nothing is left in x and y.
Vector3 TowardInstance(const Instance& instance, const Markup& markup, int32_t segment, const Vector3& point) {
  Vector3 d = Sub(instance.position, point);
  Vector3 along = markup.GetSegmentDirection(segment, 0.0f);
  const float part = Dot3(d, along);
  d = {d.x - along.x * part, d.y - along.y * part, d.z - along.z * part, 0.0f};
  if (std::fabs(d.x) <= kNearZeroLane && std::fabs(d.y) <= kNearZeroLane) return Row(instance, 1);
  return d;
}

Vector3 FacingOfKind(const Instance& instance, const Markup& markup, int32_t segment, const Vector3& point) {
  const uint32_t kind = MarkupKindOf(markup);
  if (Listed(kind, kNormalKinds, std::size(kNormalKinds))) return markup.GetNormal(0);
  if (Listed(kind, kAcrossSegmentKinds, std::size(kAcrossSegmentKinds))) return AcrossSegment(markup, segment, false);
  switch (kind) {
    case kLedgeKind:
      return LeanOnCurrentLedge(instance, markup, AcrossSegment(markup, segment, false));
    case kReversedFirstSegmentKind:
      return AcrossSegment(markup, 0, true);
    case kBeamKind:
      return MarkupGeometry::IsFlatEnough(markup) ? AcrossSegment(markup, 0, true) : Vector3{};
    case kFaceAwayKind: {
      const float heading = instance.rotation.z;
      return {-Sin(heading), Cos(heading), 0.0f, 0.0f};
    }
    default:
      return TowardInstance(instance, markup, segment, point);
  }
}

}  // namespace markup_facing

Vector3 GetMarkupFacing(const Instance& instance, const Markup* markup, int32_t segment, const Vector3& point) {
  namespace mf = markup_facing;
  if (markup == nullptr) return mf::Row(instance, 1);
  return mf::UnitUnlessZero(mf::FacingOfKind(instance, *markup, segment, point));
}

Vector3 GetMarkupSegmentDirection(const Instance& instance, const Markup* markup, float parameter) {
  namespace mf = markup_facing;
  Vector3 direction;
  if (markup == nullptr) {
    direction = mf::Row(instance, 0);
    direction = {-direction.x, -direction.y, -direction.z, 0.0f};
  } else {
    Vector3 s, e;
    if (!markup->GetSegment(static_cast<int32_t>(std::floor(parameter)), &s, &e)) return {};
    direction = mf::Sub(e, s);
  }
  return mf::UnitUnlessZero(direction);
}

}  // namespace zyn
