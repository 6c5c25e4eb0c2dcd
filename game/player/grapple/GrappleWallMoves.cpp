#include "game/player/grapple/GrappleWallMoves.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/layered/channels/DirectionBlendMap.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/families/FamilyRecordBytes.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/grapple/GrappleActivityState.h"
#include "game/player/grapple/GrappleLinks.h"
#include "game/player/grapple/GrappleWallProbes.h"
#include "game/player/grapple/RopeBlends.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/SharedTraversal.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace grapple_wall_moves {

using activity::TuningFloat;

constexpr float kProbeReach = 200.0f;
constexpr float kTargetStandOff = 5.0f;
constexpr uint32_t kFourthSlot = 3;
constexpr uint32_t kFirstLayer = 0;
constexpr uint32_t kFirstBlend = 1, kSecondBlend = 2;
constexpr char kTargetName[] = "player_animtarget_pos";
// Her turn's motion source.
constexpr uint32_t kTurnSource = 1;
// Tuning byte offsets.
constexpr uint32_t kTuningReachBone = 1116, kTuningAimLimit = 1276, kTuningAimStep = 2576, kTuningYawPitchStep = 2528, kTuningStillRate = 2580,
                   kTuningFullRate = 2584, kTuningFullAnchorSpeed = 2588, kTuningWallStep = 2632,
                   kTuningMidRate = 2636, kTuningFastRate = 2644, kTuningWallRopeRate = 2652, kTuningBand1 = 2700,
                   kTuningBand2 = 2704, kTuningBand3 = 2708, kTuningPushOff = 2780, kTuningSwingWallSpeed = 2864;
// The aim origin sits this far above her bone-1 point.
constexpr float kAimRise = 20.0f;
constexpr float kQuarterTurn = 0.7853982f;
constexpr float kNearZero = 1.0f / 16384.0f;
constexpr int16_t kEntrySwingWallBlend = 53;
constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};
constexpr Vector3 kLocalForward = {0.0f, -1.0f, 0.0f, 0.0f};
// The grapple item's own aim elevation limit (degrees) in its object data; 0 or less: hers.
constexpr size_t kItemAimLimitOffset = 272;
// The direction-blend entry taken when none blends the layer's animation.
constexpr uint8_t kDefaultBlendKind = 0;

bool IsNearZero(const Vector3& v) {
  return std::fabs(v.x) < kNearZero && std::fabs(v.y) < kNearZero && std::fabs(v.z) < kNearZero;
}

Vector3 Unit(Vector3 v) {
  v.w = 0.0f;
  v.NormalizeOrZero();
  return v;
}

float Length(const Vector3& v) { return std::sqrt(Dot3(v, v)); }

StateAnimLayer* FirstLayer(StateControl* ctx) {
  return ctx->owner != nullptr ? GetStateControlOwner().Layer(*ctx->owner, kFirstLayer) : nullptr;
}

/// The aim from her bone-1 point (raised by 20) to the anchor body, else her aim point: the
/// direction D and the pitch blend, positive when the aim lies below. Not measured without the
/// rope record or with the aim point near zero.
struct AimMeasures {
  bool measured = false;
  Vector3 direction = {};
  float pitch = 0.0f;
};

/// The item's aim elevation limit in degrees; 0 when its object data does not reach it.
float ItemAimLimit(const Instance& item) {
  const std::span<const std::byte> bytes = FamilyRecordBytes(item);
  float limit = 0.0f;
  if (bytes.size() >= kItemAimLimitOffset + sizeof limit) std::memcpy(&limit, bytes.data() + kItemAimLimitOffset, sizeof limit);
  return std::isfinite(limit) ? limit : 0.0f;
}

AimMeasures MeasureAim(Player& player, const GrappleLinks& g) {
  AimMeasures a;
  if (g.rope == nullptr) return a;
  Vector3 aim = {};
  if (const PhysicsBody* anchor = g.rope->GetAnchorBody())
    aim = anchor->position;
  else
    Grapple::GetAimPoint(player, &aim);
  if (IsNearZero(aim)) return a;
  Vector3 origin = Grapple::BoneOnePoint(player);
  origin.z += kAimRise;
  a.measured = true;
  a.direction = activity::Sub(aim, origin);
  a.direction.w = 0.0f;
  const Vector3& d = a.direction;
  const float elevation = std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y));
  const float itemLimit = ItemAimLimit(*g.item);
  const float limit = (itemLimit > 0.0f ? itemLimit : TuningFloat(player, kTuningAimLimit)) * kRadiansPerDegree;
  a.pitch = limit > 0.0f ? std::clamp(std::clamp(-elevation, -limit, limit) / limit, -1.0f, 1.0f) : 0.0f;
  return a;
}

/// The first blend value the grapple item's direction-blend map gives the aim in her frame,
/// within [-1, 1]: the entry of the layer's animation, else the default kind; 0 without one.
float AimYawBlend(const Player& player, const Instance& item, StateAnimLayer& layer, const Vector3& direction) {
  const DirectionBlendMap* map =
      item.objectData != nullptr ? DirectionBlendMap::OfObject(item.objectData->objectId) : nullptr;
  if (map == nullptr) return 0.0f;
  const PoseRegressionModel* entry = map->FindByAnim(layer.CurrentAnimIndex());
  if (entry == nullptr) entry = map->FindByKind(kDefaultBlendKind);
  if (entry == nullptr) return 0.0f;
  float values[2] = {};
  DirectionBlendMap::Evaluate(*entry, player.forceTable.ToPlayerFrame(direction), values);
  return std::isfinite(values[0]) ? std::clamp(values[0], -1.0f, 1.0f) : 0.0f;
}

/// Entry 149: the layer's blends from the aim's direction and pitch; `stepped` keeps them
/// within the tuning's step of where they are. Without an aim both are 0 at once.
void AimYawPitch(StateControl* ctx, bool stepped) {
  Player* player = activity::PlayerOf(ctx);
  const GrappleLinks g = FindGrapple(ctx);
  StateAnimLayer* layer = ctx->Layer();
  if (player == nullptr || layer == nullptr || g.item == nullptr) return;
  float x = 0.0f, y = 0.0f;
  const AimMeasures a = MeasureAim(*player, g);
  if (a.measured) {
    x = AimYawBlend(*player, *g.item, *layer, a.direction);
    y = a.pitch;
    if (stepped) {
      const float k = TuningFloat(*player, kTuningYawPitchStep);
      const float b1 = layer->Parameter(kFirstBlend), b2 = layer->Parameter(kSecondBlend);
      x = std::clamp(x, b1 - k, b1 + k);
      y = std::clamp(y, b2 - k, b2 + k);
    }
  }
  layer->SetParameter(kFirstBlend, x);
  layer->SetParameter(kSecondBlend, y);
}

/// Her wall probe ahead: a ray of 200 from her bone-1 point along her facing.
bool ProbeAhead(Player& player, SimpleRayHit* hit) {
  const Vector3 from = Grapple::BoneOnePoint(player);
  const Vector3 to = activity::AddScaled(from, Grapple::FacingDirection(player), kProbeReach);
  return RayCastGameWorld(Grapple::kWallRayMask, from, to, hit, player.instance);
}

/// The wall probe into the second slot; `takeFlagged` takes surface-flagged hits too.
void ProbeIntoSecondSlot(StateControl* ctx, bool takeFlagged) {
  Player* player = activity::PlayerOf(ctx);
  LedgeActivityState* ledge = GetLedgeState(ctx);
  const GrappleLinks g = FindGrapple(ctx);
  if (player == nullptr || ledge == nullptr || g.item == nullptr || g.attached == nullptr) return;
  SimpleRayHit hit = {};
  if (ProbeAhead(*player, &hit) && (takeFlagged || !Grapple::IsSurfaceFlagged(hit.hit))) {
    GrappleTargetSlot& second = ledge->grapple[GrappleActivityState::kSecondSlot];
    second.point = hit.hit.point;
    second.direction = hit.hit.normal;
    second.valid = 1;
  }
}

/// The layer's speed lo + w / (t2 - t1) x (hi - lo), clamped to [lo, hi]; the speed w is not
/// reduced by t1. A band of no width gives hi.
float BandRate(const Player& player, uint32_t range, uint32_t t1, uint32_t t2, float w) {
  const float lo = TuningFloat(player, range), hi = TuningFloat(player, range + 4);
  const float width = TuningFloat(player, t2) - TuningFloat(player, t1);
  float rate = width > 0.0f ? lo + w / width * (hi - lo) : hi;
  if (rate < lo) rate = lo;
  if (rate > hi) rate = hi;
  return rate;
}

/// The wall-plane speed of the selected slot (0 when it holds no wall).
float WallPlaneSpeed(StateControl* ctx) {
  const GrappleTargetSlot* slot = GetGrappleTargetSlot(ctx);
  const GrappleActivityState* state = GetGrappleState(ctx);
  if (slot == nullptr || state == nullptr || slot->valid == 0) return 0.0f;
  return Length(PlaneComponentScaled(slot->direction, state->velocity));
}

void WallRunRate(StateControl* ctx, uint32_t range, uint32_t t1, uint32_t t2) {
  const Player* player = activity::PlayerOf(ctx);
  StateAnimLayer* layer = ctx->Layer();
  if (player == nullptr || layer == nullptr || FindGrapple(ctx).item == nullptr) return;
  layer->SetChannelSpeed(BandRate(*player, range, t1, t2, WallPlaneSpeed(ctx)));
}

/// The signed speed along the swing wall over the full-blend speed, within [-1, 1]; 0 without
/// a user body or a valid third slot.
float SwingWallTarget(StateControl* ctx) {
  const GrappleLinks g = FindGrapple(ctx);
  const Player* player = activity::PlayerOf(ctx);
  const LedgeActivityState* ledge = GetLedgeState(ctx);
  const GrappleActivityState* state = GetGrappleState(ctx);
  if (player == nullptr || ledge == nullptr || state == nullptr || g.rope == nullptr || g.rope->userBody == nullptr)
    return 0.0f;
  const GrappleTargetSlot& third = ledge->grapple[GrappleActivityState::kThirdSlot];
  const PhysicsBody* anchor = g.rope->GetAnchorBody();
  if (third.valid == 0 || anchor == nullptr) return 0.0f;
  const Vector3& n = third.direction;
  const Vector3 r = Unit(PlaneComponentScaled(n, activity::Sub(anchor->position, g.rope->userBody->position)));
  const Vector3 along = PlaneComponentScaled(n, state->velocity);
  float w = Length(along);
  if (Dot3(Cross(activity::Negate(n), r), Unit(along)) < 0.0f) w = -w;
  const float full = TuningFloat(*player, kTuningSwingWallSpeed);
  return full != 0.0f ? std::clamp(w / full, -1.0f, 1.0f) : 0.0f;
}

}  // namespace grapple_wall_moves

namespace gwm = grapple_wall_moves;

void Grapple_WallApproachProbe(StateControl* ctx) { gwm::ProbeIntoSecondSlot(ctx, false); }

void Grapple_WallProbeOnExit(StateControl* ctx) {
  const GrappleLinks g = FindGrapple(ctx);
  LedgeActivityState* ledge = GetLedgeState(ctx);
  if (g.item == nullptr || g.attached == nullptr || ledge == nullptr) return;
  gwm::ProbeIntoSecondSlot(ctx, true);
  ledge->grapple[gwm::kFourthSlot].valid = 0;
  ledge->grapple[gwm::kFourthSlot].missCount = 0;
}

void Grapple_WallApproachTarget(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  LedgeActivityState* ledge = GetLedgeState(ctx);
  GrappleActivityState* state = GetGrappleState(ctx);
  StateAnimLayer* layer = ctx->Layer();
  if (player == nullptr || ledge == nullptr || state == nullptr || layer == nullptr || FindGrapple(ctx).item == nullptr)
    return;
  const GrappleTargetSlot& second = ledge->grapple[GrappleActivityState::kSecondSlot];
  float start = 0.0f, end = 0.0f;
  // A channel that keeps no frame range names no frame to reach the target at: no target then.
  if (layer->CurrentFrameRange(&start, &end)) {
    const float d = gwm::Length(layer->BoneOffsetAt(activity::TuningInt(*player, gwm::kTuningReachBone), start));
    Vector3 target = activity::AddScaled(second.point, second.direction, d + gwm::kTargetStandOff);
    target.z = player->instance->position.z;
    target.w = 0.0f;
    layer->SetMotionTargetPosition(target, start);
    if (AnimatedComponent* animated = FindAnimatedComponent(*player->instance)) {
      Symbol symbol;
      Symbol::FromName(symbol, gwm::kTargetName, true);
      TypedValue value;
      TypedValue::FromVector(&value, target.x, target.y, target.z);
      if (symbol.Id() != 0) animated->SetNamedValue(symbol.Id(), value);
    }
  }
  // She turns level to face the wall: the frame with rows n x up, n, up.
  const Vector3& n = second.direction;
  Matrix m;
  m.SetIdentity();
  const Vector3 side = Cross(n, gwm::kUp);
  const Vector3 rows[3] = {side, n, gwm::kUp};
  for (int row = 0; row < 3; ++row) {
    m.m[row][0] = rows[row].x;
    m.m[row][1] = rows[row].y;
    m.m[row][2] = rows[row].z;
  }
  Euler angles;
  angles.FromMatrix(m);
  const Euler& now = player->instance->rotation;
  player->RotateBy({-now.x, -now.y, angles.z - now.z, kEulerOrderDefault}, gwm::kTurnSource);
  layer->SetParameter(gwm::kFirstBlend, state->motionParameter);
  state->motionParameter = 0.0f;
}

void Grapple_PushOffWall(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  const GrappleLinks g = FindGrapple(ctx);
  GrappleActivityState* state = GetGrappleState(ctx);
  if (player == nullptr || state == nullptr || g.rope == nullptr || g.rope->userBody == nullptr) return;
  g.rope->userBody->ApplyImpulse(
      activity::Scale(Grapple::FacingDirection(*player), -gwm::TuningFloat(*player, gwm::kTuningPushOff)));
  state->spareFloat = 0.0f;
}

void Grapple_AimBlend(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  const GrappleLinks g = FindGrapple(ctx);
  StateAnimLayer* layer = ctx->Layer();
  if (player == nullptr || layer == nullptr || g.item == nullptr) return;
  float tx = 0.0f, ty = 0.0f;
  const gwm::AimMeasures a = gwm::MeasureAim(*player, g);
  if (a.measured) {
    tx = a.pitch;
    float f = 0.0f;
    if (g.rope->anchorBody != nullptr) {
      const float full = gwm::TuningFloat(*player, gwm::kTuningFullAnchorSpeed);
      f = full > 0.0f ? std::clamp(gwm::Length(g.rope->anchorBody->linearVelocity) / full, 0.0f, 1.0f) : 1.0f;
    }
    ty = std::clamp(1.0f - f, 0.0f, 1.0f);
    const float still = gwm::TuningFloat(*player, gwm::kTuningStillRate);
    layer->SetChannelSpeed(still + (gwm::TuningFloat(*player, gwm::kTuningFullRate) - still) * f);
  }
  const float k = gwm::TuningFloat(*player, gwm::kTuningAimStep);
  layer->SetParameter(gwm::kFirstBlend, RopeBlend::StepToward(layer->Parameter(gwm::kFirstBlend), tx, k));
  layer->SetParameter(gwm::kSecondBlend, RopeBlend::StepToward(layer->Parameter(gwm::kSecondBlend), ty, k));
}

void Grapple_AimYawPitchBlend_PreEnter(StateControl* ctx) { gwm::AimYawPitch(ctx, false); }

void Grapple_AimYawPitchBlend_Update(StateControl* ctx) { gwm::AimYawPitch(ctx, true); }

void Grapple_WallFacePose(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  const GrappleTargetSlot* slot = GetGrappleTargetSlot(ctx);
  if (player == nullptr || slot == nullptr || FindGrapple(ctx).item == nullptr) return;
  const Vector3& p = slot->point;
  const Vector3& n = slot->direction;
  const Vector3 f = gwm::Unit(PlaneComponentScaled(n, Grapple::FacingDirection(*player)));
  const Vector3& o = player->instance->position;
  // Her horizontal distance to the wall's plane, and the step that closes it.
  const float m = (p.x - o.x) * -n.x + (p.y - o.y) * -n.y;
  const Vector3 h = {-m * n.x, -m * n.y, 0.0f, 0.0f};
  // The move's root travel (its sideways part dropped) and the reach bone at its end; a
  // layer without an animation travels nowhere.
  Vector3 travel = {}, reach = {};
  if (StateAnimLayer* layer = ctx->Layer()) {
    travel = layer->RootTranslation();
    travel.x = 0.0f;
    reach = layer->BoneOffsetAt(activity::TuningInt(*player, gwm::kTuningReachBone), layer->Length());
  }
  Quaternion alongWall, intoWall, facingWall;
  alongWall.FromTwoVectors(gwm::kLocalForward, f);
  intoWall.FromTwoVectors(gwm::kLocalForward, n);
  facingWall.FromTwoVectors(gwm::kLocalForward, activity::Negate(n));
  Vector3 end = activity::AddScaled(activity::AddScaled(o, h, 1.0f), QuaternionRotate(alongWall, travel), 1.0f);
  end = activity::AddScaled(end, QuaternionRotate(intoWall, reach), 1.0f);
  end.w = 0.0f;
  player->endPosition = end;
  player->endRotation = facingWall;
}

void Grapple_WallRunRateMid(StateControl* ctx) {
  gwm::WallRunRate(ctx, gwm::kTuningMidRate, gwm::kTuningBand1, gwm::kTuningBand2);
}

void Grapple_WallRunRateFast(StateControl* ctx) {
  gwm::WallRunRate(ctx, gwm::kTuningFastRate, gwm::kTuningBand2, gwm::kTuningBand3);
}

void Grapple_WallRunRopeBlend(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  const GrappleLinks g = FindGrapple(ctx);
  const LedgeActivityState* ledge = GetLedgeState(ctx);
  const GrappleActivityState* state = GetGrappleState(ctx);
  StateAnimLayer* layer = gwm::FirstLayer(ctx);
  if (player == nullptr || ledge == nullptr || state == nullptr || layer == nullptr || g.attached == nullptr ||
      g.rope == nullptr || g.rope->userBody == nullptr || g.rope->rappelBody == nullptr)
    return;
  const GrappleTargetSlot& first = ledge->grapple[GrappleActivityState::kFirstSlot];
  const GrappleTargetSlot& second = ledge->grapple[GrappleActivityState::kSecondSlot];
  // Without a wall there is no plane to measure in: the blend and speed stay as they are.
  if (first.valid == 0 && second.valid == 0) return;
  const Vector3& a = first.valid != 0 ? first.direction : second.direction;
  const Vector3 r = gwm::Unit(PlaneComponentScaled(a, activity::Sub(g.rope->rappelBody->position, g.rope->userBody->position)));
  const Vector3 along = PlaneComponentScaled(a, state->velocity);
  const float w = gwm::Length(along);
  const Vector3 c = gwm::Unit(along);
  float t = SafeAcos(Dot3(r, c)) / gwm::kQuarterTurn;
  if (Dot3(Cross(activity::Negate(a), r), c) < 0.0f) t = -t;
  t = std::clamp(t, -1.0f, 1.0f);
  const float k = gwm::TuningFloat(*player, gwm::kTuningWallStep);
  const float b1 = layer->Parameter(gwm::kFirstBlend);
  layer->SetParameter(gwm::kFirstBlend, std::clamp(t, b1 - k, b1 + k));
  layer->SetChannelSpeed(gwm::BandRate(*player, gwm::kTuningWallRopeRate, gwm::kTuningBand1, gwm::kTuningBand3, w));
}

void Grapple_SwingWallBlend_Enter(StateControl* ctx) {
  StateAnimLayer* layer = ctx->Layer();
  if (layer == nullptr || FindGrapple(ctx).item == nullptr) return;
  const bool measure = activity::ReadBool(ctx, gwm::kEntrySwingWallBlend, false);
  layer->SetParameter(gwm::kFirstBlend, measure ? gwm::SwingWallTarget(ctx) : 0.0f);
}

void Grapple_SwingWallBlend_Update(StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  StateAnimLayer* layer = ctx->Layer();
  if (player == nullptr || layer == nullptr || FindGrapple(ctx).item == nullptr) return;
  const float k = gwm::TuningFloat(*player, gwm::kTuningWallStep);
  layer->SetParameter(gwm::kFirstBlend,
                      RopeBlend::StepToward(layer->Parameter(gwm::kFirstBlend), gwm::SwingWallTarget(ctx), k));
}

}  // namespace zyn
