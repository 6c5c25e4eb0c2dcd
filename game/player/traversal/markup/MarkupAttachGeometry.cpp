// The player's attach geometry on a markup: her frame and origin on it, the point she grabs,
// the inset segment ends, the markup she is using, her touch of a markup and how a moving
// markup carries her.
#include <cmath>

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/natives/world/MarkupTouches.h"
#include "engine/world/markup/MarkupServices.h"
#include "game/components/DynamicMarkupComponent.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerMarkupKinds.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/traversal/markup/MarkupFacing.h"
#include "game/player/traversal/search/MarkupJumpProfile.h"
#include "game/player/traversal/markup/MarkupOwnerMotion.h"
#include "game/player/traversal/search/SearchMath.h"
#include "game/player/traversal/targets/TraversalGrabPoints.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace attach_geometry {

// The kinds are single bits: InsetSegmentEnds and FollowMovingMarkup mask them out of a markup's
// flags, while ComputeGrabPoint compares the whole value that MarkupKindOf returns.
constexpr uint32_t kCoverKind = 0x2000000;
constexpr uint32_t kNoGrabKind = 0x10;
constexpr uint32_t kZiplineKind = 0x80000;
constexpr uint32_t kWaterKind = 0x400000;
constexpr uint32_t kPerchKind = 0x4000000;
constexpr uint32_t kBeamKind = 0x8000000;
constexpr uint32_t kRaisedGrabKind = 0x20000000;
constexpr uint32_t kLedgeKind = 0x40000000;
constexpr uint32_t kCoverFacingKind = 0x1000000;
// How far above the given point a markup of kRaisedGrabKind is grabbed.
constexpr float kRaisedGrabHeight = 10.0f;
// Ledge grab modes: 4 and 5 use their own offsets, 6 and 7 hang a fixed drop below, and
// 2, 8, 9 and 10 hold the point itself.
constexpr int32_t kModeOwnOffsets = 4;
constexpr int32_t kModeFullOffset = 5;
constexpr float kHangModeDrop = 75.0f;
// Type of the balance beam, whose carried segment direction stays level.
constexpr int8_t kBalanceBeamType = 15;

using search_math::AddScaled;
using search_math::Sub;

// A negative drop raises the point, which the raised grab kind relies on.
Vector3 Lowered(Vector3 point, float drop) {
  point.z -= drop;
  return point;
}
// x and y pulled back from the point along the facing, z dropped.
Vector3 BackAndDown(const Vector3& point, const Vector3& facing, float offset, float drop) {
  return {point.x - offset * facing.x, point.y - offset * facing.y, point.z - drop, 0.0f};
}

// One row of the instance's world matrix as a direction, without translation. The callers use row
// 0 for the side and row 1 for forward.
Vector3 WorldRow(const Instance& instance, int32_t row) {
  Matrix world;
  instance.GetWorldMatrix(world);
  return {world.m[row][0], world.m[row][1], world.m[row][2], 0.0f};
}

// Normalises, but hands a near-zero vector back as it is, so a caller can get a result that is not
// of unit length.
Vector3 UnitOrKeep(Vector3 v) {
  v.w = 0.0f;
  if (!v.IsNearZero()) v.NormalizeOrZero();
  return v;
}

Vector3 LedgeGrabPoint(const Player& player, const Vector3& point, const Markup& markup,
                       Vector3 facing, int32_t mode, float reach) {
  const PlayerRecordView data(player.instance);
  switch (mode) {
    case kModeOwnOffsets:
      return BackAndDown(point, facing, data.F32(PlayerRecordField::kLedgeMode4Offset),
                         data.F32(PlayerRecordField::kLedgeMode4Drop));
    case kModeFullOffset:
      // Unlike BackAndDown, this moves along the whole facing, z included, and applies no separate
      // drop.
      return AddScaled(point, facing, -static_cast<float>(data.I16(PlayerRecordField::kLedgeOffset)));
    case 2:
    case 8:
    case 9:
    case 10:
      return point;
    case 6:
    case 7:
      return BackAndDown(point, facing, data.I16(PlayerRecordField::kLedgeOffset), kHangModeDrop);
    default:
      break;
  }
  Instance& instance = *player.instance;
  if (reach > 0.0f) {
    // Near a corner the facing is averaged with the neighbour segment's, so the grab point moves
    // back from both faces. Facings (1, 0) and (0, 1) give about (0.71, 0.71), and an offset of 50
    // then pulls back about 35 on each axis. A negative index means no neighbour in reach.
    const int32_t neighbour = GetTraversalGrabPoints().NeighbourSegmentInReach(instance, markup, point, reach);
    if (neighbour >= 0) {
      const Vector3 a = UnitOrKeep(facing);
      const Vector3 b = UnitOrKeep(GetMarkupFacing(instance, &markup, neighbour, point));
      facing = UnitOrKeep({a.x + b.x, a.y + b.y, a.z + b.z, 0.0f});
    }
  }
  return BackAndDown(point, facing, data.I16(PlayerRecordField::kLedgeOffset),
                     data.I16(PlayerRecordField::kLedgeDrop));
}

void ReadInsets(const MarkupJumpProfile* profile, float* start, float* end) {
  *start = profile != nullptr ? profile->startInset : 0.0f;
  *end = profile != nullptr ? profile->endInset : 0.0f;
}

// Two segments meet at a corner sharper than the limit (their horizontal directions).
bool SharpCorner(const Markup& markup, int32_t a, int32_t b, float limit) {
  // The absolute value makes the test symmetric about a right angle. With unit directions and a
  // limit of 0.5, turns from 60 to 120 degrees count as sharp, while both a gentle bend and a near
  // reversal do not.
  return std::fabs(DotXY(markup.GetSegmentDirection(a, 0.0f), markup.GetSegmentDirection(b, 0.0f))) <= limit;
}

}  // namespace attach_geometry

// Gives the transform that carries a world point from the owner's previous pose to its present
// one, for the bone the markup hangs on, or bone 0 without data. The matrix is written only when
// both poses are available, so check the result before using it.
bool GetMarkupOwnerMotion(const Markup& markup, Matrix* motion) {
  if (markup.owner == nullptr) return false;
  const int16_t bone = markup.data != nullptr ? markup.data->boneIndex : 0;
  MarkupServices& services = MarkupServicesSlot().Get();
  Matrix now, before, inverse;
  if (!services.OwnerFrame(*markup.owner, bone, now) || !services.OwnerPreviousFrame(*markup.owner, bone, before))
    return false;
  MatrixOrthoInverse(&inverse, before);
  MatrixMultiply(motion, now, inverse);  // the last pose undone, then this one
  return true;
}

void Player::GetMarkupAttachFrame(Vector3* side, Vector3* up, Vector3* along) const {
  namespace ag = attach_geometry;
  // Without a current markup or its segment 0, all three outputs keep what the caller put in them.
  Vector3 s, e;
  const Markup* current = markupAttachment.current;
  if (current == nullptr || !current->GetSegment(0, &s, &e)) return;
  *along = ag::UnitOrKeep(ag::Sub(e, s));
  // Flattened so that side stays horizontal however she is tilted. The up vector is a plain cross
  // product, so it has unit length only where the segment runs at right angles to side.
  Vector3 first = ag::WorldRow(*instance, 0);
  first.z = 0.0f;
  *side = ag::UnitOrKeep(first);
  *up = Cross(*along, *side);
}

void Player::TouchMarkup(Markup* touched) {
  // A nonzero suppression counter or flag drops the touch entirely: neither the touch handler nor
  // the owner's dynamic component hears of it.
  if (touched == nullptr || markupTouchSuppressed != 0) return;
  OnMarkupTouch(touched, instance, true);
  if (DynamicMarkupComponent* dynamic = FindDynamicMarkupComponent(touched->owner)) dynamic->NotifyPlayerTook(instance);
}

// Finds where her origin belongs so that her attach offset lands on the markup point. The scratch
// vector is left holding that markup point, or zero without a current markup.
Vector3 Player::GetMarkupAttachOrigin(Vector3* scratch) const {
  *scratch = {};
  if (markupAttachment.current != nullptr) markupAttachment.current->GetPointAtParameter(markupAttachment.parameter, scratch);
  Matrix world;
  instance->GetWorldMatrix(world);
  // The offset is stored in her own space and is turned as a direction, so her world position does
  // not enter.
  const Vector3 offset = TransformVector(markupAttachment.offset, world);
  return attach_geometry::Sub(*scratch, offset);
}

Vector3 Player::ComputeGrabPoint(int32_t segment, const Vector3& point, const Markup* target, const Vector3& velocity,
                                 int32_t mode, float reach) const {
  namespace ag = attach_geometry;
  if (target == nullptr) return point;
  Instance& self = *instance;
  Vector3 p = {velocity.x, velocity.y, 0.0f, 0.0f};
  // The approach direction is her horizontal velocity; when she has none, it is the reverse of her
  // forward row.
  if (p.IsNearZero()) {
    const Vector3 forward = ag::WorldRow(self, 1);
    p = {-forward.x, -forward.y, -forward.z, 0.0f};
  }
  p = ag::UnitOrKeep(p);
  const PlayerRecordView data(&self);
  TraversalGrabPoints& points = GetTraversalGrabPoints();
  const float coverLowering = data.F32(PlayerRecordField::kCoverLowering);
  const uint32_t kind = MarkupKindOf(*target);
  switch (kind) {
    case ag::kNoGrabKind:
      // The zero vector, not the given point, so the result must not be taken for a position on
      // the markup.
      return {};
    case ag::kCoverFacingKind:
    case ag::kCoverKind:
      return ag::Lowered(point, coverLowering);
    case ag::kZiplineKind: {
      // Hangs her ahead along the approach direction and below the line. With distance 40, drop
      // 100 and p = (1, 0), the point (10, 0, 200) becomes (50, 0, 100).
      const float distance = data.I16(PlayerRecordField::kZiplineHangDistance);
      return {point.x + distance * p.x, point.y + distance * p.y,
              point.z - data.I16(PlayerRecordField::kZiplineHangDrop), 0.0f};
    }
    case ag::kWaterKind:
      return points.WaterGrabPoint(self, point, *target);
    case ag::kPerchKind:
      return points.PerchGrabPoint(self, point, p);
    case ag::kBeamKind:
      // The beam's slope decides: flat is lowered like cover, vertical has its own rule, and
      // anything between is treated as a perch. The flat test comes first.
      if (MarkupGeometry::IsFlatEnough(*target)) return ag::Lowered(point, coverLowering);
      if (MarkupGeometry::IsVerticalEnough(*target)) return points.BeamGrabPoint(self, *target, point);
      return points.PerchGrabPoint(self, point, p);
    case ag::kRaisedGrabKind:
      return ag::Lowered(point, -ag::kRaisedGrabHeight);
    case ag::kLedgeKind: {
      const Vector3 facing = GetMarkupFacing(self, target, segment, point);
      // kOwnGrabMode stands for the mode stored on the player; any other value overrides it for
      // this call.
      return ag::LedgeGrabPoint(*this, point, *target, facing, mode == kOwnGrabMode ? grabMode : mode, reach);
    }
    default:
      return point;
  }
}

void Player::InsetSegmentEnds(const Markup& target, int32_t segment, Vector3* a, Vector3* b) const {
  namespace ag = attach_geometry;
  Vector3 h = ag::Sub(*b, *a);
  // Ends that nearly coincide give no direction to move along, so they stay put.
  if (h.IsNearZero()) return;
  h.NormalizeOrZero();
  float start = 0.0f, end = 0.0f;
  ag::ReadInsets(GetMarkupProfile(target, PlayerRecordView(instance)), &start, &end);
  // The index of the last segment that can have a free end, one earlier for the water kind.
  int32_t last = target.Points() != nullptr ? target.segmentCount - 1 : 0;
  if ((target.flags & ag::kWaterKind) != 0) --last;
  bool insetStart = false, insetEnd = false;
  // A closed loop has no free ends, so only the sharp-corner rule below can still inset it.
  if ((target.flags & Markup::kClosedLoop) == 0) {
    insetStart = segment == 0;
    insetEnd = segment == last;
  }
  if ((target.flags & ag::kLedgeKind) != 0) {
    const float cornerTurn = PlayerRecordView(instance).I16(PlayerRecordField::kCornerTurnAngle);
    // Widens the sharp range around a right angle by the corner setting on each side: 30 gives cos
    // 60 = 0.5, so turns of 60 to 120 degrees inset the ledge.
    const float limit = Cos((90.0f - cornerTurn) * kRadiansPerDegree);
    if (segment < last && ag::SharpCorner(target, segment + 1, segment, limit)) insetEnd = true;
    if (segment > 0 && ag::SharpCorner(target, segment - 1, segment, limit)) insetStart = true;
  }
  // Both insets move inward: ends at 0 and 100 with insets 10 and 15 become 10 and 85.
  if (insetStart) *a = ag::AddScaled(*a, h, start);
  if (insetEnd) *b = ag::AddScaled(*b, h, -end);
}

Markup* Player::GetActiveMarkup() const {
  if (Markup* current = GetCurrentMarkup()) return current;
  const TraversalTargetRecord& first = candidateTarget;
  // A candidate without an owner is usable at once; one with an owner counts only while that
  // handle still finds an instance. Otherwise the nearby object's markup is returned, whatever it
  // holds.
  if (first.markup != nullptr && (!first.markupOwner.IsSet() || GetInstance(first.markupOwner) != nullptr))
    return first.markup;
  return nearbyObject.markup;
}

void Player::FollowMovingMarkup(const Markup* moving, Vector3* displacement, Vector3* position, Euler* rotation) {
  namespace ag = attach_geometry;
  if (moving == nullptr) return;
  Instance& self = *instance;
  // The collision offset is taken out of her movement, leaving the part that did not come from
  // being pushed.
  const CollideComponent* collide = FindCollideComponent(&self);
  const Vector3 offset = collide != nullptr ? collide->accumulatedOffset : Vector3{};
  *displacement = ag::Sub(ag::Sub(self.position, self.previousPosition), offset);
  *position = self.position;
  position->w = 0.0f;
  *rotation = Euler{0.0f, 0.0f, 0.0f, kEulerOrderDefault};
  // This kind reads its direction afresh from the segment and skips the carrying below, so
  // displacement, position and rotation keep the uncarried values just set.
  if ((moving->flags & ag::kCoverFacingKind) != 0) {
    markupAttachment.direction = GetMarkupSegmentDirection(self, moving, markupAttachment.parameter);
    return;
  }
  Matrix motion;
  if (moving->attached == 0 || !GetMarkupOwnerMotion(*moving, &motion)) return;
  Vector3 bodyPoint;
  // With a body point, she moves by how far it has shifted from the stored attach point: 105
  // against 100 moves her 5. Otherwise her position goes through the owner's whole motion.
  if (GetTraversalGrabPoints().BodyWorldPoint(*moving->owner, markupContactPoint, &bodyPoint)) {
    *position = ag::AddScaled(ag::Sub(bodyPoint, markupAttachment.point), ag::Sub(self.position, offset), 1.0f);
  } else {
    *position = ag::Sub(TransformPoint(self.position, motion), offset);
  }
  MatrixToEuler(rotation, motion, kEulerOrderDefault);
  *displacement = TransformVector(*displacement, motion);
  // The stored direction turns with the owner too, and since it is written back, each call builds
  // on the last.
  Vector3 direction = TransformVector(markupAttachment.direction, motion);
  if (moving->HasType(ag::kBalanceBeamType)) {
    direction.z = 0.0f;
    direction = ag::UnitOrKeep(direction);
  }
  direction.w = 0.0f;
  markupAttachment.direction = direction;
}

}  // namespace zyn
