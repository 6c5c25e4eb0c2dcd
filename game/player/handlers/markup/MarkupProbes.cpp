/*
 * Combines markup segment directions with ray casts to judge the space round the player; heights,
 * lengths and limits come mostly from tuning. The functions keep no state of their own and leave
 * their findings in the player, the ledge activity state or the caller's outputs. ProbeAheadFlags
 * walks the held markup first, then casts rays, and merges both into one flag word.
 * ClassifySideWalls tries ProbeSideWalls before VerticalAt, so a side wall takes precedence.
 * ProbeTopAhead chains three rays, the later ones placed from the first one's distance, and stores
 * its points only after the last test has passed.
 */
#include "game/player/handlers/markup/MarkupProbes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/LedgeSegments.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/handlers/markup/MarkupWalk.h"
#include "game/player/handlers/markup/TraversalRays.h"
#include "game/player/services/world/PlayerCollisionQuery.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace markup_probes {

using namespace activity;

/// Tuning: the jump reaches (up D, centre C, down A, horizontal B).
constexpr uint32_t kReachUp = 4324, kReachCentre = 4328, kReachDown = 4332, kReachHorizontal = 4336;
/// Tuning of the side-wall probe: height below the point, start behind it, offset to either
/// side, reach (the rays run kSideWallOvershoot further); its mask.
constexpr uint32_t kSideProbeHeight = 2280, kSideProbeBack = 2284, kSideProbeOffset = 2288, kSideProbeReach = 2292;
constexpr float kSideWallOvershoot = 40.0f;
constexpr uint32_t kSideWallMask = 0x20087;
/// cos 20 degrees: a markup closer than this to square with her facing is along it.
constexpr float kAlongFacingCosine = 0.9396926f;
enum SideMark : uint32_t { kBOnly = 0, kAOnly = 1 };
/// Tuning of the vertical probe: the extents below and along her up axis; its mask.
constexpr uint32_t kVerticalBelow = 2296, kVerticalLength = 2300;
constexpr uint32_t kVerticalMask = 131207;
/// Tuning of the top-ahead probe: the approach vector, the wall ray's length, its two heights,
/// the steepest top (degrees) and the hit-kind flags; its mask.
constexpr uint32_t kApproach = 5172, kWallLength = 5184, kLowHeight = 5188, kHighHeight = 5192;
constexpr uint32_t kSteepestTop = 5196, kTopFlags = 5200;
constexpr uint16_t kStaticTopAccepted = 1u << 0, kDynamicTopAccepted = 1u << 1;
constexpr uint32_t kTopMask = 0x442411C3;
/// A body slower than this (squared, linear and angular) holds a top she may take even when
/// dynamic tops are not accepted; an object whose data carries the refusal flag never does.
constexpr float kStillBodySquared = 1.0f;
constexpr uint32_t kRefusesTopFlag = 0x20000000;
/// Tuning of the grab-surface probe: the grab height in its frame; where its ray starts ahead,
/// and how far the second try is raised.
constexpr uint32_t kGrabHeight = 2156;
constexpr float kGrabRayStart = 90.0f, kGrabRetryRise = 50.0f;

constexpr Vector3 kWorldUp = {0.0f, 0.0f, 1.0f, 0.0f};
/// The probe ahead: entry 239's reach and entry 240's facing limit (degrees) with their
/// defaults, the walk's mask word, the end distance and ray height of the tuning, the flags
/// of a markup a joint may continue onto and how near its end the parameter must lie.
constexpr int16_t kEntryAheadReach = 239, kEntryAheadAngle = 240;
constexpr float kDefaultAheadReach = 200.0f, kDefaultAheadAngle = 5.0f;
constexpr uint32_t kAheadWalkMask = 0xb000000;
constexpr uint32_t kAheadEndDistance = 2264, kAheadRayHeight = 2280;
constexpr uint32_t kJoinableFlags = 0xa000000;
constexpr float kJointEndMargin = 0.1f, kJointBackParameter = 0.01f;
/// Walk kinds of the corners of the two classes.
constexpr int32_t kWalkCornerA1 = 2, kWalkCornerB1 = 3, kWalkCornerA2 = 4, kWalkCornerB2 = 5;

Vector3 Row(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }

// The horizontal unit of start - end of segment s; zero when it has none.
Vector3 BackwardXY(const Markup& markup, int32_t s) {
  Vector3 a, b;
  if (!MarkupGeometry::SegmentEnds(markup, s, &a, &b)) return {};
  // Normalising both before and after z is dropped gives a sloped segment a full-length horizontal
  // unit. From (0, 0, 0) to (30, 0, 40) the difference becomes (-0.6, 0, -0.8) and then (-1, 0,
  // 0); a vertical segment ends up as zero.
  Vector3 d = NormalOrZero(Sub(a, b));
  d.z = 0.0f;
  return NormalOrZero(d);
}

// A dynamic top counts without its flag when it is a body that is all but still.
bool IsStillBody(const Instance* instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(instance);
  const PhysicsBody* body = rigid != nullptr ? rigid->body : nullptr;
  // Without a body there are no velocities to judge, so the instance counts as not still and its
  // top needs the dynamic flag.
  if (body == nullptr) return false;
  return Dot3(body->linearVelocity, body->linearVelocity) < kStillBodySquared &&
         Dot3(body->angularVelocity, body->angularVelocity) < kStillBodySquared;
}

// A static hit depends on its flag alone. For a dynamic hit the flag decides first, and the body's
// velocities matter only when that flag is clear.
bool TopTaken(const TraversalRayHit& top, uint16_t flags) {
  if (!top.dynamic) return (flags & kStaticTopAccepted) != 0;
  if ((flags & kDynamicTopAccepted) != 0) return true;
  return IsStillBody(top.instance);
}

// A zero span cannot be divided by, so the sign of the value picks 1, -1 or 0. JumpReachBlend
// clamps afterwards, which makes this agree with what a tiny positive span would give.
float Blend(float value, float span) { return span != 0.0f ? value / span : (value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f); }

}  // namespace markup_probes

using namespace markup_probes;

void MarkupProbes::JumpReachBlend(const Player& player, float* vertical, float* distance, const Vector3& v,
                                  const JumpReach* jump) {
  const JumpReach none;
  const JumpReach& j = jump != nullptr ? *jump : none;
  // Each reach is resolved by itself, so a jump may override one and leave the others negative to
  // read the tuning. Zero counts as an override.
  const float up = j.up >= 0.0f ? j.up : TuningFloat(player, kReachUp);
  const float down = j.down >= 0.0f ? j.down : TuningFloat(player, kReachDown);
  const float horizontal = j.horizontal >= 0.0f ? j.horizontal : TuningFloat(player, kReachHorizontal);
  float centre = TuningFloat(player, kReachCentre);
  if (jump != nullptr && up > j.centre && j.centre > -down) centre = j.centre;
  // Holding the centre between -down and up keeps both divisors below from turning negative. With
  // up 200, down 100 and centre 50, a target at z 125 gives 75 / 150 = 0.5 and one at z -25 gives
  // -75 / 150 = -0.5.
  const float e = std::max(-down, std::min(centre, up));
  *distance = std::clamp(Blend(std::sqrt(v.x * v.x + v.y * v.y), horizontal), 0.0f, 1.0f);
  // Heights are measured from the centre, and each side is scaled by its own span, so equal blends
  // above and below can stand for different heights.
  const float above = v.z - e;
  *vertical = std::clamp(above > 0.0f ? Blend(above, up - e) : Blend(above, down + e), -1.0f, 1.0f);
}

uint32_t MarkupProbes::ProbeAheadFlags(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  LedgeActivityState* ledge = GetLedgeState(ctx);
  if (player == nullptr || ledge == nullptr) return 0;
  Instance& owner = *ctx->owner;
  const float reach = ReadFloat(ctx, kEntryAheadReach, kDefaultAheadReach);
  const float alpha = ReadFloat(ctx, kEntryAheadAngle, kDefaultAheadAngle) * kRadiansPerDegree;
  Vector3 along = {player->attachDirection.x, player->attachDirection.y, 0.0f, 0.0f};
  // A zero or purely vertical attach direction becomes a zero vector, which makes c zero and so
  // fails the facing test for small angle limits.
  along = NormalOrZero(along);
  const float c = Dot3(along, DirectionFromHeading(owner.rotation.z));
  LedgeContext cursor;
  if (!InitMarkupCursor(*player, &cursor)) return 0;
  Markup* target = cursor.markup;
  Markup* stopped = target;
  uint32_t result = 0;
  // The absolute value accepts facing either way along the markup; at the default 5 degrees it
  // must reach about 0.996. Failing this drops only the walk, and the rays below are still cast.
  if (std::fabs(c) >= Cos(alpha)) {
    const float w = c >= 0.0f ? 1.0f : -1.0f;
    LedgeQuery walk;
    // The sign turns the reach into a walk in the direction she faces: against the attach
    // direction c is negative, and a reach of 200 is walked as -200.
    const uint32_t n = WalkMarkupCursor(cursor, w * reach, kAheadWalkMask, &walk);
    // An end is noted without stopping the loop, so a corner or joint later in the results
    // replaces kAheadEnd. The first corner or joint finishes the loop, and other kinds are passed
    // over.
    for (uint32_t i = 0; i < n; ++i) {
      const LedgeResult& r = walk.results[i];
      if (r.approach == kWalkEnd) {
        if (std::fabs(r.distance) <= TuningFloat(*player, kAheadEndDistance)) result = kAheadEnd;
        continue;
      }
      if (r.approach == kWalkCornerA1 || r.approach == kWalkCornerA2) {
        result = kAheadCornerA;
      } else if (r.approach == kWalkCornerB1 || r.approach == kWalkCornerB2) {
        result = kAheadCornerB;
      } else if (r.approach == kWalkJoint) {
        result = kAheadJoint;
        const float count = static_cast<float>(target->segmentCount);
        // The parameter counts segments, so on a markup of four segments going forward needs more
        // than 3.9 and going back needs less than 0.1.
        const bool pastEnd = w > 0.0f ? player->attachParameter > count - kJointEndMargin
                                      : player->attachParameter < kJointEndMargin;
        if (r.markup != nullptr && (r.markup->flags & kJoinableFlags) != 0 && pastEnd) {
          player->adjacentMarkup = r.markup;
          // The joined markup is entered from the side she arrives at: parameter 0 when going
          // forward, just short of its far end when going back, for example 4.99 with five
          // segments. Staying below the count keeps the parameter inside the last segment.
          player->adjacentParameter =
              w > 0.0f ? 0.0f : static_cast<float>(r.markup->segmentCount) - kJointBackParameter;
        }
      } else {
        continue;
      }
      if (r.markup != nullptr) stopped = r.markup;
      break;
    }
  }
  const Vector3 origin = {player->attachPoint.x, player->attachPoint.y,
                          player->attachPoint.z + TuningFloat(*player, kAheadRayHeight), 0.0f};
  const Vector3 forward = ForwardOf(owner);
  TraversalRayHit hit;
  // The flag is set by any hit within reach, while the stored distance and direction change only
  // for a nearer hit. The stored distance is not reset here, so a smaller value already in the
  // state stays in force.
  if (CastTraversalRay(&owner, origin, AddScaled(origin, forward, reach), kTraversalProbeMask, &hit)) {
    result |= kAheadBlocked;
    if (hit.distance < ledge->forwardObstacleDistance) {
      ledge->forwardObstacleDistance = hit.distance;
      // At distance zero the hit point gives no direction from the origin, so world up stands in
      // and the stored vector keeps unit length.
      ledge->forwardObstacleDirection = hit.distance == 0.0f ? kWorldUp : NormalOrZero(Sub(hit.point, origin));
    }
  }
  // The ray behind adjusts only its distance; it adds nothing to the result flags. The hit record
  // is reused, which is possible because the forward hit has already been consumed.
  if (CastTraversalRay(&owner, origin, AddScaled(origin, forward, -reach), kTraversalProbeMask, &hit) &&
      hit.distance <= ledge->backwardObstacleDistance) {
    ledge->backwardObstacleDistance = hit.distance;
  }
  // Written even when the walk was skipped or met nothing, in which case it is her own target
  // markup. After a joint with a markup it repeats the value assigned in the loop.
  player->adjacentMarkup = stopped;
  return result;
}

void MarkupProbes::GetSegmentFrame(const Player& player, Matrix* out, const Markup& markup, float x,
                                   const Vector3& point, bool noCorner) {
  const int32_t s = MarkupGeometry::SegmentOf(x);
  int32_t t = -1;
  Vector3 row0;
  // CanPassCorner also fills t with the segment beyond the corner, so t is meaningful only inside
  // this branch.
  if (!noCorner && Ledge::CanPassCorner(player, &t, markup, x)) {
    Vector3 a, b, c, d;
    MarkupGeometry::SegmentEnds(markup, s, &a, &b);
    MarkupGeometry::SegmentEnds(markup, t, &c, &d);
    Vector3 bent = NormalOrZero(Sub(a, b));
    const Vector3 next = NormalOrZero(Sub(c, d));
    // Adding two unit vectors and normalising gives the direction half-way between them: (1, 0, 0)
    // and (0, 1, 0) give about (0.707, 0.707, 0). Height is then flattened away, as in BackwardXY.
    bent = NormalOrZero({bent.x + next.x, bent.y + next.y, bent.z + next.z, 0.0f});
    bent.z = 0.0f;
    row0 = NormalOrZero(bent);
  } else {
    row0 = BackwardXY(markup, s);
  }
  // Row 0 is horizontal, so crossing it with world up gives a unit row 1 at right angles to both.
  // If row 0 came out zero, as for a vertical segment, row 1 is zero too and the frame has no
  // horizontal axes.
  out->Build(row0, Cross(kWorldUp, row0), kWorldUp, point);
}

bool MarkupProbes::ProbeSideWalls(LedgeActivityState& marks, Instance& instance, const Markup& markup,
                                  const Vector3& point) {
  if (!MarkupGeometry::IsFlatEnough(markup)) return false;
  const Player* player = Player::Of(&instance);
  if (player == nullptr) return false;
  const float d = TuningFloat(*player, kSideProbeHeight), k = TuningFloat(*player, kSideProbeBack);
  const float s = TuningFloat(*player, kSideProbeOffset), r = TuningFloat(*player, kSideProbeReach);
  const Vector3 forward = ForwardOf(instance);
  const Vector3 x = RightOf(instance);
  const Vector3 low = {point.x, point.y, point.z - d, 0.0f};
  // Both rays start behind the point and run past the reach by the overshoot. That lets the code
  // below tell a wall within reach from one slightly farther off.
  const Vector3 start = AddScaled(low, forward, -k), end = AddScaled(low, forward, r + kSideWallOvershoot);
  TraversalRayHit hitA, hitB;
  const bool anyA = CastTraversalRay(&instance, AddScaled(start, x, s), AddScaled(end, x, s), kSideWallMask, &hitA);
  const bool anyB = CastTraversalRay(&instance, AddScaled(start, x, -s), AddScaled(end, x, -s), kSideWallMask, &hitB);
  // A hit in the overshoot sets only the "any" value. With a reach of 60, a hit at 80 is not near,
  // yet it still shows that this side is not open.
  const bool nearA = anyA && hitA.distance <= r, nearB = anyB && hitB.distance <= r;
  Vector3 a, b;
  MarkupGeometry::SegmentEnds(markup, 0, &a, &b);
  // The absolute value ignores which way the segment runs. Segment 0 stands for the whole markup
  // here, whatever segment the point lies on.
  const float q = std::fabs(Dot3(NormalOrZero(Sub(b, a)), forward));
  if (q < kAlongFacingCosine) return nearA || nearB;
  // Along the markup a near wall counts only if the other ray hit nothing over its full length,
  // overshoot included. Marks are only ever set here, so clearing old ones is up to the caller.
  if (nearA && !anyB) {
    marks.sideWallMarks[kAOnly] = 1;
    return true;
  }
  if (nearB && !nearA && !anyA) {
    marks.sideWallMarks[kBOnly] = 1;
    return true;
  }
  return false;
}

bool MarkupProbes::VerticalAt(Instance& instance, const Vector3& point) {
  const Player* player = Player::Of(&instance);
  if (player == nullptr) return false;
  const Vector3 up = UpOf(instance);
  // The ray starts below the point and its length is measured from there, so it passes the point
  // only if that length exceeds the offset below.
  const Vector3 start = AddScaled(point, up, -TuningFloat(*player, kVerticalBelow));
  TraversalRayHit hit;
  return CastTraversalRay(&instance, start, AddScaled(start, up, TuningFloat(*player, kVerticalLength)), kVerticalMask,
                          &hit);
}

bool MarkupProbes::ClassifySideWalls(LedgeActivityState& marks, Instance& instance, const Markup& markup,
                                     const Vector3& point) {
  Player* player = Player::Of(&instance);
  if (player == nullptr) return false;
  // The result word is written only on success; when both probes fail it keeps its earlier value,
  // so the return value has to be checked first.
  if (ProbeSideWalls(marks, instance, markup, point)) {
    player->traversalResult = kResultSideWalls;
    return true;
  }
  const bool hit = VerticalAt(instance, point);
  if (hit) player->traversalResult = kResultVerticalHit;
  return hit;
}

bool MarkupProbes::ProbeTopAhead(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  LedgeActivityState* ledge = GetLedgeState(ctx);
  if (player == nullptr || ledge == nullptr) return false;
  Instance& owner = *ctx->owner;
  const uint32_t mask = PlayerCollisionQueryFlag() != 0 ? kTraversalProbeMask : kTopMask;
  const Vector3 p = owner.position;
  const Vector3 f = ForwardOf(owner);
  const float low = TuningFloat(*player, kLowHeight), high = TuningFloat(*player, kHighHeight);
  const Vector3 lowStart = {p.x, p.y, p.z + low, 0.0f};
  TraversalRayHit wall;
  if (!CastTraversalRay(&owner, lowStart, AddScaled(lowStart, f, TuningFloat(*player, kWallLength)), mask, &wall))
    return false;
  const float d = wall.distance;
  const Vector3 approach = {TuningFloat(*player, kApproach), TuningFloat(*player, kApproach + 4),
                            TuningFloat(*player, kApproach + 8), 0.0f};
  const float l = approach.Length();
  const Vector3 highStart = {p.x, p.y, p.z + high, 0.0f};
  // The upper ray must clear the wall and then the approach length beyond it: with the wall at 60
  // and an approach of 30 it runs 90. Any hit on the way means there is no free space above the
  // wall.
  const Vector3 highEnd = AddScaled(highStart, f, l + d);
  TraversalRayHit blocked;
  if (CastTraversalRay(&owner, highStart, highEnd, mask, &blocked)) return false;
  TraversalRayHit top;
  // Dropping by the difference of the two heights ends the ray at the low height, so only a top
  // between the low and high heights is found.
  if (!CastTraversalRay(&owner, highEnd, {highEnd.x, highEnd.y, highEnd.z - (high - low), 0.0f}, mask, &top))
    return false;
  if (!TopTaken(top, static_cast<uint16_t>(TuningI16(*player, kTopFlags)))) return false;
  // Checked after TopTaken, so the refusal flag also overrules an accepted dynamic flag and a
  // still body.
  if (top.dynamic && top.instance != nullptr && top.instance->objectData != nullptr &&
      (top.instance->objectData->flagWord & kRefusesTopFlag) != 0) {
    return false;
  }
  // The limit is compared through the normal's z, so 60 degrees needs a z above 0.5.
  if (!(top.normal.z > Cos(TuningFloat(*player, kSteepestTop) * kRadiansPerDegree))) return false;
  ledge->ledgeTopPoint = top.point;
  // Stepping back from the top by the approach length puts this point roughly over the wall face
  // the low ray hit, at the top's height.
  ledge->ledgeApproachPoint = AddScaled(top.point, f, -l);
  return true;
}

bool MarkupProbes::ProbeGrabSurface(Instance& instance, const Matrix& frame, float a, float b, float c, bool store) {
  Player* player = Player::Of(&instance);
  if (player == nullptr) return false;
  const float h = static_cast<float>(TuningI16(*player, kGrabHeight));
  // In the frame the ray runs along y from 90 down to -b, with x held at c and z at the grab
  // height less a. The w of 1 lets the frame's position row take part.
  Vector3 start = TransformPoint({c, kGrabRayStart, h - a, 1.0f}, frame);
  Vector3 end = TransformPoint({c, -b, h - a, 1.0f}, frame);
  TraversalRayHit first, second;
  const bool hitFirst = CastTraversalRay(&instance, start, end, kTraversalProbeMask, &first);
  bool hitSecond = false;
  // The second try is needed only for the stored normal; the return value depends on the first ray
  // alone.
  if (!hitFirst) {
    const Vector3 rise = Row(frame, 2);
    start = AddScaled(start, rise, kGrabRetryRise);
    end = AddScaled(end, rise, kGrabRetryRise);
    hitSecond = CastTraversalRay(&instance, start, end, kTraversalProbeMask, &second);
  }
  if (store) {
    StateControl* controller = player->stateControl != nullptr ? player->stateControl->Controller(0) : nullptr;
    if (LedgeActivityState* ledge = GetLedgeState(controller)) {
      // With neither ray hitting, zero is stored, so a normal from an earlier probe does not
      // linger.
      ledge->wallNormalZ = hitFirst ? first.normal.z : hitSecond ? second.normal.z : 0.0f;
    }
  }
  return hitFirst;
}

}  // namespace zyn
