/*
 * Finds the markup that belongs to a usable object and works out whether, and where, a user can
 * come up to the object along it. ApproachPoint and ApproachFrame follow the same course:
 * FindMarkup gives the path, a point on it is chosen, ApproachAngleOk judges the user's way to
 * that point, and only then is the place written out. They differ in how they choose the point and
 * in what they return. Nothing is kept between calls, so an answer holds for the positions at the
 * time of the call.
 */
#include "game/npc/markers/UsableObjectApproach.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/geometry/ClosestPointOnSegment.h"
#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitAiData.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/markup/UnitMarkups.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/markers/MarkerPlaces.h"
#include "game/npc/markers/SegmentFollower.h"

namespace zyn {
namespace {

// World up is +Z, which is why Flat drops z to get a horizontal direction.
constexpr Vector3 kApproachUp = {0.0f, 0.0f, 1.0f, 0.0f};
/// Without a definition a user may come from anywhere.
constexpr float kAnyAngle = 180.0f;
/// How far short of the markup point a user stops.
constexpr float kApproachStandOff = 20.0f;
/// A two-point markup's first end is dropped onto the ground from at most this high.
constexpr float kGroundDrop = 300.0f;
/// The collision filter of ground probes.
constexpr uint32_t kGroundRayFlags = 0x24108B;

Vector3 Flat(const Vector3& v) { return {v.x, v.y, 0.0f, 0.0f}; }

/// The unit horizontal direction from a to b; false when b stands above or on a.
bool FlatDirection(const Vector3& a, const Vector3& b, Vector3* out) {
  *out = Flat(vec::Sub(b, a));
  // When this returns false, *out holds the unnormalised flat difference, so a caller must replace
  // or ignore it; those here fall back to a facing, a zero limit, a lowest score or an early
  // return.
  if (!out->IsNormalizable()) return false;
  out->NormalizeOrZero();
  return true;
}

/// The angle between two unit vectors.
float AngleBetween(const Vector3& a, const Vector3& b) { return std::acos(std::clamp(Dot3(a, b), -1.0f, 1.0f)); }

// The fourth row of a frame is its translation.
Vector3 FramePosition(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2], 0.0f}; }

Vector3 NearestOnSegment(const Vector3& a, const Vector3& b, const Vector3& point) {
  Vector3 nearest;
  ClosestPointOnSegment(nullptr, &nearest, point, a, b);
  return nearest;
}

/// The object's horizontal facing; zero when it faces straight up or down.
Vector3 ObjectFacing(const Matrix& objectFrame) {
  Vector3 facing = Flat(GetMatrixForward(objectFrame));
  facing.NormalizeOrZero();
  return facing;
}

// Without a root matrix the instance's rotation is unknown here, so the frame has its position but
// identity axes, and a facing read from it is the identity's forward rather than the instance's
// own.
Matrix InstanceFrame(const Instance& instance) {
  if (const Matrix* root = GetInstanceRootMatrix(instance)) return *root;
  Matrix frame;
  frame.SetIdentity();
  frame.m[3][0] = instance.position.x;
  frame.m[3][1] = instance.position.y;
  frame.m[3][2] = instance.position.z;
  return frame;
}

/// The first end of a two-point markup on the ground below it, when there is ground within reach.
Vector3 DropToGround(const Vector3& point) {
  // The point comes back unchanged while the collision world is not initialised or when the ray
  // hits nothing. A point at z 500 is probed down to z 200.
  CollisionWorld& world = GetCollisionWorld();
  if (!world.IsInitialised()) return point;
  SimpleRayHit hit;
  const Vector3 below = {point.x, point.y, point.z - kGroundDrop, 0.0f};
  return world.RayCastSimple(kGroundRayFlags, point, below, &hit, nullptr) ? hit.hit.point : point;
}

}  // namespace

Markup* FindMarkup(const UsableObject& object, const Instance* instance) {
  if (object.markupId == UsableObject::kNoMarkup) return nullptr;
  if (object.markupSource == UsableObject::kMarkupById) {
    const MarkupManager* markups = GetMarkupManager();
    return markups != nullptr ? markups->FindMarkup(object.markupId, object.attachIntroId) : nullptr;
  }
  // For this source markupId is an index into the records of the unit the instance is in now, so
  // the same object can give null for a user in no loaded unit.
  if (object.markupSource != UsableObject::kMarkupOfUnitRecord || instance == nullptr) return nullptr;
  const StreamComponent* stream = GetStreamComponent(instance);
  const StreamUnit* unit = stream != nullptr ? FindStreamUnit(stream->currentUnitId) : nullptr;
  if (unit == nullptr) return nullptr;
  const UnitMarkupRecords records = GetUnitMarkupRecords(*unit);
  // The unsigned cast lets one comparison refuse negative ids too: -2 becomes 4294967294, which is
  // past the count.
  const auto index = static_cast<uint32_t>(object.markupId);
  return index < records.count ? records.records[index].markup.Get() : nullptr;
}

bool ApproachAngleOk(const UsableObject& object, const Matrix& frame, const Vector3& point, const Markup& markup,
                     int32_t segment) {
  const UsableObjectDef* def = object.def.Get();
  const Matrix objectFrame = UsableObjectFrame(object);
  const Vector3 at = FramePosition(objectFrame);
  const Vector3 user = FramePosition(frame);
  const float radius = def != nullptr ? def->useRadius : 0.0f;
  // The distance is three-dimensional and compared squared. Without a definition the radius is 0,
  // so the facing test runs only for a user exactly at the object's position. Passing it does not
  // settle the answer; the approach test below still applies.
  if (vec::Sub(user, at).LengthSquared() <= radius * radius) {
    Vector3 userFacing = Flat(GetMatrixForward(frame));
    userFacing.NormalizeOrZero();
    const Vector3 objectFacing = ObjectFacing(objectFrame);
    const float facingLimit = (def != nullptr ? def->facingAngle : kAnyAngle) * kRadiansPerDegree;
    // A facing that is straight up or down flattens to zero and has no angle, so the test is
    // skipped instead of refusing the user.
    if (!userFacing.IsNearZero() && !objectFacing.IsNearZero() && AngleBetween(userFacing, objectFacing) > facingLimit)
      return false;
  }

  Vector3 a;
  Vector3 b;
  if (!markup.GetSegment(segment, &a, &b)) return false;
  Vector3 nearest = NearestOnSegment(a, b, at);
  // On a closed loop the object may lie nearer the following segment. When that one wins, a and b
  // change along with the nearest point, because the wide limit below must span the segment the
  // approach direction came from.
  if ((markup.flags & Markup::kClosedLoop) != 0) {
    Vector3 nextA;
    Vector3 nextB;
    const int32_t next = GetNextMarkupSegment(markup, segment, 1.0f);
    if (next >= 0 && markup.GetSegment(next, &nextA, &nextB)) {
      const Vector3 other = NearestOnSegment(nextA, nextB, at);
      if (vec::Sub(other, at).LengthSquared() < vec::Sub(nearest, at).LengthSquared()) {
        nearest = other;
        a = nextA;
        b = nextB;
      }
    }
  }
  Vector3 approach;
  // The markup passes straight above or below the object here, so there is no horizontal direction
  // between them and the object's facing stands in.
  if (!FlatDirection(nearest, at, &approach)) approach = ObjectFacing(objectFrame);
  Vector3 way;
  if (!FlatDirection(user, point, &way) || approach.IsNearZero()) return true;

  float limit = (def != nullptr ? def->approachAngle : kAnyAngle) * kRadiansPerDegree;
  if ((object.approachFlags & UsableObject::kWideApproach) != 0) {
    Vector3 toA;
    Vector3 toB;
    // Ends seen 45 degrees to the left and to the right give a limit of 90 degrees; with an
    // approach factor of 0.5 the way may then differ from the approach by less than 45. An end
    // directly above or below the object makes the limit 0, which refuses every way, since the
    // comparison is strict.
    limit = FlatDirection(at, a, &toA) && FlatDirection(at, b, &toB) ? AngleBetween(toA, toB) : 0.0f;
  }
  return AngleBetween(way, approach) < limit * object.approachFactor;
}

bool ApproachPoint(const UsableObject& object, const Instance& user, Vector3* out) {
  const Markup* markup = FindMarkup(object, &user);
  if (markup == nullptr || markup->segmentCount < 1) return false;
  const Matrix objectFrame = UsableObjectFrame(object);
  Vector3 point;
  int32_t segment = 0;
  if (markup->segmentCount == 1) {
    point = markup->GetWorldPoint(0);
  } else {
    const Vector3 facing = ObjectFacing(objectFrame);
    // FLT_MAX is the result for no matching point, so point and segment may be used only after
    // this test.
    if (NearestMarkupPoint(*markup, user.position, &facing, &point, &segment) == FLT_MAX) return false;
  }
  const Vector3 at = FramePosition(objectFrame);
  if (vec::Sub(user.position, at).LengthSquared() < vec::Sub(user.position, point).LengthSquared()) return false;
  if (!ApproachAngleOk(object, InstanceFrame(user), point, *markup, segment)) return false;
  // With the user at (100, 0, 0) and the point at the origin, back is (1, 0, 0) and the goal (20,
  // 0, 0). A user standing on the point gets a zero back and the point itself as goal.
  Vector3 back = vec::Sub(user.position, point);
  back.NormalizeOrZero();
  *out = {point.x + back.x * kApproachStandOff, point.y + back.y * kApproachStandOff,
          point.z + back.z * kApproachStandOff, 0.0f};
  return true;
}

// outEnd is written before the angle test and outFrame after it, so a false result can still have
// changed outEnd.
bool ApproachFrame(const UsableObject& object, const Instance& user, Matrix* outFrame, int32_t* outEnd) {
  const Markup* markup = FindMarkup(object, &user);
  if (markup == nullptr || markup->segmentCount < 1) return false;
  const Matrix objectFrame = UsableObjectFrame(object);
  const Vector3 at = FramePosition(objectFrame);
  const Vector3 facing = ObjectFacing(objectFrame);
  Vector3 point;
  int32_t segment = 0;
  if (markup->segmentCount == 1) {
    const Vector3 first = DropToGround(markup->GetWorldPoint(0));
    const Vector3 second = markup->GetWorldPoint(1);
    Vector3 fromFirst;
    Vector3 fromSecond;
    // Each end is scored by the cosine between its way to the object and the object's facing. For
    // an object at the origin facing +X, an end at (-50, 0) scores 1 and one at (50, 0) scores -1.
    // An end directly above or below has no way and gets the lowest score; a tie keeps the first
    // end.
    const float firstMatch = FlatDirection(first, at, &fromFirst) ? Dot3(fromFirst, facing) : -FLT_MAX;
    const float secondMatch = FlatDirection(second, at, &fromSecond) ? Dot3(fromSecond, facing) : -FLT_MAX;
    point = secondMatch > firstMatch ? second : first;
    *outEnd = 1;
  } else {
    if (NearestMarkupPoint(*markup, user.position, nullptr, &point, &segment) == FLT_MAX) return false;
    *outEnd = 0;
  }
  if (!ApproachAngleOk(object, InstanceFrame(user), point, *markup, segment)) return false;
  Vector3 ahead;
  if (!FlatDirection(point, at, &ahead)) ahead = facing;
  // The second axis points against the way ahead: for ahead (0, 1, 0) the first axis is (1, 0, 0)
  // and the second (0, -1, 0).
  outFrame->Build(Cross(ahead, kApproachUp), {-ahead.x, -ahead.y, -ahead.z, 0.0f}, kApproachUp, point);
  return true;
}

}  // namespace zyn
