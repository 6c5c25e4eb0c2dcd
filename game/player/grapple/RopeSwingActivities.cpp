/*
 * Steers the body at the user's end of a grapple rope by adding forces, capping velocity and
 * setting the rope's reel speed. The handlers first gather the player, the rope links and the
 * grapple state, and return early when something they need is absent. Tuning values and stick
 * input then decide the forces. What must survive between frames, such as flag bits, counters and
 * stick times, lives in the shared GrappleActivityState. The wall-run Enter creates the plane
 * constraint that its Update later reorients, so Enter has to come first.
 */
#include "game/player/grapple/RopeSwingActivities.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeTuning.h"
#include "game/physics/families/ropes/RopeUserMoves.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/grapple/GrappleActivityState.h"
#include "game/player/grapple/GrappleLimits.h"
#include "game/player/grapple/GrappleLinks.h"
#include "game/player/grapple/GrappleWallProbes.h"
#include "game/player/grapple/RopeHandlers.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/SharedTraversal.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace rope_swing {

using activity::Scale;
using activity::Sub;
using activity::TuningFloat;
using activity::TuningInt;

// The activity flag bits these handlers own (GrappleActivityState::flags).
constexpr uint32_t kReelPositive = 0x1, kReelNegative = 0x2, kReelFlags = kReelPositive | kReelNegative;
// Rebuilt on each pass of the rope swing from the sign of the heading difference; neither bit
// stays set while she pumps or reels.
constexpr uint32_t kTurnPositive = 0x4, kTurnNegative = 0x8;
// kStickPush marks that a pump is in progress and changes how the next frame reads a backward
// stick. kPumpForward keeps the direction of the last pump that added force.
constexpr uint32_t kStickPush = 0x10, kWithFacing = 0x20, kPumpForward = 0x40;
constexpr uint32_t kWallStick = 0x80, kWallStickPositive = 0x100, kSlowing = 0x200;
// While kSwingStarted is set the pump is withheld; the first frame in which the rope no longer
// steepens clears it.
constexpr uint32_t kSwingStarted = 0x800, kSwingLimitLatch = 0x1000, kBeyondDrag = 0x2000;
// A push-back bit names the side on which the swing went too far, and stick input further toward
// the opposite sign is ignored until the bit clears.
constexpr uint32_t kPushBackNegative = 0x4000, kPushBackPositive = 0x8000, kSteepening = 0x10000;
// kHeldSideways mutes the stick until it points at least as much sideways as ahead. kReversed lets
// the push-back counter run.
constexpr uint32_t kHeldSideways = 0x20000, kReversed = 0x40000;

// Tuning byte offsets: the tension ease (entry 128), her hang weight (129), the rope lengths
// that split the force bands.
constexpr uint32_t kTuningTensionStart = 2552, kTuningTensionEnd = 2556, kTuningStillSpeed = 2560,
                   kTuningEaseFrames = 2564, kTuningHangWeight = 2600, kTuningLength1 = 2616, kTuningLength2 = 2620;
// The wall run (entry 130).
constexpr uint32_t kTuningWallDeadZone = 2676, kTuningWallReelUp = 2680, kTuningWallReelDown = 2684,
                   kTuningStallPush = 2688, kTuningStallFrames = 2692, kTuningWallSpeed = 2708,
                   kTuningSwingLimit = 2712, kTuningLimitPush = 2716, kTuningReverseAngle = 2720,
                   kTuningPushBackEnd = 2724, kTuningReversedFrames = 2728, kTuningSidePush = 2736;
// The rope swing (entry 135).
constexpr uint32_t kTuningSwingDeadZone = 2868, kTuningStickThreshold = 2872, kTuningReelThreshold = 2876,
                   kTuningPumpWindow = 2884, kTuningBackHold = 2888, kTuningSwingDrag = 2892,
                   kTuningSwingReelUp = 2896, kTuningSwingReelDown = 2900, kTuningPendingReel = 2904,
                   kTuningStampAngle = 2908, kTuningStampAhead = 2912, kTuningTurnRate = 2916,
                   kTuningSwingSpeed = 2928, kTuningDragAngle = 2932, kTuningDragForce = 2936,
                   kTuningSideDamping = 2940, kTuningPumpForward = 2944, kTuningPumpBackward = 2952;
// The three force bands of a range follow each other 8 bytes apart (short, middle, long), and
// the pump's forward and backward ranges lie 8 bytes apart within a band.
constexpr uint32_t kBandStride = 8, kPumpBandStride = 16;

// Her controls: direct stick input, the stick magnitude, the move stick and the reel stick.
constexpr int32_t kControlDirect = 216, kControlMagnitude = 206, kControlMove = 208, kControlReel = 210;
// Her truth values: reeling allowed (362), the side push and pump allowed (363), pump forward
// (370) and holding her weight up (372).
constexpr int16_t kEntryReel = 362, kEntryPush = 363, kEntryPumpForward = 370, kEntryHoldUp = 372;

// Her weight on the user body against gravity, per unit mass.
constexpr float kHangLift = 0.9492f;
constexpr float kTiny = 1.1920929e-7f;
// The user body's damping while the stall pushes back, and otherwise.
constexpr float kStallDamping = 0.05f, kFreeDamping = 0.02f;
// The length of one frame at 30 frames per second, so tunings given in frames can be compared with
// millisecond clocks.
constexpr float kMsPerFrame = 33.333332f;
constexpr float kMsPerSecond = 1000.0f;
constexpr int32_t kFirstMissesKept = 3;
constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};
constexpr Vector3 kDefaultWallNormal = {1.0f, 0.0f, 0.0f, 0.0f};
// A component this near zero counts as none.
constexpr float kNearZero = 1.0f / 16384.0f;
// The facing mode word of a turn toward the stick at the rope swing's rate.
constexpr int32_t kFacingTurnMode = 1;

// Tests the components one by one rather than the length, so no square root is needed.
bool IsNearZeroVector(const Vector3& v) {
  return std::fabs(v.x) < kNearZero && std::fabs(v.y) < kNearZero && std::fabs(v.z) < kNearZero;
}

float Length(const Vector3& v) { return std::sqrt(Dot3(v, v)); }

Vector3 Unit(Vector3 v) {
  v.w = 0.0f;
  v.NormalizeOrZero();
  return v;
}

// Height is dropped before normalising, so a steep vector still gives a full-length heading: (3,
// 4, 12) becomes (0.6, 0.8, 0).
Vector3 Horizontal(Vector3 v) {
  v.z = 0.0f;
  return Unit(v);
}

void SetBit(uint32_t& word, uint32_t bit, bool on) { word = on ? word | bit : word & ~bit; }

// The fallback also applies when the lookup fails after writing to `value`, because the return
// value alone decides.
bool Truth(const Player& player, int16_t entry, bool fallback) {
  bool value = fallback;
  return player.GetStateControlBool(entry, &value, Player::kMergedController) ? value : fallback;
}

float Radians(const Player& player, uint32_t offset) { return TuningFloat(player, offset) * kRadiansPerDegree; }

// The fraction is cut off: 10 frames become 333 ms.
uint32_t FramesInMs(const Player& player, uint32_t offset) {
  return static_cast<uint32_t>(TuningFloat(player, offset) * kMsPerFrame);
}

/// A force range of the band the rope length falls in: lo + t (hi - lo), clamped to the range;
/// `first` is the short band's lo. A band of no width gives its hi.
float BandValue(const Player& player, uint32_t first, uint32_t stride, float length, float longest) {
  // Starts with the long band and narrows down. With limits 5 and 10 and a longest length of 20, a
  // length of 15 stays in band 2 with t = 0.5, so a range of 100 to 200 gives 150.
  const float l1 = TuningFloat(player, kTuningLength1), l2 = TuningFloat(player, kTuningLength2);
  uint32_t band = 2;
  float from = l2, to = longest;
  if (length < l1) {
    band = 0;
    from = 0.0f;
    to = l1;
  } else if (length < l2) {
    band = 1;
    from = l1;
    to = l2;
  }
  // A range is two neighbouring floats. For the side push the middle band reads 2744 and 2748; for
  // the forward pump, whose stride is 16, it reads 2960 and 2964.
  const float lo = TuningFloat(player, first + band * stride), hi = TuningFloat(player, first + band * stride + 4);
  // The comparison also guards the division, for example when the longest length is not above the
  // second limit.
  const float t = to > from ? (length - from) / (to - from) : 1.0f;
  float value = lo + t * (hi - lo);
  // The clamp matters for a rope longer than `longest`, where t exceeds 1.
  if (value < lo) value = lo;
  if (value > hi) value = hi;
  return value;
}

/// The move goal's two angles: the stick against her facing (a1) and against its reference
/// heading (a2), with the goal's magnitude.
struct MoveGoalInput {
  float a1;
  float a2;
  float magnitude;
};
MoveGoalInput MoveGoal(const Player& player) {
  // A plain difference of two headings can leave the range of half a turn either way: 3.0 - (-3.0)
  // = 6.0 rad wraps to about -0.28.
  return {WrapAnglePi(player.stickHeading - player.instance->rotation.z), WrapAnglePi(player.stickHeadingOffset),
          player.stickMagnitude};
}

/// The body she rides, when she rides one that still resolves.
PhysicsBody* RiddenBody(const Player& player) {
  // The link is checked before the instance behind it is fetched. Null covers both no valid link
  // and a ridden instance without a rigid body.
  if (!player.IsLinkedInstanceValid()) return nullptr;
  RigidbodyComponent* rigid = FindRigidbodyComponent(player.GetLinkedInstance());
  return rigid != nullptr ? rigid->body : nullptr;
}

// An absent body counts as still. Callers compare with a squared threshold, which spares the
// square root.
float SquaredSpeed(const PhysicsBody* body) {
  return body != nullptr ? Dot3(body->linearVelocity, body->linearVelocity) : 0.0f;
}

/// What every Update here needs: her, her grapple with its rope and what it is attached to,
/// and her grapple fields.
struct SwingContext {
  Player* player = nullptr;
  GrappleLinks g;
  GrappleActivityState* state = nullptr;
  // Not covered by Ready(); handlers that use the target slots check it themselves.
  LedgeActivityState* ledge = nullptr;
  // Does not promise the rope's userBody or rappelBody, so these need their own null test before
  // use.
  bool Ready() const { return player != nullptr && g.rope != nullptr && g.attached != nullptr && state != nullptr; }
};
SwingContext Gather(StateControl* ctx) {
  SwingContext c;
  c.player = activity::PlayerOf(ctx);
  c.g = FindGrapple(ctx);
  c.state = GetGrappleState(ctx);
  c.ledge = GetLedgeState(ctx);
  return c;
}

}  // namespace rope_swing

namespace rs = rope_swing;

// Both bodies have to be slow for the still counter to grow, and one fast frame starts it again.
// The ease runs on its own counter, so movement does not restart the tension curve.
void Grapple_RopeTensionEase(StateControl* ctx) {
  const rs::SwingContext c = rs::Gather(ctx);
  if (!c.Ready()) return;
  const Player& player = *c.player;
  GrappleActivityState& s = *c.state;
  PhysicsBody* ridden = rs::RiddenBody(player);
  // Used squared, to match SquaredSpeed.
  const float still = rs::TuningFloat(player, rs::kTuningStillSpeed);
  const auto frames = static_cast<uint32_t>(rs::TuningInt(player, rs::kTuningEaseFrames));
  if (rs::SquaredSpeed(c.g.rope->anchorBody) > still * still || rs::SquaredSpeed(ridden) > still * still) {
    s.stillCounter = 0;
  } else if (++s.stillCounter > frames) {
    // The counter must exceed the frame count: with 30 frames, the 31st still frame in a row gives
    // up.
    s.flags |= GrappleActivityState::kGiveUp;
  }
  // A count of no frames has eased already.
  float f = frames == 0 ? 1.0f : static_cast<float>(s.tensionEaseCounter) / static_cast<float>(frames);
  // The counter keeps growing after the ease is over, so the ratio is held at 1 and the force
  // stays at the end tension.
  if (f > 1.0f) f = 1.0f;
  // Advanced after use, so a counter of 0 gives the full start tension on the first frame.
  ++s.tensionEaseCounter;
  const float start = rs::TuningFloat(player, rs::kTuningTensionStart), end = rs::TuningFloat(player, rs::kTuningTensionEnd);
  // The cosine term falls from 2 to 0. With start 10 and end 2 the force is 10 at f = 0, 6 at f =
  // 0.5 and 2 at f = 1, with a gentle slope at both ends.
  float force = (Cos(f * kPi) + 1.0f) * 0.5f * (start - end) + end;
  if (const RopeTuningRecord* settings = Grapple::GetAnchorSettings(c.g.attached)) force *= settings->d;
  // The ridden body takes part in the pull; a pull that fails sets the same flag as a long
  // standstill.
  if (!Grapple::PullAlongRope(*c.g.rope, force, ridden)) s.flags |= GrappleActivityState::kGiveUp;
}

// Loads the rope first, then refreshes the wall slots, and hangs her from the rope last.
void Grapple_WallTrack(StateControl* ctx) {
  const rs::SwingContext c = rs::Gather(ctx);
  PlayerActivityData* data = GetActivityData(ctx);
  if (!c.Ready() || c.ledge == nullptr || data == nullptr || c.g.rope->userBody == nullptr) return;
  Player& player = *c.player;
  PhysicsBody& user = *c.g.rope->userBody;
  const float m = user.mass;
  // Holding up gives an upward force of 0.9492 per unit mass. Otherwise the tuned weight is
  // reduced by that same lift: a hang weight of 3 gives -2.0508 per unit mass, which is downward.
  const float lift = rs::Truth(player, rs::kEntryHoldUp, false)
                         ? m * rs::kHangLift
                         : -(rs::TuningFloat(player, rs::kTuningHangWeight) - rs::kHangLift) * m;
  user.AddForce({0.0f, 0.0f, lift, 0.0f});
  Grapple::PullAlongRope(*c.g.rope, m, nullptr);

  GrappleTargetSlot* slots = c.ledge->grapple;
  // Takes the first valid slot in order and negates its stored direction to probe toward the wall.
  // With no valid slot the probe direction stays zero.
  Vector3 d = {};
  for (uint32_t i = GrappleActivityState::kFirstSlot; i <= GrappleActivityState::kThirdSlot; ++i) {
    if (slots[i].valid != 0) {
      d = activity::Negate(slots[i].direction);
      break;
    }
  }
  // The probe writes to a scratch slot, so a miss leaves the remembered walls as they were.
  GrappleTargetSlot scratch = {};
  scratch.valid = 1;
  if (Grapple::FindWallInDirection(&scratch, player, d)) {
    // A hit resets the count, so only misses in a row add up.
    scratch.missCount = 0;
    slots[GrappleActivityState::kFirstSlot] = scratch;
    slots[GrappleActivityState::kSecondSlot] = scratch;
  } else {
    GrappleTargetSlot& first = slots[GrappleActivityState::kFirstSlot];
    // The count is compared before it grows: misses one to four see 0 to 3 and keep the slot, the
    // fifth sees 4 and drops it.
    if (first.missCount++ > static_cast<uint32_t>(rs::kFirstMissesKept)) first.valid = 0;
  }
  // Refreshed after the loop above, which may have taken its probe direction from this slot's
  // earlier content.
  Grapple::FindSwingWall(&slots[GrappleActivityState::kThirdSlot], player);
  Grapple::HangFromRope(player, *data);
}

// Works without a rope too: the flags, counter and start time are still reset, and only the rope
// and body setup is skipped.
void Grapple_WallRunSwing_Enter(StateControl* ctx) {
  const rs::SwingContext c = rs::Gather(ctx);
  if (c.player == nullptr || c.g.item == nullptr || c.state == nullptr || c.ledge == nullptr) return;
  if (GrappleRope* rope = c.g.rope) {
    rope->reelSpeed = 0.0f;
    rope->reelCompanion = 0.0f;
    if (PhysicsBody* user = rope->userBody) {
      const GrappleTargetSlot* slots = c.ledge->grapple;
      // The constraint needs some normal, so with neither slot valid the world X axis stands in.
      const Vector3 n = slots[GrappleActivityState::kFirstSlot].valid != 0    ? slots[GrappleActivityState::kFirstSlot].direction
                        : slots[GrappleActivityState::kSecondSlot].valid != 0 ? slots[GrappleActivityState::kSecondSlot].direction
                                                                              : rs::kDefaultWallNormal;
      rope->CreatePlaneConstraint(user->position, n);
      // Starts from the stored grapple velocity, not the body's own, and drops the part along the
      // normal, which the plane would not allow.
      Vector3 d = PlaneComponentScaled(n, c.state->velocity);
      const float limit = rs::TuningFloat(*c.player, rs::kTuningWallSpeed);
      const float length = rs::Length(d);
      if (length > limit) d = rs::Scale(d, limit / length);
      // A velocity that is not finite is not handed to physics; the body then keeps the one it
      // has.
      if (d.IsFinite()) user->SetLinearVelocity(d);
    }
  }
  // Assigned, not merged, so flags of an earlier activity are gone. The latch keeps a run that
  // begins beyond the swing limit from being pushed back before it has once come inside.
  c.state->flags = rs::kSwingLimitLatch;
  c.state->pushBackCounter = 0;
  c.state->wallRunStart = activity::NowMs();
}

namespace rope_swing {

/// Steps 3-5 of the wall run: the push-back at the swing limit and its end.
void WallRunSwingLimit(const Player& player, GrappleActivityState& s, PhysicsBody& user, float g, const Vector3& rn,
                       const Vector3& vn) {
  // An angle of exactly zero counts as the positive side.
  const uint32_t side = g < 0.0f ? kPushBackNegative : kPushBackPositive;
  // Starting and ending use different angles, so the push-back does not flicker. With a limit of
  // 60 degrees and an end of 20, it starts above 60 and lasts until the angle drops below 20 on
  // that side.
  if (std::fabs(g) > Radians(player, kTuningSwingLimit)) {
    if ((s.flags & kSwingLimitLatch) == 0) {
      s.flags = (s.flags | side) & ~kReversed;
      s.pushBackCounter = 0;
      // The force opposes the stored velocity, and is added only while that velocity heads
      // horizontally toward the rappel body.
      if (Dot3(Horizontal(rn), Horizontal(vn)) > 0.0f) user.AddForce(Scale(s.velocity, -TuningFloat(player, kTuningLimitPush)));
    }
  } else {
    s.flags &= ~kSwingLimitLatch;
  }
  // Frames are counted only while the reversal lasts. Too many of them start a push-back on the
  // current side, even inside the swing limit.
  if ((s.flags & kReversed) != 0) ++s.pushBackCounter;
  if (s.pushBackCounter > static_cast<uint32_t>(TuningInt(player, kTuningReversedFrames))) {
    s.flags = (s.flags | side) & ~kReversed;
    s.pushBackCounter = 0;
  }
  // Runs after both ways of starting a push-back, so one started by the counter within the end
  // angle is cleared again in the same call.
  const float b = Radians(player, kTuningPushBackEnd);
  if ((s.flags & kPushBackPositive) != 0 && g < b) {
    s.pushBackCounter = 0;
    s.flags &= ~(kPushBackPositive | kReversed);
  } else if ((s.flags & kPushBackNegative) != 0 && g > -b) {
    s.pushBackCounter = 0;
    s.flags &= ~(kPushBackNegative | kReversed);
  }
}

// Leaves reelCompanion alone; callers that need it zero reset it themselves.
void StopReel(GrappleRope& rope, GrappleActivityState& s) {
  rope.reelSpeed = 0.0f;
  s.flags &= ~kReelFlags;
}

}  // namespace rope_swing

// With a valid slot and both rope bodies, the direct control chooses between reeling and pushing
// sideways. Reorienting the plane at the end does not depend on that slot being valid.
void Grapple_WallRunSwing_Update(StateControl* ctx) {
  const rs::SwingContext c = rs::Gather(ctx);
  GrappleTargetSlot* slot = GetGrappleTargetSlot(ctx);
  if (!c.Ready() || slot == nullptr) return;
  Player& player = *c.player;
  GrappleActivityState& s = *c.state;
  GrappleRope& rope = *c.g.rope;
  PhysicsBody* user = rope.userBody;
  if (slot->valid != 0 && user != nullptr && rope.rappelBody != nullptr) {
    const float g = rope.SideOf(slot->direction);
    const Vector3 r = rs::Sub(rope.rappelBody->position, user->position);
    const float ropeLength = rs::Length(r);
    const Vector3 rn = rs::Unit(r);
    const Vector3 vn = rs::Unit(s.velocity);
    // Not constant: the reversal check below may negate it to mark movement away from the rappel
    // body.
    float speed = rs::Length(s.velocity);
    const rs::MoveGoalInput goal = rs::MoveGoal(player);
    float h = goal.magnitude < rs::TuningFloat(player, rs::kTuningWallDeadZone) ? 0.0f : goal.magnitude;
    // Must run before the stick is handled, since the push-back bits it sets or clears decide
    // whether a side push is blocked.
    rs::WallRunSwingLimit(player, s, *user, g, rn, vn);
    const bool reelAllowed = rs::Truth(player, rs::kEntryReel, false);
    const PlayerControlRecord direct = ReadControl(*player.instance, rs::kControlDirect);
    if (direct.IsDown()) {
      // Replaces the goal's magnitude, so the dead zone above does not apply to this branch.
      h = ReadControl(*player.instance, rs::kControlMagnitude).value;
      const float reel = h * ReadControl(*player.instance, rs::kControlReel).direction.z;
      if (reelAllowed && reel != 0.0f) {
        s.flags = (s.flags & ~rs::kReelFlags) | (reel > 0.0f ? rs::kReelPositive : rs::kReelNegative);
        // The sign of `reel` carries into the speed; only the rate differs between the two
        // directions.
        rope.reelSpeed = reel * rs::TuningFloat(player, reel > 0.0f ? rs::kTuningWallReelUp : rs::kTuningWallReelDown);
      } else {
        rs::StopReel(rope, s);
      }
    } else {
      float side = Sin(goal.a1) * h;
      const float ahead = Cos(goal.a1) * h;
      // A stick held more along the rope than across it runs the reach check (its answer is
      // not used here).
      if (reelAllowed && std::fabs(Sin(goal.a2) * h) < std::fabs(Cos(goal.a2) * h))
        Grapple_CheckAnchorReach(*player.instance);
      if ((s.flags & rs::kHeldSideways) != 0 && h > 0.0f) {
        if (std::fabs(side) < std::fabs(ahead))
          h = 0.0f;
        else
          s.flags &= ~rs::kHeldSideways;
      }
      // Past this angle, with the stick pointing back the other way, movement away from the rappel
      // body counts as a reversal. A negated speed also escapes the speed cap below and makes
      // kSlowing come on.
      const float reverse = rs::Radians(player, rs::kTuningReverseAngle);
      if (((g > reverse && side < 0.0f) || (g < -reverse && side > 0.0f)) && (s.flags & rs::kReversed) == 0) {
        if (Dot3(rs::Horizontal(vn), rs::Horizontal(rn)) < 0.0f) speed = -speed;
        if (speed < 0.0f) s.flags |= rs::kReversed;
      }
      s.flags &= ~(rs::kWallStick | rs::kWallStickPositive);
      // Only the direction of the sideways part is kept and the full magnitude is applied. A stick
      // 30 degrees off ahead with h = 0.8 has a side part of 0.4 but pushes with 0.8.
      side = SignOf(side) * h;
      if (std::fabs(side) > rs::kTiny) {
        s.flags |= rs::kWallStick;
        if (side > 0.0f) s.flags |= rs::kWallStickPositive;
      }
      // Input that would work against the push-back's side is held off until that push-back ends.
      const bool blocked = ((s.flags & rs::kPushBackNegative) != 0 && side > 0.0f) ||
                           ((s.flags & rs::kPushBackPositive) != 0 && side < 0.0f);
      if (rs::Truth(player, rs::kEntryPush, false) && std::fabs(side) > rs::kTiny && !blocked) {
        // Perpendicular to both rope and facing, and not normalised, so the push weakens as the
        // rope lines up with her facing.
        const Vector3 across = Cross(rn, Grapple::FacingDirection(player));
        const float longest = Grapple::GetLengthLimit2(c.g.item, c.g.attached);
        const float force = rs::BandValue(player, rs::kTuningSidePush, rs::kBandStride, ropeLength, longest);
        // Multiplying by the mass makes the resulting acceleration the same for a light and a
        // heavy body.
        user->AddForce(rs::Scale(across, force * side * user->mass));
      }
      const float limit = rs::TuningFloat(player, rs::kTuningWallSpeed);
      if (speed > limit) user->SetLinearVelocity(rs::Scale(vn, limit));
      rs::StopReel(rope, s);
    }
    // Without input the swing stalls: after a while it is pushed back toward the wall's normal.
    if (h < rs::kTiny && !rs::IsNearZeroVector(slot->direction)) {
      // Compared before it grows: with a tuning of 10, the push-back can first act on the 12th
      // idle frame.
      if (s.stallCounter++ > static_cast<uint32_t>(rs::TuningInt(player, rs::kTuningStallFrames))) {
        // The cross product is a horizontal direction along the wall. The brake acts only when
        // movement along it has the same sign as the swing angle, so the opposite half of the
        // swing is not slowed by it.
        const float along = Dot3(Cross(rs::kUp, slot->direction), vn);
        if ((along > 0.0f && g > 0.0f) || (along < 0.0f && g < 0.0f)) {
          user->AddForce(rs::Scale(s.velocity, -rs::TuningFloat(player, rs::kTuningStallPush)));
          user->SetLinearDamping(rs::kStallDamping);
        }
      }
    } else {
      // Any input ends the stall at once and restores the lighter damping, which would otherwise
      // persist on the body.
      s.stallCounter = 0;
      user->SetLinearDamping(rs::kFreeDamping);
    }
    rs::SetBit(s.flags, rs::kSlowing, rs::Length(s.previousVelocity) > speed);
  }
  // The plane is set off from the wall by the distance from her position to the reach bone, so the
  // body is held that far out along the wall's normal.
  const float reach = rs::Length(rs::Sub(Grapple::ReachBonePoint(player), player.instance->position));
  rope.OrientPlaneConstraint(activity::AddScaled(slot->point, slot->direction, reach), activity::Negate(slot->direction));
}

// Order matters here: steepening and drag are settled first because the pump depends on them, then
// reel and pump, and the turn comes last because it gives way to both.
void Grapple_RopeSwing(StateControl* ctx) {
  const rs::SwingContext c = rs::Gather(ctx);
  if (!c.Ready() || c.g.rope->userBody == nullptr || c.g.rope->rappelBody == nullptr) return;
  Player& player = *c.player;
  GrappleActivityState& s = *c.state;
  GrappleRope& rope = *c.g.rope;
  PhysicsBody& user = *rope.userBody;
  // A reference to the stored velocity. Capping the body's velocity below does not change it, so
  // later steps still work with the speed measured at the start.
  const Vector3& v = s.velocity;
  const Vector3 r = rs::Sub(rope.rappelBody->position, user.position);
  const Vector3 rn = rs::Unit(r);
  const Vector3 vn = rs::Unit(v);
  const float speed = rs::Length(v);

  // The rope steepens while its horizontal length shrinks.
  const float across = std::sqrt(r.x * r.x + r.y * r.y);
  // Compared with the distance of the previous call, so it has to come before swingDistance is
  // overwritten.
  const bool steepening = across < s.swingDistance;
  if (steepening)
    s.flags |= rs::kSteepening;
  else
    s.flags &= ~(rs::kSteepening | rs::kSwingStarted);
  s.swingDistance = across;

  const float theta = rope.SideOf({});
  // Stamps a time ahead of the game clock; the tuning is in seconds, so 0.5 gives 500 ms.
  if (theta > rs::Radians(player, rs::kTuningStampAngle))
    rope.changeMs = GetShellNeighbour().GameClockMs() +
                    static_cast<uint32_t>(rs::TuningFloat(player, rs::kTuningStampAhead) * rs::kMsPerSecond);
  if (theta > rs::Radians(player, rs::kTuningDragAngle) && !steepening) {
    if (Dot3(rs::Horizontal(rn), rs::Horizontal(vn)) > 0.0f)
      user.AddForce(rs::Scale(v, -rs::TuningFloat(player, rs::kTuningDragForce)));
    // Set even when no drag was added, since it also withholds the pump force below.
    s.flags |= rs::kBeyondDrag;
  } else {
    s.flags &= ~rs::kBeyondDrag;
  }
  const float maxSpeed = rs::TuningFloat(player, rs::kTuningSwingSpeed);
  if (speed > maxSpeed) user.SetLinearVelocity(rs::Scale(vn, maxSpeed));
  const Vector3 facing = Grapple::FacingDirection(player);
  rs::SetBit(s.flags, rs::kWithFacing, Dot3(vn, facing) > 0.0f);

  // The fallback is true, so an absent truth value allows the pump, whereas the wall run's side
  // push needs an explicit yes.
  const bool pumpAllowed = (s.flags & rs::kSwingStarted) == 0 && rs::Truth(player, rs::kEntryPush, true);
  // Sets how far the stick must lean along her forward axis. At 30 degrees sa is 0.5, so pushing
  // needs j above 0.5 or below -0.5.
  const float sa = Sin(rs::Radians(player, rs::kTuningStickThreshold));
  const float stick = ReadControl(*player.instance, rs::kControlMagnitude).value;
  // The raw `stick` is kept as well, because the turn at the end uses it for its own test and for
  // its rate.
  const float m = stick < rs::TuningFloat(player, rs::kTuningSwingDeadZone) ? 0.0f : stick;
  const Vector3 move = ReadControl(*player.instance, rs::kControlMove).direction;
  const float j = Dot3(move, activity::ForwardOf(*player.instance));
  PlayerHelpers::StickSideTracker& t = s.stick;
  PlayerHelpers::UpdateStickSide(j, m, sa, t);
  constexpr uint32_t kBack = 0, kForward = 1;
  // Zeroed leave times lie far behind the running clock, so they do not count as recent.
  const auto forgetStick = [&t] {
    t.leaveTime[kBack] = t.leaveTime[kForward] = 0;
    t.state = PlayerHelpers::StickSideTracker::kNone;
  };
  // A backward stick with no pump in progress does not start one: the stick history is wiped, and
  // `push` is discounted below. Once pumping, the stick may go back without this.
  const bool back = (s.flags & rs::kStickPush) == 0 && j < sa - 1.0f && m > 0.0f;
  if (back) forgetStick();
  const uint32_t now = activity::NowMs();
  const uint32_t window = rs::FramesInMs(player, rs::kTuningPumpWindow);
  // Lets a pump carry on while the stick crosses the middle. Unsigned subtraction keeps the
  // elapsed time right across a clock wrap.
  const bool recent = now - t.leaveTime[kForward] <= window || now - t.leaveTime[kBack] <= window;
  // A stick kept back longer than the hold time ends the pump; kLeft is the tracker side paired
  // with the backward times.
  const bool held = t.state == PlayerHelpers::StickSideTracker::kLeft &&
                    now - t.enterTime[kBack] > rs::FramesInMs(player, rs::kTuningBackHold);
  const bool push = std::fabs(j) > 1.0f - sa && m > 0.0f;

  const bool reelAllowed = rs::Truth(player, rs::kEntryReel, false);
  const float pending = rope.GetPendingLengthChange(activity::FrameStep());
  const bool direct = ReadControl(*player.instance, rs::kControlDirect).IsDown();
  const bool isPending = pending != 0.0f;
  const float reelReach = 1.0f - Sin(rs::Radians(player, rs::kTuningReelThreshold));
  if (direct || isPending) {
    const float ahead = Cos(rs::MoveGoal(player).a2) * m;
    if (reelAllowed && direct && std::fabs(j) > reelReach && m > 0.0f) {
      rope.reelSpeed = ahead * rs::TuningFloat(player, ahead > 0.0f ? rs::kTuningSwingReelUp : rs::kTuningSwingReelDown);
      s.flags = (s.flags & ~(rs::kReelFlags | rs::kStickPush)) | (ahead > 0.0f ? rs::kReelPositive : rs::kReelNegative);
    } else if (reelAllowed && isPending) {
      // Reel speed runs opposite to the length change. With a limit of 0.2, a pending change of
      // 0.3 gives a reel speed of -0.2 and the negative flag.
      const float most = rs::TuningFloat(player, rs::kTuningPendingReel);
      const float asked = pending > most ? most : pending < -most ? -most : pending;
      rope.reelSpeed = -asked;
      s.flags = (s.flags & ~(rs::kReelFlags | rs::kStickPush)) | (pending < 0.0f ? rs::kReelPositive : rs::kReelNegative);
    } else {
      // Direct control without enough stick, or without permission to reel, stops the rope instead
      // of keeping the last speed.
      rope.reelSpeed = 0.0f;
      s.flags &= ~(rs::kReelFlags | rs::kStickPush);
    }
  }
  if (!direct) {
    // A stick pushed far enough to reel runs the reach check (its answer is not used here).
    if (reelAllowed && std::fabs(j) > reelReach && m > 0.0f) Grapple_CheckAnchorReach(*player.instance);
    // A recent push is enough on its own, so a short stick flick pumps for the whole window.
    if (pumpAllowed && (recent || (push && !back)) && !held) {
      const float mass = user.mass;
      if ((s.flags & rs::kBeyondDrag) == 0) {
        const float longest = Grapple::GetLengthLimit2(c.g.item, c.g.attached);
        // Without the override the pump follows the swing: moving with her facing it pushes
        // forward, otherwise backward, so it feeds the current movement.
        const bool forward = rs::Truth(player, rs::kEntryPumpForward, false) || (s.flags & rs::kWithFacing) != 0;
        const float length = rs::Length(r);
        float force = 0.0f;
        if (forward) {
          force = rs::BandValue(player, rs::kTuningPumpForward, rs::kPumpBandStride, length, longest);
          s.flags |= rs::kPumpForward;
        } else {
          // The tuned range is read as a magnitude and negated here, because the force below is
          // applied along her facing.
          force = -rs::BandValue(player, rs::kTuningPumpBackward, rs::kPumpBandStride, length, longest);
          s.flags &= ~rs::kPumpForward;
        }
        user.AddForce(rs::Scale(facing, force * m * mass));
      }
      // Set even if the drag zone withheld the force, so the stick still counts as pumping and the
      // turn stays off.
      s.flags |= rs::kStickPush;
      // The sideways part of the swing is damped.
      const Vector3 k = Cross(rn, facing);
      // The part of the movement direction that lies across both rope and facing. It is taken from
      // the unit velocity, so the damping depends on direction and not on speed.
      const Vector3 e = rs::Scale(k, Dot3(vn, k));
      const float sideways = rs::Length(e);
      if (sideways > rs::kTiny)
        user.AddForce(rs::Scale(rs::Unit(e), -(rs::TuningFloat(player, rs::kTuningSideDamping) * sideways)));
      if (!isPending) rs::StopReel(rope, s);
    } else {
      // A pending length change keeps its reel and its direction flag.
      if (!isPending) rs::StopReel(rope, s);
      // Clearing the history keeps an old leave time from restarting the pump on the next frame.
      s.flags &= ~rs::kStickPush;
      forgetStick();
    }
  }

  // She turns toward the stick unless she pumps or reels.
  s.flags &= ~(rs::kTurnPositive | rs::kTurnNegative);
  if ((s.flags & (rs::kStickPush | rs::kReelFlags)) != 0 || stick < rs::TuningFloat(player, rs::kTuningSwingDeadZone)) {
    rope.reelCompanion = 0.0f;
    s.turnWord = 0;
  } else {
    // Wrapped so that the sign gives the shorter way round; a difference of exactly zero sets
    // neither turn bit.
    const float delta = WrapAnglePi(HeadingOf(move) - player.instance->rotation.z);
    if (delta > 0.0f) s.flags |= rs::kTurnPositive;
    if (delta < 0.0f) s.flags |= rs::kTurnNegative;
    // A zero move vector has no heading, so the facing target is left as it was.
    if (!rs::IsNearZeroVector(move)) player.facing.FaceDirection(move);
    // The rate follows the stick: half deflection turns at half the tuned rate.
    player.facing.SetTurnRate(rs::Radians(player, rs::kTuningTurnRate) * stick);
    player.facing.SetModeWord(rs::kFacingTurnMode);
  }
  if (!steepening && (s.flags & rs::kSteepening) == 0)
    user.AddForce(rs::Scale(v, -rs::TuningFloat(player, rs::kTuningSwingDrag)));
  // Compares against the speed read at the start, before any cap in this call.
  rs::SetBit(s.flags, rs::kSlowing, rs::Length(s.previousVelocity) > speed);
}

}  // namespace zyn
