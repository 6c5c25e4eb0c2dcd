#include "game/player/handlers/markup/CoverStepBack.h"

#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/markup/Cover.h"
#include "game/player/conditions/MarkupFlagBits.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/services/camera/PlayerCameraReads.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace cover_step_back {

using activity::AddScaled;
using activity::Negate;
using activity::Sub;

constexpr int16_t kEntryIgnoringCamera = 210;
constexpr uint32_t kGroundRayMask = 0x2418C7;
constexpr float kGroundRayDrop = 200.0f;
// The point path's segments must be longer than this (a segment of exactly it fails).
constexpr float kPointPathShortestSegment = 15.0f;
// Where along a segment she counts as standing at its start or its end point.
constexpr float kAtStart = 0.005f, kAtEnd = 0.995f;
// The point path's window round markup point 1 in which both probes are tried.
constexpr float kPointBefore = 0.995f, kPointAfter = 1.005f;

constexpr const char* kStepBackPos = "cover_step_back_pos";
constexpr const char* kStepBackRot = "cover_step_back_rot";

/// One way out of cover: the corner point, the direction along a segment toward it and past
/// it, that segment's normal and length, and the probe offset (along, out, up).
struct StepBackSide {
  Vector3 corner;
  Vector3 direction;
  Vector3 normal;
  float length;
  Vector3 offset;
};

/// What every side of one evaluation shares.
struct StepBackQuery {
  Player* player;
  const CoverStepBackTuning* tuning;
  const CoverStepBackTuning::Reach* reach;  ///< the path's distance limits
  bool segmentPath;
  int pair;        ///< 0: entry 209's thresholds, 1: entry 210's
  Vector3 facing;
  Vector3 camera;  ///< horizontal unit, zero without a camera
};

float CosDegrees(float degrees) { return Cos(degrees * kRadiansPerDegree); }

/// dir x (0, 0, 1), normalised: the segment's horizontal normal.
Vector3 SegmentNormal(const Vector3& direction) {
  Vector3 n = {direction.y, -direction.x, 0.0f, 0.0f};
  n.NormalizeOrZero();
  return n;
}

float ReadProbe(const PlayerRecordView& data, uint32_t field) {
  return static_cast<float>(data.I32(CoverStepBackTuning::kBlock + field));
}

Vector3 ReadProbeTriple(const PlayerRecordView& data, uint32_t field) {
  return {ReadProbe(data, field), ReadProbe(data, field + 4), ReadProbe(data, field + 8), 0.0f};
}

void ReadPair(const PlayerRecordView& data, uint32_t field, float (&out)[2]) {
  out[0] = data.F32(CoverStepBackTuning::kBlock + field);
  out[1] = data.F32(CoverStepBackTuning::kBlock + field + 4);
}

/// Her camera's view direction flattened to unit horizontal length; zero without a camera or
/// when the camera looks straight up or down.
Vector3 FlatCameraDirection(Instance& owner) {
  PlayerCameraState camera;
  if (!GetPlayerCameraReads().Read(owner, &camera)) return {};
  Vector3 k = {camera.viewDirection.x, camera.viewDirection.y, 0.0f, 0.0f};
  k.NormalizeXYOrZero();
  return k;
}

/// The ground below the step-back point: publishes where the step ends and the turn that
/// faces her along the side's direction. Nothing is written when the ray finds no ground.
void ProbeGround(Instance& owner, const StepBackSide& side) {
  Vector3 start = AddScaled(side.corner, side.direction, side.offset.x);
  start = AddScaled(start, side.normal, side.offset.y);
  start.z += side.offset.z;
  const Vector3 end = {start.x, start.y, start.z - kGroundRayDrop, 0.0f};
  SimpleRayHit hit{};
  if (!RayCastGameWorld(kGroundRayMask, start, end, &hit, &owner)) return;
  const Vector3& p = hit.hit.point;
  VariableRef::MakeInstanceVariable(owner, kStepBackPos).SetVector(p.x, p.y, p.z);
  Vector3 along = {side.direction.x, side.direction.y, 0.0f, 0.0f};
  along.NormalizeXYOrZero();
  Quaternion turn;
  turn.FromTwoVectors({0.0f, -1.0f, 0.0f, 0.0f}, along);
  VariableRef::MakeInstanceVariable(owner, kStepBackRot).SetQuaternion(turn.x, turn.y, turn.z, turn.w);
}

/// The side test: length, facing, camera (not for entry 210) and her place beside the corner;
/// when all hold the ground probe runs and the side passes whatever the probe finds.
bool TestSide(const StepBackQuery& q, const StepBackSide& side) {
  const CoverStepBackTuning& t = *q.tuning;
  const bool longEnough =
      q.segmentPath ? side.length >= t.minimumSegmentLength : side.length > kPointPathShortestSegment;
  if (!longEnough) return false;
  const float facingLimit =
      CosDegrees(Dot3(q.facing, side.normal) >= 0.0f ? t.facingAlong[q.pair] : t.facingAgainst[q.pair]);
  const bool facing = Dot3(q.facing, side.direction) > facingLimit;
  const float cameraLimit = CosDegrees(Dot3(q.camera, side.normal) >= 0.0f ? t.cameraAlong : t.cameraAgainst);
  const bool camera = Dot3(q.camera, side.direction) > cameraLimit;
  if (!facing || !(camera || q.pair == 1)) return false;
  Instance& owner = *q.player->instance;
  const Vector3 r = Sub(owner.position, side.corner);
  const float a = Dot3(r, side.direction);
  const float n = Dot3(r, side.normal);
  const CoverStepBackTuning::Reach& reach = *q.reach;
  if (!(reach.alongMin[q.pair] <= a && a <= reach.alongMax[q.pair] && n <= reach.normalMax[q.pair])) return false;
  ProbeGround(owner, side);
  return true;
}

/// Segment s's side at `corner`, running along the segment (forward) or back along it.
StepBackSide SideOf(const Markup& markup, int32_t s, const Vector3& corner, bool forward, const Vector3& offset) {
  const Vector3 dir = markup.GetSegmentDirection(s, 0.0f);
  return {corner, forward ? dir : Negate(dir), SegmentNormal(dir), MarkupGeometry::SegmentLength(markup, s), offset};
}

/// Two adjacent segments make a corner when their normals stand far enough apart.
bool IsCorner(const Markup& markup, int32_t j, int32_t k, float cornerCos) {
  const Vector3 nj = SegmentNormal(markup.GetSegmentDirection(j, 0.0f));
  const Vector3 nk = SegmentNormal(markup.GetSegmentDirection(k, 0.0f));
  return std::fabs(DotXY(nj, nk)) <= cornerCos;
}

/// Crouch cover and cover ledges: the corners and open ends of the segment she is on.
bool SegmentPath(const StepBackQuery& q, const Markup& markup, float c) {
  const CoverStepBackTuning& t = *q.tuning;
  const int32_t i = static_cast<int32_t>(c);
  const float f = c - static_cast<float>(i);
  const int32_t last = markup.segmentCount - 1;
  const bool closed = (markup.flags & Markup::kClosedLoop) != 0;
  const float cornerCos = CosDegrees(t.cornerAngle);
  const int32_t previous = i == 0 ? last : i - 1;  // meaningful unless an open markup's start
  const int32_t next = i == last ? 0 : i + 1;      // meaningful unless an open markup's end
  const bool openStart = i == 0 && !closed;
  const bool openEnd = i == last && !closed;
  const Vector3 pointI = markup.GetWorldPoint(i);
  if (f < kAtStart) {
    const StepBackSide b = SideOf(markup, i, pointI, false, t.sideBProbe);
    if (openStart) return TestSide(q, b);
    if (!IsCorner(markup, i, previous, cornerCos)) return false;
    return TestSide(q, SideOf(markup, previous, pointI, true, t.sideAProbe)) || TestSide(q, b);
  }
  const Vector3 pointNext = markup.GetWorldPoint(i + 1);
  if (f > kAtEnd) {
    const StepBackSide a = SideOf(markup, i, pointNext, true, t.sideAProbe);
    if (openEnd) return TestSide(q, a);
    if (!IsCorner(markup, i, next, cornerCos)) return false;
    return TestSide(q, a) || TestSide(q, SideOf(markup, next, pointNext, false, t.sideBProbe));
  }
  const bool mayA = openEnd || IsCorner(markup, i, next, cornerCos);
  const bool mayB = openStart || IsCorner(markup, i, previous, cornerCos);
  if (mayA && TestSide(q, SideOf(markup, i, pointNext, true, t.sideAProbe))) return true;
  return mayB && TestSide(q, SideOf(markup, i, pointI, false, t.sideBProbe));
}

/// Every other cover markup: the two probes round markup point 1, in the order her place and
/// her camera (entry 209) or her lean side (entry 210) give.
bool PointPath(const StepBackQuery& q, const Markup& markup, float c) {
  const CoverStepBackTuning& t = *q.tuning;
  const bool entry210 = q.pair == 1;
  auto right = [&] { return CoverStepBack_ProbeAtMarkupPoint(*q.player, t, 0, entry210, q.camera, t.rightProbe); };
  auto left = [&] { return CoverStepBack_ProbeAtMarkupPoint(*q.player, t, 1, entry210, q.camera, t.leftProbe); };
  if (c <= kPointBefore) return right();
  if (c >= kPointAfter) return left();
  bool leftFirst;
  if (entry210) {
    leftFirst = CoverLeanSide(*q.player);
  } else {
    const Vector3 n0 = SegmentNormal(markup.GetSegmentDirection(0, 0.0f));
    const Vector3 n1 = SegmentNormal(markup.GetSegmentDirection(1, 0.0f));
    leftFirst = !(Dot3(n0, q.camera) < Dot3(n1, q.camera));
  }
  return leftFirst ? (left() || right()) : (right() || left());
}

/// Her cover markup while she is in cover and the link is live; null otherwise.
const Markup* StepBackCover(const Player& player) {
  if (player.instance == nullptr) return nullptr;
  if (!player.cover.IsCrouchCover() && !player.cover.IsStandingExplorationCover()) return nullptr;
  return player.locomotion.coverLink.LiveMarkup();
}

StepBackQuery MakeQuery(Player& player, const CoverStepBackTuning& tuning, bool segmentPath, bool entry210,
                        const Vector3& camera) {
  Instance& owner = *player.instance;
  const Vector3 facing = QuaternionRotate(owner.GetRotationQuaternion(), {0.0f, -1.0f, 0.0f, 0.0f});
  return {&player, &tuning, segmentPath ? &tuning.segment : &tuning.point, segmentPath, entry210 ? 1 : 0,
          facing, camera};
}

bool CanStepBack(Player& player, bool entry210) {
  const Markup* markup = StepBackCover(player);
  if (markup == nullptr || markup->segmentCount < 1) return false;  // no segment passes its length test
  const CoverStepBackTuning tuning = CoverStepBackTuning::Read(player);
  const Vector3 camera = FlatCameraDirection(*player.instance);
  const float c = player.locomotion.coverLink.position;
  if (IsCoverCapable(markup)) return SegmentPath(MakeQuery(player, tuning, true, entry210, camera), *markup, c);
  return PointPath(MakeQuery(player, tuning, false, entry210, camera), *markup, c);
}

}  // namespace cover_step_back

CoverStepBackTuning CoverStepBackTuning::Read(const Player& player) {
  using cover_step_back::ReadPair;
  using cover_step_back::ReadProbe;
  using cover_step_back::ReadProbeTriple;
  const PlayerRecordView& data = player.data;
  CoverStepBackTuning t;
  t.cornerAngle = data.F32(kBlock + kCornerAngle);
  ReadPair(data, kSegmentAlongMax, t.segment.alongMax);
  ReadPair(data, kSegmentAlongMin, t.segment.alongMin);
  ReadPair(data, kSegmentNormalMax, t.segment.normalMax);
  ReadPair(data, kPointAlongMax, t.point.alongMax);
  ReadPair(data, kPointAlongMin, t.point.alongMin);
  ReadPair(data, kPointNormalMax, t.point.normalMax);
  ReadPair(data, kFacingAlong, t.facingAlong);
  ReadPair(data, kFacingAgainst, t.facingAgainst);
  t.cameraAlong = data.F32(kBlock + kCameraAlong);
  t.cameraAgainst = data.F32(kBlock + kCameraAgainst);
  t.sideBProbe = ReadProbeTriple(data, kSideBProbe);
  t.sideAProbe = ReadProbeTriple(data, kSideAProbe);
  const float up = ReadProbe(data, kProbeUp);
  t.leftProbe = {ReadProbe(data, kLeftProbeAlong), ReadProbe(data, kLeftProbeOut), up, 0.0f};
  t.rightProbe = {ReadProbe(data, kRightProbeAlong), ReadProbe(data, kRightProbeOut), up, 0.0f};
  t.minimumSegmentLength = data.F32(kBlock + kMinimumSegmentLength);
  return t;
}

bool CoverStepBack_ProbeAtMarkupPoint(Player& player, const CoverStepBackTuning& tuning, int32_t segment,
                                      bool entry210, const Vector3& camera, const Vector3& offset) {
  const Markup* markup = cover_step_back::StepBackCover(player);
  if (markup == nullptr || markup->segmentCount < 1) return false;
  const cover_step_back::StepBackQuery q = cover_step_back::MakeQuery(player, tuning, false, entry210, camera);
  // Segment 0 leads on past point 1; segment 1 is stepped back along toward it.
  return cover_step_back::TestSide(
      q, cover_step_back::SideOf(*markup, segment, markup->GetWorldPoint(1), segment == 0, offset));
}

bool Cover_CanStepBack(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Player* player = activity::PlayerOf(ctx);
  const bool value =
      player != nullptr && cover_step_back::CanStepBack(*player, cond->entryId == cover_step_back::kEntryIgnoringCamera);
  return StateControl::TestBool(cond, value);
}

}  // namespace zyn
