#include "game/player/handlers/attach/BalanceBeam.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/handlers/attach/AttachSetUps.h"
#include "game/player/handlers/attach/BalanceState.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/motion/PlayerForceTable.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/air/InAirFlight.h"
#include "game/player/traversal/targets/PrimAirAttachAnimTarget.h"

namespace zyn {

namespace balance_beam {

using namespace activity;

/// Entries: the turn rate, keep facing the beam, and ResetGravity (no momentum kept).
constexpr int16_t kEntryTurnRate = 10, kEntryFaceBeam = 229, kEntryResetGravity = 542;
/// Tuning: the balance flags; bit 4 keeps the beam heading while the stick is at rest.
constexpr uint32_t kBalanceFlags = PlayerRecordField::kBalanceFlags;
constexpr int32_t kKeepBeamHeadingAtRest = 1 << 4;
/// A heading off the beam beyond this picks the blend side at Enter.
constexpr float kSideThreshold = 0.1f;
/// The turn step without a turn rate, per frame time.
constexpr float kDefaultTurnStep = 0.1f;
/// The stick angles off the beam between which she turns round, and how square her body must be.
constexpr float kTurnAroundLow = 1.5807964f, kTurnAroundHigh = 2.0943952f, kSquareToBeam = 0.01f;
constexpr float kHalfTurnLimit = 1.5707964f;
/// A turn value beyond this counts as turned.
constexpr float kTurnedHalf = 0.5f;
/// The slope (30 degrees) that gives a full slope blend.
constexpr float kFullSlope = 0.5235988f;
/// The motion source her turn-around is booked under.
constexpr uint32_t kTurnAroundSource = 1;
/// Layer 0's motion modes: the turn alone; the slope and the turn; as that with the mirror.
constexpr uint8_t kModeTurn = 2, kModeSlopeAndTurn = 7, kModeSlopeTurnMirror = 5;
constexpr uint32_t kBlendFirst = 1, kBlendSecond = 2;
/// Hang sides and beam turn words.
constexpr int32_t kAlong = 1, kAgainst = 2;
/// The markup flags of a beam, and of a corner among them.
constexpr uint32_t kBeamFlags = 0xB010000u, kCornerFlag = 0x40000000u;
/// A landing nearer than this to the segment's start keeps the hang side; shorter segments
/// than kShortSegment count as that far along.
constexpr float kLandingMargin = 10.0f, kShortSegment = 20.0f;
constexpr float kFacingDeadZone = 0.001f;
constexpr Vector3 kBeamUp = {0.0f, 0.0f, 1.0f, 0.0f};
constexpr const char* kMomentumReason = "Balance Beam restore momentum upon landing";

// Turned round on the beam: her hang side and heading offset swap, the record's headings
// follow, her body faces the other way and the beam turn word swaps.
void TurnAround(BalanceState& b, Player& player, Instance& owner) {
  b.turnHeading = WrapAngleTwoPi(b.referenceHeading + kPi);
  player.RotateBy(Euler{0.0f, 0.0f, WrapAnglePi(b.turnHeading - owner.rotation.z), owner.rotation.order},
                  kTurnAroundSource);
  PlayerLocomotion& l = player.locomotion;
  b.referenceHeading -= l.facingOffset;
  if (l.attachedSide == kAlong) {
    l.attachedSide = kAgainst;
    l.facingOffset = kPi;
  } else {
    l.attachedSide = kAlong;
    l.facingOffset = 0.0f;
  }
  b.referenceHeading = WrapAnglePi(b.referenceHeading + l.facingOffset);
  b.travelHeading = b.referenceHeading;
  b.oppositeHeading = WrapAnglePi(b.referenceHeading + kPi);
  l.beamTurn = l.beamTurn == kAlong ? kAgainst : l.beamTurn == kAgainst ? kAlong : 0;
}

// Layer 0's mirror follows the blend side.
void MirrorToSide(StateAnimLayer& layer, bool side, bool mirrored) {
  if (side == mirrored) return;
  layer.SetFlag20(side);
  layer.ResolveMirror();
}

// The turn step per frame: entry 10's rate times the frame time (at most 1), 0.1 frame times
// for a rate at or below 0, one frame time (at most 1) without the entry.
float TurnStep(const StateControl* ctx, float f) {
  if (!HasValue(ctx, kEntryTurnRate)) return std::min(f, 1.0f);
  const float rate = ReadFloat(ctx, kEntryTurnRate, 0.0f);
  return rate > 0.0f ? std::min(rate * f, 1.0f) : kDefaultTurnStep * f;
}

// The direction her landing faces by: her heading, turned by the beam turn word on a corner,
// or by the movement goal's second heading on a beam.
Vector3 LandingFacing(const Player& player, float heading, bool corner, bool beam) {
  if (corner) {
    const int32_t turn = player.locomotion.beamTurn;
    return DirectionFromHeading(turn == kAlong ? heading + kHalfPi : turn == kAgainst ? heading - kHalfPi : heading);
  }
  if (beam) return NormalOrZero(DirectionFromHeading(player.moveSecondHeading + heading));
  return DirectionFromHeading(heading);
}

}  // namespace balance_beam

void Balance_BeamHeading(BalanceState& b, StateControl* ctx, bool enter) {
  using namespace balance_beam;
  Player* player = PlayerOf(ctx);
  LedgeActivityState* ledge = GetLedgeState(ctx);
  if (player == nullptr || ledge == nullptr) return;
  Instance& owner = *ctx->owner;
  const float f = FrameStep();
  StateAnimLayer* layer = GetStateControlOwner().Layer(owner, 0);
  const bool mirrored = layer != nullptr && layer->Flag20();
  bool side = mirrored;
  const bool faceBeam = ReadBool(ctx, kEntryFaceBeam, false);
  const bool keep = (TuningInt(*player, kBalanceFlags) & kKeepBeamHeadingAtRest) != 0 && player->stickMagnitude == 0.0f;

  if (enter) {
    b.turnValue = b.slopeValue = 0.0f;
    if (layer != nullptr) {
      layer->SetParameter(kBlendFirst, 0.0f);
      layer->SetParameter(kBlendSecond, 0.0f);
    }
    b.goalHeading = owner.rotation.z;
    const float d = WrapAnglePi(owner.rotation.z - b.referenceHeading);
    if (d < -kSideThreshold) side = true;
    if (d > kSideThreshold) side = false;
  }
  if (player->stickMagnitude > 0.0f) b.goalHeading = player->moveHeading;
  ledge->goalHeading = faceBeam || keep ? WrapAnglePi(b.referenceHeading) : b.goalHeading;
  b.leanEstimate = WrapAnglePi(ledge->goalHeading - b.referenceHeading);

  const float hI = WrapAnglePi(owner.rotation.z);
  const float hR = WrapAnglePi(b.referenceHeading);
  float hG = WrapAnglePi(ledge->goalHeading);
  float dG = WrapAnglePi(hG - hR);
  const float t = TurnStep(ctx, f);
  if (player->combat != nullptr && (player->combat->flags & PlayerCombat::kMeleeLock) != 0) {
    hG = WrapAnglePi(HeadingOf(Sub(player->targetPoint, owner.position)));
    dG = WrapAnglePi(hG - hR);
  }

  float turn = b.turnValue;
  float F;
  if (std::fabs(dG) > kTurnAroundLow && std::fabs(dG) < kTurnAroundHigh && std::fabs(turn) >= 1.0f - t &&
      std::fabs(turn) > kTurnedHalf && std::fabs(WrapAnglePi(hI - hR)) < kSquareToBeam) {
    TurnAround(b, *player, owner);
    F = WrapAnglePi(hG - b.referenceHeading);
    turn = ClampFloat(turn - 2.0f * SignOf(turn), -1.0f - t, 1.0f + t);
  } else {
    F = ClampFloat(dG, -kHalfTurnLimit, kHalfTurnLimit);
  }

  float x = F / kHalfPi;
  if (!enter) x = ClampFloat(x, turn - t, turn + t);
  if ((side && x > 0.0f) || (!side && x < 0.0f)) x = 0.0f;

  const Markup* current = player->GetTarget();
  if (current == nullptr) {
    if (layer != nullptr) {
      layer->SetParameter(kBlendFirst, 0.0f);
      layer->SetParameter(kBlendSecond, 0.0f);
    }
    return;
  }
  float c = ClampFloat(-BalanceState::SlopeAlong(*current, player->attachParameter, owner.rotation.z) / kFullSlope,
                       -1.0f, 1.0f);
  if (!enter) c = ClampFloat(c, b.slopeValue - 1.0f, b.slopeValue + 1.0f);
  if (layer == nullptr) return;
  switch (layer->MotionMode()) {
    case kModeTurn:
      b.turnValue = x;
      layer->SetParameter(kBlendFirst, std::fabs(x));
      MirrorToSide(*layer, side, mirrored);
      break;
    case kModeSlopeAndTurn:
    case kModeSlopeTurnMirror:
      b.turnValue = x;
      b.slopeValue = c;
      layer->SetParameter(kBlendFirst, c);
      layer->SetParameter(kBlendSecond, std::fabs(x));
      if (layer->MotionMode() == kModeSlopeTurnMirror) MirrorToSide(*layer, side, mirrored);
      break;
    default: break;
  }
}

void Balance_BeamHeading_Enter(StateControl* ctx) {
  using namespace balance_beam;
  BalanceState* b = GetBalanceState(ctx);
  if (b == nullptr) return;
  BalanceState::Reseed(*b, ctx);
  Balance_BeamHeading(*b, ctx, true);
}

void Balance_BeamHeading_Update(StateControl* ctx) {
  using namespace balance_beam;
  if (BalanceState* b = GetBalanceState(ctx)) Balance_BeamHeading(*b, ctx, false);
}

void SetUpBeamLanding(StateControl* ctx, bool) {
  using namespace balance_beam;
  Player* player = PlayerOf(ctx);
  BalanceState* b = GetBalanceState(ctx);
  LedgeActivityState* ledge = GetLedgeState(ctx);
  if (player == nullptr || b == nullptr || ledge == nullptr) return;
  Instance& owner = *ctx->owner;
  Markup* candidate = LiveCandidateMarkup(*player);
  Vector3 point = player->candidateTarget.point;
  float parameter = player->candidateTarget.parameter;
  Markup* current = player->GetTarget();
  const bool corner = current != nullptr && (current->flags & kCornerFlag) != 0;
  const bool beam = !corner && current != nullptr && (current->flags & kBeamFlags) != 0;
  Markup* m = current;
  if (candidate != nullptr) {
    PlayerJumpSearch& targeting = GetPlayerJumpSearch();
    if (current != nullptr) targeting.DropTarget(owner);
    targeting.AcquireTarget(owner, Vector3{});
    m = candidate;
  } else {
    point = player->attachPoint;
    parameter = player->attachParameter;
  }
  if (m == nullptr || (m->flags & kBeamFlags) == 0) return;
  SetAttachedMarkup(*player, m);
  player->attachParameter = parameter;
  player->attachPoint = point;
  player->attachExtents = {};

  const int32_t segment = MarkupGeometry::SegmentOf(parameter);
  Vector3 s0, s1;
  if (!MarkupGeometry::SegmentEnds(*m, segment, &s0, &s1)) return;
  const Vector3 u = {s1.x - s0.x, s1.y - s0.y, 0.0f, 0.0f};
  const float length = u.Length();
  const Vector3 d = NormalOrZero(u);
  Vector3 facing = d;
  const Vector3 f = LandingFacing(*player, owner.rotation.z, corner, beam);
  const float along = length < kShortSegment ? kLandingMargin : (parameter - static_cast<float>(segment)) * length;
  PlayerLocomotion& l = player->locomotion;
  const float k = Dot3(f, u);
  if (k < -kFacingDeadZone && along >= kLandingMargin) {
    l.attachedSide = kAgainst;
    facing = Negate(d);
    l.facingOffset = kPi;
  } else if (k > kFacingDeadZone) {
    l.attachedSide = kAlong;
    l.facingOffset = 0.0f;
  }

  b->expectedStamp = NowMs();
  b->expectedSegment = beam ? b->segment : -1;
  b->segment = segment;
  b->referenceHeading = WrapAnglePi(HeadingOf(d) + l.facingOffset);
  if (!beam) {
    b->travelHeading = b->referenceHeading;
    b->oppositeHeading = WrapAnglePi(b->referenceHeading + kPi);
  }

  player->attachDirection = d;
  l.attachNormal = Cross(d, kBeamUp);
  ledge->attachFrame.Build(Negate(d), l.attachNormal, kBeamUp, point);

  // The landing places her end pose only: the reaches that shape a grab's blends stay unused.
  PrimAirAttachAnimTarget target(u, point, facing, player->grabOffset, 0.0f, 0.0f, 0.0f, 0.0f, 1, ctx);
  target.ApplyToPlayer(GetStateControlOwner().Layer(owner, 0), point, facing, false);

  if (ReadBool(ctx, kEntryResetGravity, false)) return;
  const Vector3 v = player->forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
  player->forceTable.SetBodyVelocity(Scale(d, Dot3(v, d)), PlayerForceTable::kFrameWorld, kMomentumReason);
}

}  // namespace zyn
