#include "game/player/handlers/markup/LedgeFacing.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/handlers/markup/TraversalRays.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/stick/PlayerStickInput.h"
#include "game/player/traversal/markup/MarkupBits.h"
#include "game/player/traversal/TraversalHost.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace ledge_facing {

using namespace activity;

/// cos 20 and cos 70 degrees: the bands of the hang side.
constexpr float kAlongCosine = 0.939693f, kAcrossCosine = 0.34202f;
/// Entry 637: the hang side is taken from the ledge heading, not her heading.
constexpr int16_t kEntryFromLedgeHeading = 637;
constexpr int32_t kSideAcross = 0, kSideAlong = 1, kSideAgainst = 2;
/// Keeps a parameter just below the segment count.
constexpr float kBelowCount = 0.0001f;
/// Tuning: the facing limit (degrees) and the hang limits (x, y, z).
constexpr uint32_t kFacingLimit = 2260;
constexpr uint32_t kHangLimits = 4284;
/// A facing this short (squared) has no direction.
constexpr float kNoFacingLengthSquared = 0.0001f;
/// Entries of the hang-limit check: the forced check and the value that replaces it.
constexpr int16_t kEntryForceCheck = 152, kEntryHangLimitValue = 136;
/// How far her grab point lies above her, for the state's animations.
constexpr const char* kGrabPointHeightVariable = "markup_to_tnode_deltaz";
/// Markup flags: the markup forces the limit flag; the markup skips the check.
constexpr uint32_t kFlagForcesLimit = 3, kFlagSkipsCheck = 4;
/// Entries of the vertical probe: the distance ahead, the half height; the samples' count and spacing.
constexpr int16_t kEntryProbeAhead = 241, kEntryProbeHeight = 242;
constexpr int16_t kEntrySampleCount = 155, kEntrySampleSpacing = 119;
constexpr int32_t kDefaultSampleCount = 5;
constexpr float kDefaultSampleSpacing = 10.0f;

// Her target with its parameter held below the segment count.
Markup* HeldTarget(Player& player) {
  Markup* target = TargetMarkup(player);
  if (target == nullptr) return nullptr;
  const float count = static_cast<float>(target->segmentCount);
  if (player.attachParameter >= count) player.attachParameter = count - kBelowCount;
  return target;
}

/// Entry 407's turn rate of her movement goal in degrees, and the rate without one.
constexpr int16_t kEntryMoveTurnRate = 407;
constexpr float kDefaultMoveTurnDegrees = 15.0f;
constexpr float kNearZero = 1.0f / 16384.0f;
constexpr Vector3 kFacingUp = {0.0f, 0.0f, 1.0f, 0.0f};
/// Milliseconds to 30 Hz frames.
constexpr float kHangMeasureFramesPerMs = 0.03f;

bool IsNearZero3(const Vector3& v) {
  return std::fabs(v.x) < kNearZero && std::fabs(v.y) < kNearZero && std::fabs(v.z) < kNearZero;
}

}  // namespace ledge_facing

using namespace ledge_facing;

void Ledge::SetHangSideFromHeading(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  bool fromLedge = false;
  player->GetStateControlBool(kEntryFromLedgeHeading, &fromLedge, Player::kMergedController);
  PlayerLocomotion& l = player->locomotion;
  const float angle = fromLedge ? l.facingOffset : ctx->owner->rotation.z;
  const Vector3 h = DirectionFromHeading(angle);
  const Vector3& t = l.targetAxis;
  const float k = DotXY(t, h);
  if (std::fabs(k) > kAlongCosine) {
    l.attachedSide = k < 0.0f ? kSideAgainst : kSideAlong;
    l.facingOffset = k < 0.0f ? kPi : 0.0f;
  } else if (std::fabs(k) < kAcrossCosine) {
    const Vector3 side = Cross(t, {0.0f, 0.0f, 1.0f, 0.0f});
    l.facingOffset = WrapAnglePi(DotXY(side, h) > 0.0f ? -kHalfPi : kHalfPi);
    l.attachedSide = kSideAcross;
  }
}

void Ledge::FaceAlongTangent(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr || player->stickInput == nullptr) return;
  const Vector3 t = player->locomotion.targetAxis;
  if (IsNearZero3(t)) return;
  const Vector3 d = player->locomotion.attachedSide == kSideAgainst ? Negate(t) : t;
  player->stickInput->SetFrameRows(NormalOrZero(Cross(d, kFacingUp)), d, kFacingUp, ctx->owner->position);
  player->stickInput->Classify(true);
}

void Ledge::FaceAlongTangentWithTurnRate(StateControl* ctx) {
  FaceAlongTangent(ctx);
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  float degrees = ReadFloat(ctx, kEntryMoveTurnRate, kDefaultMoveTurnDegrees);
  if (!(degrees > 0.0f)) degrees = kDefaultMoveTurnDegrees;
  player->moveTurnRate = degrees * kRadiansPerDegree;
}

void Ledge::FaceSegmentAgainstNormal(Instance& instance) {
  Player* player = Player::Of(&instance);
  Markup* target = player != nullptr ? HeldTarget(*player) : nullptr;
  if (target == nullptr || player->stickInput == nullptr) return;
  Vector3 d;
  MarkupGeometry::SegmentDirectionXY(*target, MarkupGeometry::SegmentOf(player->attachParameter), &d);
  player->stickInput->SetFrameRows(d, Negate(player->locomotion.attachNormal), kFacingUp, instance.position);
}

void Ledge_HangLimit_PreEnter(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  // A network copy, or a master with an operation pending, measures nothing.
  if (!GetTraversalHost().HasAuthority(owner)) return;
  // The time since the fall's start mark, less what slow motion took of it.
  const uint32_t elapsedMs = NowMs() - ctx->work.slowMotionStart - ctx->work.slowMotionAccumulator;
  Vector3 velocity;
  owner.GetVelocity(velocity);
  const Vector3 measures = {player->heightMarks[1] - owner.position.z,
                            static_cast<float>(elapsedMs) * kHangMeasureFramesPerMs, -velocity.z, 0.0f};
  Ledge::UpdateHangLimitFlag(ctx, measures);
  SetOwnerFloat(owner, kGrabPointHeightVariable, player->ledgeGrabPoint.z - owner.position.z);
}

int32_t Ledge::ClassifyHeading(Instance& instance) {
  Player* player = Player::Of(&instance);
  Markup* target = player != nullptr ? HeldTarget(*player) : nullptr;
  if (target == nullptr) return 0;
  Vector3 d;
  MarkupGeometry::SegmentDirectionXY(*target, MarkupGeometry::SegmentOf(player->attachParameter), &d);
  const Vector3 h = DirectionFromHeading(instance.rotation.z);
  const float a = -DotXY(player->locomotion.attachNormal, h);
  const float b = DotXY(d, h);
  if (std::fabs(b) < std::fabs(a)) return a >= 0.0f ? kFacesWall : kFacesAway;
  return b < 0.0f ? kFacesBack : kFacesAlong;
}

bool Ledge::FacesAlongFirstSegment(const Instance& instance, float* cosine, Vector3* segmentDirection, Vector3* facing) {
  const Player* player = Player::Of(&instance);
  const Markup* target = player != nullptr ? TargetMarkup(*player) : nullptr;
  if (target == nullptr) return false;
  Vector3 f = ForwardOf(instance);
  f.z = 0.0f;
  Vector3 s = Sub(target->GetWorldPoint(1), target->GetWorldPoint(0));
  s.z = 0.0f;
  if (f.LengthSquared() <= kNoFacingLengthSquared) {
    *cosine = 1.0f;
    *segmentDirection = s;
    *facing = f;
    return true;
  }
  f.NormalizeOrZero();
  s.NormalizeOrZero();
  *facing = f;
  *segmentDirection = s;
  *cosine = Dot3(s, f);
  return std::fabs(*cosine) >= Cos(TuningFloat(*player, kFacingLimit) * kRadiansPerDegree);
}

void Ledge::UpdateHangLimitFlag(StateControl* ctx, const Vector3& measures) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  player->hangLimitFlag = 0;
  const bool force = ReadBool(ctx, kEntryForceCheck, false);
  const StateControlValue* given = ctx->Entry(kEntryHangLimitValue).value;
  if (given != nullptr && given->type == StateControlValue::kBool) {
    player->hangLimitFlag = (given->payload & 0xFF) != 0 ? 1 : 0;
    return;
  }
  const Markup* target = TargetMarkup(*player);
  if (target != nullptr && markup_bits::MarkupFlag(*target, kFlagForcesLimit)) {
    player->hangLimitFlag = 1;
    return;
  }
  if (!force && (target == nullptr || markup_bits::MarkupFlag(*target, kFlagSkipsCheck))) return;
  const float limitX = TuningFloat(*player, kHangLimits);
  const float limitY = TuningFloat(*player, kHangLimits + 4);
  const float limitZ = TuningFloat(*player, kHangLimits + 8);
  if (measures.x > limitX || measures.y > limitY || measures.z > limitZ) player->hangLimitFlag = 1;
}

bool Ledge::ProbeVerticalAhead(StateControl* ctx, const Vector3& direction, float x) {
  const float a = ReadFloat(ctx, kEntryProbeAhead, 0.0f);
  const float h = ReadFloat(ctx, kEntryProbeHeight, 0.0f);
  if (a == 0.0f || !(h > 0.0f) || ctx->owner == nullptr) return false;
  const Vector3 p = AddScaled(ctx->owner->position, direction, a + x);
  const Vector3 top = {p.x, p.y, p.z + h, 0.0f};
  const Vector3 bottom = {p.x, p.y, p.z - h, 0.0f};
  TraversalRayHit hit;
  return CastTraversalRay(ctx->owner, top, bottom, kTraversalProbeMask, &hit);
}

bool Ledge::SamplesAllPass(StateControl* ctx, const Vector3& direction) {
  const int32_t count = ReadInt(ctx, kEntrySampleCount, kDefaultSampleCount);
  const float spacing = ReadFloat(ctx, kEntrySampleSpacing, kDefaultSampleSpacing);
  for (int32_t i = 0; i < count; ++i) {
    if (!ProbeVerticalAhead(ctx, direction, spacing * static_cast<float>(i))) return false;
  }
  return true;
}

}  // namespace zyn
