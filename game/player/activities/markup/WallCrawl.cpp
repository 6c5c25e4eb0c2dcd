/*
 * Turns the stick into a wall-crawl velocity at each update and passes it through stages that may
 * bend or stop it. The wish comes first, replaced by a downward velocity while sliding, then the
 * edges deflect it; the direction permissions act only when no edge was in contact, and an online
 * game adds a ray test. The stages share the blocked byte in the work area: last update's value
 * feeds the edge hysteresis, then it is cleared and each stage may set it again. The move, the
 * jump direction and the animation inputs follow from the result.
 */
#include "game/player/activities/markup/WallCrawl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/movement/PlayerMove.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace wall_crawl {

using namespace activity;
namespace Permit = WallCrawlPermission;

/// Entries: the slide-down (and acceleration limit), the highest speed, the drift while
/// sliding, the inner edge distance and the largest push per frame.
constexpr int16_t kSlide = 186, kHighest = 192, kDrift = 193, kInnerDistance = 246, kMaxPush = 247;
constexpr float kDefaultHighest = 2.66f;
/// Character tuning: the jump's sideways, outward and upward speeds, its vertical dead angle
/// (degrees), the edge outer distance (floats); the wall ray's length, height and back offset (i16).
constexpr uint32_t kJumpSideways = 3084, kJumpOutward = 3088, kJumpUpward = 3092, kDeadAngle = 3100;
constexpr uint32_t kEdgeOuter = 3104, kRayLength = 3120, kRayHeight = 3122, kRayBack = 3124;
/// The wall ray's collision mask.
constexpr uint32_t kWallRayMask = 577;
/// The blocked hysteresis: worst contact and speed along the wish that start and clear a block.
constexpr float kBlockWorst = -0.8f, kBlockAlong = 0.5f, kClearWorst = -0.3f, kClearAlong = 1.0f;
/// The animation layer's blend inputs.
constexpr uint32_t kBlendX = 1, kBlendY = 2;
constexpr const char* kLabel = "StateControl Activity MoveAdjust_AdjustWallCrawlSpeed: Stick's Wall Crawl Movement";
constexpr const char* kDriftLabel = "WallCrawl slide down drift speed";

float Sign(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

// The crawl's wish in the wall's axes: P up, R right, m its speed.
struct Wish {
  float p, r, m;
};

// The edges of her list (step 6): W loses its part into them, she is pushed out of the close
// ones, and the blocked byte's hysteresis decides. True when an edge was in contact.
bool DeflectFromEdges(StateControl* ctx, Player& player, const Vector3& m, Vector3* w, Wish* wish, bool wasBlocked) {
  const PlayerLocomotion& l = player.locomotion;
  const uint32_t edges = std::min(l.edgeCount, PlayerLocomotion::kMaxEdges);
  if (edges == 0) return false;
  const float outer = TuningFloat(player, kEdgeOuter);
  const float inner = ReadFloat(ctx, kInnerDistance, 0.0f);
  const float maxPush = ReadFloat(ctx, kMaxPush, 0.0f);
  Vector3 push = {}, normals = {};
  float k = 0.0f, worst = 0.0f;
  uint32_t count = 0;
  bool pushed = false, contact = false;
  for (uint32_t i = 0; i < edges; ++i) {
    const EdgeRecord& e = l.edges[i];
    if (e.deflect == 0) continue;
    const Vector3& n = e.normal;
    float weight = 1.0f;
    if (e.distance >= outer) {
      weight = 0.0f;
    } else if (inner < e.distance) {
      // The weight falls with the square of the excess and would reach 0 at twice the inner
      // distance: with inner 0.4, an edge at 0.6 gives 1 - 0.04 / 0.16 = 0.75. At or inside the
      // inner distance it stays 1 and the whole inward part is removed.
      const float f = e.distance - inner;
      weight = ClampFloat(1.0f - f * f / (inner * inner), 0.0f, 1.0f);
    }
    const float wn = Dot3(*w, n);
    if (wn < 0.0f) {
      if (weight > 0.0f) {
        ++count;
        worst = std::min(worst, Dot3(n, m));
        contact = true;
        normals += n;
      }
      *w = AddScaled(*w, n, -wn * weight);
    }
    if (e.distance < inner) {
      pushed = contact = true;
      k += 1.0f;
      // A running mean over the close edges: depths of 0.1 and 0.3 along the same normal give 0.2,
      // not 0.4, so overlapping edges don't add up to a larger push.
      push = AddScaled(Scale(push, 1.0f - 1.0f / k), n, (inner - e.distance) / k);
    }
  }
  if (pushed && !push.IsNearZero()) {
    if (maxPush > 0.0f && push.Length() > maxPush) push = Scale(NormalOrZero(push), maxPush);
    player.AddSourceVector(push, kSourceGroundSnap);
    player.MoveBy(push, kSourceGroundSnap);
  }
  // Two edges can each stay within the limit and still form a corner: a wish straight into a
  // right-angled one meets each normal at -0.71, above -0.8, but their mean at -1, which blocks.
  if (count > 1) worst = std::min(worst, Dot3(NormalOrZero(normals), m));
  const float along = Dot3(m, *w);
  // Once started, a block ends only when the worst contact is at least -0.3 and the speed left
  // along the wish at least 1.0, so she doesn't flicker at the limit. The test runs even when no
  // listed edge is in contact, so a slow wish blocks too.
  const bool blocked = wasBlocked ? (worst < kClearWorst || along < kClearAlong)
                                  : (worst < kBlockWorst || along < kBlockAlong);
  if (blocked) {
    // With a speed of 0 the permissions can't rebuild a velocity from the wish; its direction
    // stays for the angle and the blend inputs.
    wish->m = 0.0f;
    ctx->work.activity.crawl.blocked = 1;
    *w = {};
  }
  return contact;
}

// The direction permissions (step 7): the wish held to the permitted directions, or blocked.
void ApplyPermissions(StateControl* ctx, const Player& player, const Vector3& up, const Vector3& right, Vector3* w,
                      Wish* wish) {
  WallCrawlState& crawl = ctx->work.activity.crawl;
  const uint32_t permits = crawl.permissions;
  // No permission bits means no restriction, not a full refusal.
  if ((permits & Permit::kAnyMask) == 0) return;
  const float s = Sin(TuningFloat(player, kDeadAngle) * kRadiansPerDegree);
  const float d45 = Sin(0.7853981852531433f);
  float& p = wish->p;
  float& r = wish->r;
  const uint32_t v = p > 0.0f ? Permit::kUp : p < 0.0f ? Permit::kDown : Permit::kUp | Permit::kDown;
  uint32_t g = 0;
  if (p > 0.0f) g = r > 0.0f ? Permit::kUpRight : r < 0.0f ? Permit::kUpLeft : 0;
  else if (p < 0.0f) g = r > 0.0f ? Permit::kDownRight : r < 0.0f ? Permit::kDownLeft : 0;
  else g = r > 0.0f ? Permit::kUpRight | Permit::kDownRight
                    : r < 0.0f ? Permit::kUpLeft | Permit::kDownLeft
                               : Permit::kUpRight | Permit::kUpLeft | Permit::kDownRight | Permit::kDownLeft;
  const uint32_t h = r > 0.0f ? Permit::kRight : r < 0.0f ? Permit::kLeft : Permit::kRight | Permit::kLeft;
  const bool vertical = (permits & v) != 0;
  const bool sideRefused = (permits & h) == 0;
  const bool diagonal = (permits & g) != 0;
  const bool upright = std::fabs(r) < std::fabs(p);
  auto combine = [&] { *w = Scale(AddScaled(Scale(up, p), right, r), wish->m); };
  // A wish leaning to a permitted axis passes unchanged. One leaning to a refused axis snaps to
  // the exact diagonal if its smaller part reaches the sine of the dead angle: at 10 degrees
  // (0.17), with up refused, p 0.9 and r 0.44 become 0.71 each, while r 0.1 blocks.
  auto diagonalRule = [&] {
    float t = 0.0f;
    if (vertical || !upright) {
      if (!sideRefused || upright) {
        combine();
        return;
      }
      t = p;
    } else {
      t = r;
    }
    if (std::fabs(t) < s) {
      crawl.blocked = 1;
      return;
    }
    p = SignOf(p) * d45;
    r = SignOf(r) * d45;
    combine();
  };
  if (vertical || !sideRefused) {
    if (diagonal) {
      diagonalRule();
      return;
    }
    bool willBlock = false;
    if (!vertical) {
      if (std::fabs(r) < s) {
        willBlock = true;
      } else {
        // The full wish speed goes to the one axis, not just its projection: r 0.8 at speed 2
        // moves at 2, not 1.6.
        r = Sign(r);
        p = 0.0f;
      }
    }
    if (sideRefused) {
      if (std::fabs(p) < s) {
        crawl.blocked = 1;
        return;
      }
      p = Sign(p);
      r = 0.0f;
    }
    if (willBlock) {
      crawl.blocked = 1;
    } else {
      combine();
    }
  } else if (diagonal) {
    diagonalRule();
  } else {
    crawl.blocked = 1;
  }
}

// The direction a wall jump would take (step 11), kept in the grab link's jump velocity.
void StoreJumpDirection(Player& player, const Instance& owner, const Vector3& w) {
  const float outward = TuningFloat(player, kJumpOutward);
  const float upward = TuningFloat(player, kJumpUpward);
  Vector3& jump = player.locomotion.grabLink.jumpVelocity;
  if (w.IsNearZero()) {
    // The same speeds as a jump straight up (u of 1 below); the owner's jump direction floats keep
    // their last values.
    jump = {0.0f, outward, 2.0f * upward, jump.w};
    return;
  }
  Vector3 local = player.forceTable.ToPlayerFrame(NormalOrZero(w));
  local.y = 0.0f;
  local = NormalOrZero(local);
  const float dead = TuningFloat(player, kDeadAngle) * kRadiansPerDegree;
  float x = 0.0f, u = 0.0f;
  // Within the dead angle of straight up or straight down the jump goes straight.
  if (std::fabs(local.z) >= Cos(dead)) {
    u = local.z >= 0.0f ? 1.0f : -1.0f;
  } else if (local.z > 0.0f) {
    // Upward directions are measured from the edge of the dead cone, so the angle starts at 0
    // there without a step: with 10 degrees dead, 55 from straight up becomes 45 * 180 / 170,
    // about 47.6.
    float t = std::atan(local.x / local.z);
    t = t > 0.0f ? t - dead : t + dead;
    t = t * zyn::kPi / (zyn::kPi - dead);
    x = Sin(t);
    u = Cos(t);
  } else {
    x = local.x;
    u = local.z;
  }
  SetOwnerFloat(owner, "player_wallcrawl_jumpdir_up", u);
  SetOwnerFloat(owner, "player_wallcrawl_jumpdir_right", -x);
  SetOwnerFloat(owner, "player_wallcrawl_jumpdir_angle", WrapAnglePi(std::atan2(u, -x) - kHalfPi) * kDegreesPerRadian);
  // The upward tuning is the vertical speed of a level jump: u of 1 doubles it and u of -1 leaves
  // 0.
  jump = {TuningFloat(player, kJumpSideways) * x, outward, (u + 1.0f) * upward, jump.w};
}

}  // namespace wall_crawl

void MoveAdjust_AdjustWallCrawlSpeed_Update(StateControl* ctx) {
  using namespace wall_crawl;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  WallCrawlState& crawl = ctx->work.activity.crawl;
  const Vector3 up = UpOf(owner), right = RightOf(owner), forward = ForwardOf(owner);
  PlayerControlState& controls = GetPlayerControlState();
  // On the wall the stick is read as her camera shows it, so that pushed up climbs.
  if (controls.InputDevice(owner) >= 0) controls.SetScreenStickFrame(owner, up, right, forward);

  const int32_t a = PlayerMove::BoundControl(ctx, kControlCrawlDirection);
  const float highest = ReadFloat(ctx, kHighest, kDefaultHighest);
  const float drift = ReadFloat(ctx, kDrift, 0.0f);
  const float slide = ReadFloat(ctx, kSlide, 0.0f);
  const float stick = ReadControl(owner, kControlStickMagnitude).value;
  Vector3 w = {};
  if (highest > 0.0f) {
    PlayerMove::ComputeStickVelocity(&w, ctx, a);
  } else if (stick > 0.0f) {
    w = ReadControl(owner, a).direction;
  }
  if (slide > 0.0f) {
    Vector3 body = player->forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
    w = {0.0f, 0.0f, -highest, 0.0f};
    if (drift > 0.0f) {
      Vector3 h = Scale(ReadControl(owner, a).direction, drift * stick);
      h.z = body.z;
      // Averaging halves the gap to the drift speed at each update (0.5 of it, then 0.75 from
      // rest); z is copied from the body beforehand so that the mean leaves it unchanged.
      body = Scale(AddScaled(body, h, 1.0f), 0.5f);
      player->forceTable.SetBodyVelocity(body, PlayerForceTable::kFrameWorld, kDriftLabel);
      w.x = body.x;
      w.y = body.y;
    }
  }
  const Vector3 m = NormalOrZero(w);
  Wish wish = {Dot3(m, up), Dot3(m, right), w.Length()};
  const bool wasBlocked = crawl.blocked != 0;
  crawl.blocked = 0;
  const bool contact = DeflectFromEdges(ctx, *player, m, &w, &wish, wasBlocked);
  // The permissions rebuild w from the wish, which would bring back the part an edge has just
  // taken away, so contact skips them.
  if (!contact) ApplyPermissions(ctx, *player, up, right, &w, &wish);

  if (!GetPlayerNetwork().IsOffline() && w.IsNormalizable()) {
    const Vector3 back = Scale(Negate(forward), static_cast<float>(TuningI16(*player, kRayBack)));
    const Vector3 start = AddScaled(AddScaled(owner.position, {0.0f, 0.0f, 1.0f, 0.0f},
                                              static_cast<float>(TuningI16(*player, kRayHeight))),
                                    back, 1.0f);
    const Vector3 end = AddScaled(start, NormalOrZero(w), static_cast<float>(TuningI16(*player, kRayLength)));
    Vector3 hit;
    if (GetPlayerLocomotionWorld().CastRay(owner, start, end, kWallRayMask, &hit)) crawl.blocked = 1;
  }

  float angle = SafeAcos(wish.p);
  if (wish.r < 0.0f) angle = -angle;
  // Must precede the store of the new angle; wrapping makes a turn from 170 to -170 degrees count
  // as 20, not -340.
  crawl.angleChange = WrapAnglePi(angle - crawl.angle);
  crawl.angle = angle;

  // The block stops the move but leaves w: after a refused direction or a ray hit the jump
  // direction below still follows the wish, while an edge block has already zeroed w.
  const Vector3 applied = crawl.blocked != 0 ? Vector3{} : w;
  if (applied.IsNearZero() && !w.IsNearZero()) player->AddSourceVector(w, 0);
  PlayerMove::ApplyMoveVelocity(ctx, applied, kLabel);
  StoreJumpDirection(*player, owner, w);

  if (StateAnimLayer* layer = ctx->Layer()) {
    layer->SetParameter(kBlendX, wish.r);
    layer->SetParameter(kBlendY, wish.p);
    layer->SetChannelSpeed(1.0f);
  }
}

}  // namespace zyn
