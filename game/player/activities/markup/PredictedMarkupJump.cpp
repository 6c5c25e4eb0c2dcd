#include "game/player/activities/markup/PredictedMarkupJump.h"

#include <cmath>

#include "engine/collision/geometry/ArcClosestToSegment.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/EntryRecord.h"
#include "game/player/activities/movement/JumpTuning.h"
#include "game/player/handlers/markup/LedgeFacing.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/search/JumpTargetSearch.h"
#include "game/player/traversal/targets/PrimAirAttachAnimTarget.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/TraversalRecords.h"
#include "game/player/traversal/search/TraversalSearch.h"

namespace zyn {

namespace predicted_markup_jump {

using namespace activity;

constexpr int16_t kEntryPredictionRequest = 156;
/// The scoring-term kind whose parameter and weight place the take-off point.
constexpr uint32_t kTakeOffTermKind = 3;
/// Character tuning: the least distance of the aim point from a segment's end.
constexpr uint32_t kTuningEndMargin = 4812;
/// Frames of the trajectory the aim point is looked for on, and the shortest flight.
constexpr float kAimSearchFrames = 45.0f;
constexpr float kShortestFlight = 10.0f;
/// The grab link's flags after a predicted jump: only bit 24.
constexpr uint32_t kPredictedJumpFlags = 0x01000000u;
constexpr const char* kDeltaZVariable = "predicted_markup_to_tnode_deltaz";
constexpr int kMostAimCandidates = 4;
constexpr Vector3 kVertical = {0.0f, 0.0f, 1.0f, 0.0f};

Vector3 Plus(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }

// The candidate point with the largest float (the first of equals); the first point when none
// is above 0. With no candidate the aim stays at `fallback`.
Vector3 BestCandidate(const float* floats, const Vector3* points, int count, const Vector3& fallback) {
  if (count <= 0) return fallback;
  int best = 0;
  for (int i = 1; i < count; ++i)
    if (floats[i] > floats[best]) best = i;
  return floats[best] > 0.0f ? points[best] : points[0];
}

// Moves the aim `margin` inside the segment P0-P1 when it lies closer than that to an end.
Vector3 KeepOffEnds(const Vector3& aim, const Vector3& p0, const Vector3& p1, float margin) {
  if (margin > Sub(aim, p0).Length()) return AddScaled(p0, NormalOrZero(Sub(p1, p0)), margin);
  if (margin > Sub(aim, p1).Length()) return AddScaled(p1, NormalOrZero(Sub(p0, p1)), margin);
  return aim;
}

}  // namespace predicted_markup_jump

Vector3 TakeOffOffset(const StateControl* ctx, const PredictionRequest& request) {
  Vector3 offset = {request.clearanceOffset[2], request.clearanceOffset[1], request.clearanceOffset[0], 0.0f};
  const ScoringTerm* terms = request.terms.Get();
  if (terms == nullptr || !ctx->Data().Section().Holds(terms, request.termCount, sizeof(ScoringTerm))) return offset;
  for (uint32_t i = 0; i < request.termCount; ++i) {
    if (terms[i].kind != predicted_markup_jump::kTakeOffTermKind) continue;
    offset.y = terms[i].weight;
    offset.z = terms[i].parameter;
    break;
  }
  return offset;
}

void JumpToPredictedMarkup_Enter(StateControl* ctx) {
  using namespace predicted_markup_jump;
  Player* player = PlayerOf(ctx);
  const JumpTuning* j = JumpTuningOf(ctx);
  const PredictionRequest* request = EntryRecordOf<PredictionRequest>(ctx, kEntryPredictionRequest);
  if (player == nullptr || j == nullptr || request == nullptr) return;
  MarkupLink& secondary = player->locomotion.secondaryLink;
  // The aim is a point of that markup: without a live one there is nothing to jump to.
  Markup* m = secondary.LiveMarkup();
  if (m == nullptr) return;
  Instance& owner = *ctx->owner;

  const Vector3 start = Plus(owner.position, TakeOffOffset(ctx, *request));
  Vector3 v = player->forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
  v.z += j->launchZ;
  float speed = v.LengthXY();
  float launch = std::sqrt(j->launchX * j->launchX + j->launchY * j->launchY);
  const bool below = start.z < secondary.point.z;
  if (below) launch = 0.0f;
  if (launch > speed) speed = launch;

  Vector3 rawA, rawB, spanA, spanB;
  GetMarkupSegmentEnds(owner, &rawA, &rawB, &spanA, &spanB, *m, 0);
  const Vector3 p0 = m->GetPointAt(0.0f);
  const Vector3 p1 = m->GetPointAt(1.0f);
  const Vector3 middle = Scale(Plus(p0, p1), 0.5f);
  const Vector3 d = Sub(middle, start);
  const float across = d.LengthXY();
  const float ratio = across > 0.0f ? speed / across : 0.0f;
  v.x = d.x * ratio;
  v.y = d.y * ratio;

  const BallisticArc arc = {start, v, j->gravity, kAimSearchFrames};
  float floats[kMostAimCandidates] = {};
  Vector3 points[kMostAimCandidates] = {};
  const int count = ArcClosestToSegment(floats, points, arc, spanA, spanB, false, false);
  const Vector3 spanMiddle = Scale(Plus(spanA, spanB), 0.5f);
  const Vector3 aim = KeepOffEnds(BestCandidate(floats, points, count, spanMiddle), p0, p1,
                                  TuningFloat(*player, kTuningEndMargin));

  Vector3 velocity = {};
  float time = 0.0f;
  if (!Trajectory::SolveFlightTime(velocity, time, v, Sub(aim, start), j->gravity, below, kShortestFlight)) return;

  MarkupLink& grab = player->locomotion.grabLink;
  const float length = Sub(p1, p0).Length();
  grab.jumpVelocity = player->forceTable.ToPlayerFrame(velocity);
  grab.position = length > 0.0f ? Sub(aim, p0).Length() / length : 0.0f;
  grab.owner = secondary.owner;
  grab.point = aim;
  grab.flightTime = time;
  grab.markup = m;
  grab.flags = kPredictedJumpFlags;
  player->inAirTimeToTarget = time;
  SetOwnerFloat(owner, kDeltaZVariable, aim.z - owner.position.z);
  secondary.Clear();
}

void AirAttach_PreEnter(StateControl* ctx) {
  using namespace predicted_markup_jump;
  Player* player = PlayerOf(ctx);
  // The attach follows her target: without one there is nothing to steer along.
  const Markup* target = player != nullptr ? TargetMarkup(*player) : nullptr;
  if (target == nullptr || !GetTraversalHost().IsNearLevel(*target)) return;
  Instance& owner = *ctx->owner;
  const Vector3 forward = ForwardOf(owner);  // minus her Y axis
  float cosine = 0.0f;
  Vector3 s, facing;
  if (Ledge::FacesAlongFirstSegment(owner, &cosine, &s, &facing)) {
    player->twist.reactionOrientation = Quaternion::FromAxisAngle(kVertical, HeadingOf(forward));
    player->twist.reactionReference = owner.position;
    return;
  }
  const Vector3 x = RightOf(owner);
  const Vector3 y = Negate(forward);
  const Vector3 toPoint = Sub(player->targetPoint, owner.position);
  const float o = Dot3(toPoint, x);
  const float b = Dot3(toPoint, y);
  if (Dot3(x, s) < 0.0f) s = Negate(s);
  const bool along = (o > 0.0f && b >= 0.0f) || (o <= 0.0f && b < 0.0f);
  player->SetAnimTarget(new PrimAirAttachAnimTarget(player->locomotion.attachNormal, owner.position,
                                                    along ? s : Negate(s), Vector3{}, 0.0f, 0.0f, 0.0f, 0.0f, 1,
                                                    ctx));
}

}  // namespace zyn
