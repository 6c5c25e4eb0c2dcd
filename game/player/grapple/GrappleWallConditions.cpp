/*
 * Answers the state machine's questions about walls, ledges and ground around her while she is on
 * the grapple, and about how she moves against them. Each condition measures once through its
 * cache and then judges the cached word by its own test, negation included. Some measurements also
 * write: target slots in her ledge record, or her launch velocity. Those writes happen only when a
 * measurement runs, not when the cache answers. Later conditions read the slots, so the order in
 * which conditions are evaluated can change what they see.
 */
#include "game/player/grapple/GrappleWallConditions.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/world/markup/Markup.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/grapple/GrappleActivityState.h"
#include "game/player/grapple/GrappleLinks.h"
#include "game/player/grapple/GrappleWallProbes.h"
#include "game/player/grapple/RopeHandlers.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/handlers/markup/SharedTraversal.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace grapple_wall_conditions {

using namespace activity;
using WallCache = StateControlConditionCache*;
using WallCond = const StateControlCondition*;

// PlayerTuning words (byte offsets).
constexpr uint32_t kTuningGroundProbeDepth = 2592, kTuningSideWallReach = 2596;
constexpr uint32_t kTuningAlongRopeDegrees = 2624, kTuningAgainstRopeDegrees = 2628;
constexpr uint32_t kTuningBand1 = 2696, kTuningBand2 = 2700, kTuningBand3 = 2704;
constexpr uint32_t kTuningBlockLookAhead = 2760, kTuningEndLookAhead = 2764, kTuningEndDepth = 2768;
constexpr uint32_t kTuningClearanceHeight = 2772, kTuningClearanceDepth = 2776;
constexpr uint32_t kTuningTopProbeHeight = 2992, kTuningTopProbeLength = 2996;

// Angles from up (radians): walkable ground, a flat top to climb out on, and the side wall's
// band about her facing.
constexpr float kWalkable = 1.0471976f, kFlatTop = 0.2617994f;
// 45 and 135 degrees, taken between the wall's normal and her facing rather than from up; 90 is a
// wall running exactly alongside her.
constexpr float kSideLow = 0.7853982f, kSideHigh = 2.3561945f;
constexpr float kWallDegreesToRadians = 0.017453292f, kWallRadiansToDegrees = 57.295776f;

// The climb-out: rising faster than 1, the free-space probe 45 above her bone-1 point and 150
// ahead, the flat-top ray 25 down with collision mask 3.
constexpr float kClimbRise = 1.0f, kClimbRaise = 45.0f, kClimbAhead = 150.0f, kClimbDrop = 25.0f;
constexpr uint32_t kFlatTopMask = 3;
// The side wall: the anchor must stand less than 100 out from it; tries at -45 and +45 degrees.
constexpr float kSideAnchorOffset = 100.0f, kSideReachScale = 1.5f;
// The wall top: 10 inside the wall, a vertical ray from 50 below to 5 above, and the top must
// lie 50 below the attached instance.
constexpr float kTopInside = 10.0f, kTopBelow = 50.0f, kTopAbove = 5.0f, kTopUnderAttached = 50.0f;
// Four tries a quarter turn apart cover the full circle about her, beginning with her facing.
constexpr int kTopTries = 4;
constexpr float kTopQuarterTurn = 1.5707964f;
// A run along the wall slower than this is no run.
constexpr float kRunSpeed = 5.0f;

// Class values and their tests; band tests.
constexpr uint32_t kClassAlong = 4, kClassAgainst = 8, kClassLeft = 1, kClassRight = 2;
constexpr int16_t kTestBelow1 = 810, kTestBelow2 = 811, kTestBelow3 = 812, kTestAbove3 = 813;
constexpr int16_t kTestClass0 = 820, kTestClass4 = 821, kTestClass8 = 822, kTestClass1 = 823, kTestClass2 = 824;

const Vector3 kWallUpAxis = {0.0f, 0.0f, 1.0f, 0.0f};

/// What every wall condition reads: her, her grapple and her activity record's fields.
struct Wall {
  Player* player = nullptr;
  GrappleLinks g;
  LedgeActivityState* ledge = nullptr;
  GrappleActivityState* state = nullptr;

  explicit Wall(const StateControl* ctx)
      : player(PlayerOf(ctx)), g(FindGrapple(ctx)), ledge(GetLedgeState(ctx)), state(GetGrappleState(ctx)) {}
  /// The grapple and her records are there.
  bool Ready() const { return g.item != nullptr && player != nullptr && ledge != nullptr && state != nullptr; }
  // Ready does not cover the rope or its bodies, so a caller that needs a body tests it for null
  // as well.
  const PhysicsBody* User() const { return g.rope != nullptr ? g.rope->userBody : nullptr; }
  const PhysicsBody* Rappel() const { return g.rope != nullptr ? g.rope->rappelBody : nullptr; }
  const PhysicsBody* Anchor() const { return g.rope != nullptr ? g.rope->GetAnchorBody() : nullptr; }
  /// The user body's position, her bone-1 point without one.
  Vector3 UserPoint() const { return User() != nullptr ? User()->position : Grapple::BoneOnePoint(*player); }
  // Slot and V follow the record pointers unchecked: Ready must have held first, or for V alone a
  // test of state.
  const GrappleTargetSlot& Slot(uint32_t index) const { return ledge->grapple[index]; }
  const Vector3& V() const { return state->velocity; }
};

Vector3 WallFlat(const Vector3& v) { return {v.x, v.y, 0.0f, 0.0f}; }
bool WallNearZero(const Vector3& v) {
  return std::fabs(v.x) <= kNearZeroLane && std::fabs(v.y) <= kNearZeroLane && std::fabs(v.z) <= kNearZeroLane;
}
// Zero for a level floor, a quarter turn for an upright wall and half a turn for a ceiling; the
// normal must have unit length.
float WallAngleFromUp(const Vector3& normal) { return SafeAcos(Dot3(normal, kWallUpAxis)); }
Vector3 WallUp(float z) { return {0.0f, 0.0f, z, 0.0f}; }

/// A ray of the wall conditions: the wall mask (or `mask`), ignoring her or no one.
bool WallRay(const Vector3& from, const Vector3& to, SimpleRayHit* hit, Instance* ignore,
             uint32_t mask = Grapple::kWallRayMask) {
  return RayCastGameWorld(mask, from, to, hit, ignore);
}

/// The direction of the first slot, else of the second, while valid; zero otherwise.
Vector3 FirstOrSecondDirection(const Wall& w) {
  // The first slot wins even when both are valid; the second is a fallback and is not blended in.
  if (w.Slot(GrappleActivityState::kFirstSlot).valid != 0) return w.Slot(GrappleActivityState::kFirstSlot).direction;
  if (w.Slot(GrappleActivityState::kSecondSlot).valid != 0) return w.Slot(GrappleActivityState::kSecondSlot).direction;
  return {};
}

/// The selected slot's direction while it is valid; zero otherwise.
Vector3 SelectedDirection(const StateControl* ctx) {
  const GrappleTargetSlot* slot = GetGrappleTargetSlot(ctx);
  return slot != nullptr && slot->valid != 0 ? slot->direction : Vector3{};
}

/// The value of the entry in this tick: measured once, then answered from the cache.
template <class Measure>
uint32_t CachedWord(StateControl* ctx, WallCache cache, Measure measure) {
  // The measurement is skipped while the cache is valid, so anything it writes on the side is
  // skipped too. A measurement must therefore give the same answer for every test that shares its
  // cache.
  if (!StateControl::CacheValid(ctx, cache)) StateControl::FillCache(ctx, cache, measure());
  return cache->value;
}
template <class Measure>
bool CachedBool(StateControl* ctx, WallCache cache, Measure measure) {
  return CachedWord(ctx, cache, [&]() -> uint32_t { return measure() ? 1u : 0u; }) != 0;
}
template <class Measure>
int32_t CachedInt(StateControl* ctx, WallCache cache, Measure measure) {
  // The integer passes through the unsigned cache word and back unchanged, negative values
  // included.
  return static_cast<int32_t>(CachedWord(ctx, cache, [&] { return static_cast<uint32_t>(measure()); }));
}
template <class Measure>
float CachedFloat(StateControl* ctx, WallCache cache, Measure measure) {
  // The cache word holds the float's bits, not its value as a number; an ordinary conversion would
  // turn 2.75 into 2.
  return std::bit_cast<float>(
      CachedWord(ctx, cache, [&] { return std::bit_cast<uint32_t>(static_cast<float>(measure())); }));
}

int32_t WallTruncated(float f) { return StateControlValue::Truncate(f); }

/// Band tests 810-813 against the tuning's three limits; other tests never hold.
bool TestWallBand(const StateControl* ctx, WallCond cond, float v) {
  const Player* player = PlayerOf(ctx);
  // Without a player the three limits are zero, so a speed of zero or more falls into the top
  // band, test 813.
  const float t1 = player != nullptr ? TuningFloat(*player, kTuningBand1) : 0.0f;
  const float t2 = player != nullptr ? TuningFloat(*player, kTuningBand2) : 0.0f;
  const float t3 = player != nullptr ? TuningFloat(*player, kTuningBand3) : 0.0f;
  bool answer = false;
  switch (cond->Selector()) {
    case kTestBelow1:
      answer = v < t1;
      break;
    case kTestBelow2:
      // The lower limit belongs to the band and the upper one does not. With limits 100, 300 and
      // 600, a speed of 300 fails 811 and passes 812, and 600 passes 813. The limits must rise in
      // this order for the four tests to split the speeds without gap or overlap.
      answer = t1 <= v && v < t2;
      break;
    case kTestBelow3:
      answer = t2 <= v && v < t3;
      break;
    case kTestAbove3:
      answer = v >= t3;
      break;
    default:
      break;
  }
  // Negation comes last, so a negated selector outside 810 to 813 holds.
  return cond->Negate(answer);
}

/// Class tests 820-824 (classes 0, 4, 8, 1, 2); other tests never hold.
bool TestMoveClass(WallCond cond, uint32_t c) {
  bool answer = false;
  switch (cond->Selector()) {
    case kTestClass0:
      // Class 0 means that nothing could be measured. The negated tests of the other classes hold
      // for it, so a state that needs a real direction must test for the class itself.
      answer = c == 0;
      break;
    case kTestClass4:
      answer = c == kClassAlong;
      break;
    case kTestClass8:
      answer = c == kClassAgainst;
      break;
    case kTestClass1:
      answer = c == kClassLeft;
      break;
    case kTestClass2:
      answer = c == kClassRight;
      break;
    default:
      break;
  }
  return cond->Negate(answer);
}

/// Entries 298 and 299 share the run along the selected wall: the unit direction of travel
/// along it, and the wall's normal; false when she is not running faster than 5.
bool RunAlongWall(const StateControl* ctx, const Wall& w, Vector3* along, Vector3* n) {
  const GrappleTargetSlot* slot = GetGrappleTargetSlot(ctx);
  // The outputs are untouched on this return, so callers must not read them after a false.
  if (!w.Ready() || slot == nullptr || slot->valid == 0 || w.User() == nullptr) return false;
  *n = slot->direction;
  // The speed compared with the threshold includes movement up or down the wall, whereas the
  // direction handed back below is level.
  Vector3 run = PlaneComponentScaled(*n, w.V());
  if (!(run.Length() > kRunSpeed)) return false;
  run.NormalizeOrZero();
  *along = Cross(Negate(*n), kWallUpAxis);
  // The cross product gives one of the wall's two level directions, and her motion picks between
  // them. For a normal of (0, 1, 0) it gives (-1, 0, 0); if she runs toward +x the dot product is
  // negative and it is turned to (1, 0, 0).
  if (Dot3(run, *along) < 0.0f) *along = Negate(*along);
  return true;
}

/// Entry 319's and 320's rope direction in the first slot's plane, and that plane's normal.
bool RopeInFirstPlane(const Wall& w, Vector3* r, Vector3* n) {
  // Only a lacking anchor makes this fail. With an invalid first slot it still returns true and
  // the normal is zero, which callers have to allow for.
  const PhysicsBody* anchor = w.Anchor();
  if (anchor == nullptr) return false;
  const GrappleTargetSlot& first = w.Slot(GrappleActivityState::kFirstSlot);
  *n = first.valid != 0 ? first.direction : Vector3{};
  *r = NormalOrZero(PlaneComponentScaled(*n, Sub(anchor->position, w.UserPoint())));
  return true;
}

}  // namespace grapple_wall_conditions

using namespace grapple_wall_conditions;

// Casts straight down from her bone-1 point to the tuned depth and accepts a surface tilted less
// than 60 degrees from level.
bool Grapple_IsGroundBelowWalkable(StateControl* ctx, WallCache cache, WallCond cond) {
  return GrappleBoolTest(cond, CachedBool(ctx, cache, [ctx] {
                           Player* player = PlayerOf(ctx);
                           if (player == nullptr) return false;
                           const Vector3 from = Grapple::BoneOnePoint(*player);
                           const Vector3 to = Sub(from, WallUp(TuningFloat(*player, kTuningGroundProbeDepth)));
                           SimpleRayHit hit;
                           if (!WallRay(from, to, &hit, nullptr) || !(WallAngleFromUp(hit.hit.normal) < kWalkable))
                             return false;
                           const Wall w(ctx);
                           // A side effect of a positive answer: the grapple velocity, turned into
                           // her frame, becomes her launch velocity, ready for leaving the rope.
                           // It needs the item, the user body and the state record, but the answer
                           // holds without them.
                           if (w.g.item != nullptr && w.User() != nullptr && w.state != nullptr)
                             player->launchVelocity = player->forceTable.ToPlayerFrame(w.V());
                           return true;
                         }));
}

bool Grapple_HasSwingWall(StateControl* ctx, WallCache cache, WallCond cond) {
  return GrappleBoolTest(cond, CachedBool(ctx, cache, [ctx] {
                           Player* player = PlayerOf(ctx);
                           // The search fills a scratch slot, so asking whether there is a wall
                           // leaves her stored targets as they were.
                           GrappleTargetSlot scratch = {};
                           return player != nullptr && Grapple::FindSwingWall(&scratch, *player) && scratch.valid != 0;
                         }));
}

bool Grapple_IsWallAtTarget(StateControl* ctx, WallCache cache, WallCond cond) {
  return GrappleBoolTest(cond, CachedBool(ctx, cache, [ctx] {
                           Wall w(ctx);
                           const GrappleTargetSlot* slot = GetGrappleTargetSlot(ctx);
                           if (!w.Ready() || slot == nullptr || slot->valid == 0) return false;
                           GrappleTargetSlot scratch = {};
                           // A slot's direction points out of its wall, so the search goes along
                           // its opposite, toward the wall. The result lands in a scratch slot
                           // first, so a failed search leaves the second slot as it was.
                           if (!Grapple::FindWallInDirection(&scratch, *w.player, Negate(slot->direction)))
                             return false;
                           w.ledge->grapple[GrappleActivityState::kSecondSlot] = scratch;
                           return true;
                         }));
}

// Two ways to succeed, told apart afterwards by the second slot: a ledge from markup fills it and
// marks it valid, while a flat top found by rays marks it invalid.
bool Grapple_HasClimbOutTarget(StateControl* ctx, WallCache cache, WallCond cond) {
  return GrappleBoolTest(
      cond, CachedBool(ctx, cache, [ctx] {
        Wall w(ctx);
        if (!w.Ready() || w.g.attached == nullptr) return false;
        Vector3 ropeVelocity;
        Grapple::GetRopeVelocity(ctx->owner, &ropeVelocity);
        // Asks the rope for its velocity at this moment instead of reading the one stored in her
        // activity state.
        if (!(ropeVelocity.z > kClimbRise)) return false;
        GrappleTargetSlot& second = w.ledge->grapple[GrappleActivityState::kSecondSlot];
        const TraversalTargetRecord& candidate = w.player->candidateTarget;
        // Markup is taken before any ray is cast, so a marked ledge is accepted even where the
        // probes below would refuse it.
        if (const Markup* markup = TargetMarkup(*w.player)) {
          second.point = candidate.point;
          second.direction = NormalOrZero(WallFlat(markup->GetNormal(MarkupGeometry::SegmentOf(candidate.parameter))));
          second.valid = 1;
          return true;
        }
        const Vector3 from = AddScaled(Grapple::BoneOnePoint(*w.player), kWallUpAxis, kClimbRaise);
        const Vector3 ahead = AddScaled(from, Grapple::FacingDirection(*w.player), kClimbAhead);
        SimpleRayHit hit;
        // Here a hit is a failure: the space she would climb through must be empty.
        if (WallRay(from, ahead, &hit, nullptr)) return false;
        // The ray starts 45 above her bone-1 point and drops 25, so it finds tops between 20 and
        // 45 above that point, tilted less than 15 degrees.
        if (!WallRay(ahead, Sub(ahead, WallUp(kClimbDrop)), &hit, nullptr, kFlatTopMask) ||
            !(WallAngleFromUp(hit.hit.normal) < kFlatTop))
          return false;
        // Point and direction keep their old values here, so a reader must check valid before
        // using them.
        second.valid = 0;
        return true;
      }));
}

// Looks for a steep wall on either side that she could swing beside, and stores the first that
// passes in the second slot; -45 degrees is tried before +45.
bool Grapple_HasSideWall(StateControl* ctx, WallCache cache, WallCond cond) {
  return GrappleBoolTest(cond, CachedBool(ctx, cache, [ctx] {
                           Wall w(ctx);
                           const PhysicsBody* anchor = w.Anchor();
                           if (!w.Ready() || anchor == nullptr) return false;
                           const float reach = TuningFloat(*w.player, kTuningSideWallReach);
                           const Vector3 f = Grapple::FacingDirection(*w.player);
                           const Vector3 h0 = Grapple::BoneOnePoint(*w.player);
                           for (int side = 0; side < 2; ++side) {
                             const float angle = static_cast<float>(side * 90 - 45) * kWallDegreesToRadians;
                             SimpleRayHit hit;
                             // The ray leaves at 45 degrees, so it must be longer than the reach
                             // itself: a wall parallel to her facing and 100 away is met after
                             // about 141, and a reach of 100 gives a ray of 150.
                             if (!WallRay(h0, AddScaled(h0, RotateVectorAboutZ(f, angle), kSideReachScale * reach),
                                          &hit, w.player->instance) ||
                                 !Grapple::IsSteepWall(hit.hit.normal)) {
                               continue;
                             }
                             // Only the horizontal part of the normal is used, so the distances
                             // below are measured level even if the wall leans a little.
                             Vector3 n = WallFlat(hit.hit.normal);
                             if (WallNearZero(n)) continue;
                             n.NormalizeOrZero();
                             const float across = SafeAcos(Dot3(n, f));
                             // Runs from a spot 100 out from the wall to the anchor. An anchor 60
                             // out lies 40 behind that spot and gives a negative dot product,
                             // which passes; one 120 out gives a positive one and is refused.
                             const Vector3 offAnchor =
                                 NormalOrZero(Sub(anchor->position, AddScaled(hit.hit.point, n, kSideAnchorOffset)));
                             // Three tests in turn: the wall lies alongside her rather than ahead
                             // or behind, the anchor is near enough to its plane, and her own
                             // distance straight to that plane is below the reach.
                             if (!(across > kSideLow && across < kSideHigh) || !(Dot3(offAnchor, n) < 0.0f) ||
                                 !(std::fabs(Dot3(Sub(h0, hit.hit.point), n)) < reach)) {
                               continue;
                             }
                             GrappleTargetSlot& second = w.ledge->grapple[GrappleActivityState::kSecondSlot];
                             second.point = hit.hit.point;
                             second.direction = n;
                             second.valid = 1;
                             return true;
                           }
                           return false;
                         }));
}

// Asks one of two questions. With a valid selected slot it tests whether the way over that wall is
// clear and writes nothing. Without one it searches around her for a wall top low enough under the
// attached instance, and stores it in the fourth slot.
bool Grapple_CanReachWallTop(StateControl* ctx, WallCache cache, WallCond cond) {
  return GrappleBoolTest(
      cond, CachedBool(ctx, cache, [ctx] {
        Wall w(ctx);
        if (!w.Ready()) return false;
        const Player& player = *w.player;
        const Vector3 h0 = Grapple::BoneOnePoint(player);
        SimpleRayHit hit;
        const GrappleTargetSlot* slot = GetGrappleTargetSlot(ctx);
        if (slot != nullptr && slot->valid != 0) {
          const Vector3 from = AddScaled(h0, kWallUpAxis, TuningFloat(player, kTuningClearanceHeight));
          // Goes against the slot's direction, into the wall, at the clearance height. A miss
          // means nothing stands there, so the wall ends below that height.
          return !WallRay(from, AddScaled(from, slot->direction, -TuningFloat(player, kTuningClearanceDepth)), &hit,
                          nullptr);
        }
        if (w.g.attached == nullptr) return false;
        const Vector3 from = AddScaled(h0, kWallUpAxis, TuningFloat(player, kTuningTopProbeHeight));
        const float length = TuningFloat(player, kTuningTopProbeLength);
        Vector3 d = Grapple::FacingDirection(player);
        // The turn sits in the loop's step, so a try abandoned with continue still moves on to the
        // next quarter.
        for (int tries = 0; tries < kTopTries; ++tries, d = RotateVectorAboutZ(d, kTopQuarterTurn)) {
          if (!WallRay(from, AddScaled(from, d, length), &hit, nullptr) || Grapple::IsSurfaceFlagged(hit.hit) ||
              !Grapple::IsSteepWall(hit.hit.normal)) {
            continue;
          }
          // Steps 10 through the wall's face, so that the vertical ray runs within the wall and
          // not along its surface.
          const Vector3 inside = AddScaled(hit.hit.point, hit.hit.normal, -kTopInside);
          SimpleRayHit top;
          // If the vertical ray finds no surface, the height where the level ray struck stands in
          // for the top.
          const float k =
              WallRay(Sub(inside, WallUp(kTopBelow)), AddScaled(inside, kWallUpAxis, kTopAbove), &top, nullptr)
                  ? top.hit.point.z
                  : hit.hit.point.z;
          // With the attached instance at height 500, the top must lie below 450.
          if (!(k < w.g.attached->position.z - kTopUnderAttached)) continue;
          GrappleTargetSlot& fourth = w.ledge->grapple[3];
          fourth.point = {hit.hit.point.x, hit.hit.point.y, k, 0.0f};
          // The normal is stored as struck, not flattened as the side wall's is.
          fourth.direction = hit.hit.normal;
          fourth.valid = 1;
          return true;
        }
        return false;
      }));
}

// Holds when something stands in her way within the tuned look-ahead, measured from the user body
// along the wall; her own instance is ignored so that she cannot block herself.
bool Grapple_IsSideRunBlocked(StateControl* ctx, WallCache cache, WallCond cond) {
  return GrappleBoolTest(cond, CachedBool(ctx, cache, [ctx] {
                           const Wall w(ctx);
                           Vector3 along, n;
                           if (!RunAlongWall(ctx, w, &along, &n)) return false;
                           const Vector3& u = w.User()->position;
                           SimpleRayHit hit;
                           return WallRay(u, AddScaled(u, along, TuningFloat(*w.player, kTuningBlockLookAhead)), &hit,
                                          w.player->instance);
                         }));
}

bool Grapple_IsWallEndingAhead(StateControl* ctx, WallCache cache, WallCond cond) {
  return GrappleBoolTest(cond, CachedBool(ctx, cache, [ctx] {
                           const Wall w(ctx);
                           Vector3 along, n;
                           if (!RunAlongWall(ctx, w, &along, &n)) return false;
                           const Vector3& u = w.User()->position;
                           const Vector3 ahead = AddScaled(u, along, TuningFloat(*w.player, kTuningEndLookAhead));
                           SimpleRayHit hit;
                           // The ray slants into the wall, and a miss means the wall has ended.
                           // With a look-ahead of 200, a depth of 100 and the user body 50 off the
                           // wall, it crosses the wall's plane 100 along. The depth must exceed
                           // her distance from the wall, or the ray falls short and a continuous
                           // wall reads as ending.
                           return !WallRay(u, AddScaled(ahead, n, -TuningFloat(*w.player, kTuningEndDepth)), &hit,
                                           w.player->instance);
                         }));
}

// Sorts her motion by its angle to the rope, both taken within the selected wall's plane: toward
// the rappel body, away from it, or to one side.
bool Grapple_MoveDirectionClass(StateControl* ctx, WallCache cache, WallCond cond) {
  const uint32_t c = CachedWord(ctx, cache, [ctx]() -> uint32_t {
    const Wall w(ctx);
    if (!w.Ready() || w.g.attached == nullptr || w.User() == nullptr || w.Rappel() == nullptr) return 0;
    const Vector3 n = SelectedDirection(ctx);
    const Vector3 r = NormalOrZero(PlaneComponentScaled(n, Sub(w.Rappel()->position, w.User()->position)));
    const Vector3 m = NormalOrZero(PlaneComponentScaled(n, w.V()));
    // Without motion in the plane m is zero, and the angle comes out as 90 degrees instead of
    // marking a failure.
    const float t = SafeAcos(Dot3(r, m));
    const Player& player = *w.player;
    if (t < TuningFloat(player, kTuningAlongRopeDegrees) * kWallDegreesToRadians) return kClassAlong;
    // This limit is counted back from straight away: a tuned 30 degrees gives class 8 above 150.
    if (t > (180.0f - TuningFloat(player, kTuningAgainstRopeDegrees)) * kWallDegreesToRadians) return kClassAgainst;
    // Sides are those of someone facing the wall. With the normal (0, 1, 0) and the rope straight
    // up, the cross product is (-1, 0, 0), so motion toward -x is class 2. A dot product of zero
    // falls to class 1.
    return Dot3(Cross(Negate(n), r), m) > 0.0f ? kClassRight : kClassLeft;
  });
  return TestMoveClass(cond, c);
}

bool Grapple_WallPlaneSpeed(StateControl* ctx, WallCache cache, WallCond cond) {
  const int32_t speed = CachedInt(ctx, cache, [ctx] {
    const Wall w(ctx);
    if (!w.Ready() || w.User() == nullptr) return 0;
    // The fraction is dropped before the comparison: a speed of 99.9 is compared as 99.
    return WallTruncated(PlaneComponentScaled(FirstOrSecondDirection(w), w.V()).Length());
  });
  return StateControl::CompareInt(ctx, cache, cond, speed, StateControl::kCompareAtLeast);
}

// Measures level and square to the wall, from the third slot when it is valid and otherwise from a
// fresh search. A reading of 0 can also mean that no wall was found or a record is lacking, so it
// does not prove contact.
bool Grapple_WallDistance(StateControl* ctx, WallCache cache, WallCond cond) {
  const int32_t distance = CachedInt(ctx, cache, [ctx] {
    const Wall w(ctx);
    if (!w.Ready()) return 0;
    const GrappleTargetSlot& third = w.Slot(GrappleActivityState::kThirdSlot);
    if (third.valid != 0) {
      if (w.User() == nullptr) return 0;
      // For a wall point (300, 0, 50) with direction (-1, 0, 0) and the user body at (100, 80, 0),
      // the flattened difference is (200, -80, 0) and the distance 200; the offset along the wall
      // and the height do not count.
      return WallTruncated(std::fabs(Dot3(WallFlat(Sub(third.point, w.User()->position)), Negate(third.direction))));
    }
    GrappleTargetSlot scratch = {};
    if (!Grapple::FindSwingWall(&scratch, *w.player)) return 0;
    return WallTruncated(std::fabs(Dot3(WallFlat(Sub(scratch.point, w.UserPoint())), Negate(scratch.direction))));
  });
  return StateControl::CompareInt(ctx, cache, cond, distance, StateControl::kCompareAtLeast);
}

bool Grapple_WallFacingAngle(StateControl* ctx, WallCache cache, WallCond cond) {
  const int32_t degrees = CachedInt(ctx, cache, [ctx] {
    const Wall w(ctx);
    if (!w.Ready() || w.User() == nullptr) return 0;
    // The second slot's direction whether or not it holds a wall.
    const Vector3& m = w.Slot(GrappleActivityState::kSecondSlot).direction;
    // 0 degrees is heading straight at the wall, 90 along it and 180 away from it. Rise and fall
    // are dropped first, so a velocity of (0, -5, 3) against a direction of (0, 1, 0) reads 0.
    // Without level motion the reading is about 90.
    return WallTruncated(SafeAcos(Dot3(NormalOrZero(WallFlat(w.V())), Negate(m))) * kWallRadiansToDegrees);
  });
  return StateControl::CompareInt(ctx, cache, cond, degrees, StateControl::kCompareAtLeast);
}

bool Grapple_WallSpeedBand(StateControl* ctx, WallCache cache, WallCond cond) {
  const float v = CachedFloat(ctx, cache, [ctx] {
    const Wall w(ctx);
    // Needs the rope attached but no user body, unlike the whole-number speed condition above. The
    // 0 returned here is still put through the band tests.
    if (!w.Ready() || w.g.attached == nullptr) return 0.0f;
    return PlaneComponentScaled(FirstOrSecondDirection(w), w.V()).Length();
  });
  return TestWallBand(ctx, cond, v);
}

// Takes the part of her speed in the wall's plane that runs across the rope, and
// Grapple_RopeSpeedBand takes the part along it. With the rope straight up, the normal (0, 1, 0)
// and a velocity of (30, 7, -40), this reads 30 and the other 40.
bool Grapple_SideSpeedBand(StateControl* ctx, WallCache cache, WallCond cond) {
  const float v = CachedFloat(ctx, cache, [ctx] {
    const Wall w(ctx);
    Vector3 r, n;
    if (!w.Ready() || w.g.attached == nullptr || !RopeInFirstPlane(w, &r, &n)) return 0.0f;
    // With an invalid first slot the normal is zero, so this direction and the speed are zero too.
    const Vector3 side = NormalOrZero(Cross(r, n));
    return std::fabs(Dot3(PlaneComponentScaled(n, w.V()), side));
  });
  return TestWallBand(ctx, cond, v);
}

bool Grapple_RopeSpeedBand(StateControl* ctx, WallCache cache, WallCond cond) {
  const float v = CachedFloat(ctx, cache, [ctx] {
    const Wall w(ctx);
    Vector3 r, n;
    if (!w.Ready() || w.g.attached == nullptr || !RopeInFirstPlane(w, &r, &n)) return 0.0f;
    // The sign is dropped, so moving up the rope's line and moving down it at the same speed fall
    // into the same band.
    return std::fabs(Dot3(PlaneComponentScaled(n, w.V()), r));
  });
  return TestWallBand(ctx, cond, v);
}

}  // namespace zyn
