#include "game/player/traversal/targets/LedgeHangWall.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/surfaces/LedgeQuery.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/ClimbOutProbes.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/handlers/markup/MarkupProbes.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/markup/MarkupBits.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace ledge_hang_wall {

using namespace activity;

/// Markup flag 13: no wall below the ledge.
constexpr uint32_t kNoWallFlag = 13;
/// Ledges the corner-aware probe serves.
constexpr uint32_t kCornerProbeLedge = 0x40000000;
/// Tuning (16-bit signed unless noted): the probe height, the joint shift, the reach and its
/// change on a markup that moves with its owner, the lateral offset, the steepness limit
/// (float, degrees).
constexpr uint32_t kProbeHeight = 1170, kJointShift = 2148, kReach = 2158, kMovingReachChange = 2160;
constexpr uint32_t kLateralOffset = 2192, kSteepnessLimit = 2204;
/// Fractions past which x looks toward a joint.
constexpr float kNearNextJoint = 0.99f, kNearPreviousJoint = 0.01f;
/// Share of the segment's rest the probe on the moving side may reach.
constexpr float kMovingSideShare = 0.8f;
/// Move-direction codes: left, right.
constexpr int32_t kMoveLeft = 3, kMoveRight = 4;
constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};

float Tuning16(const Player& player, uint32_t offset) { return static_cast<float>(TuningI16(player, offset)); }

void ClearStoredNormalZ(const Player& player) {
  StateControl* controller = player.stateControl != nullptr ? player.stateControl->Controller(0) : nullptr;
  if (LedgeActivityState* ledge = GetLedgeState(controller)) ledge->wallNormalZ = 0.0f;
}

float StoredNormalZ(const Player& player) {
  StateControl* controller = player.stateControl != nullptr ? player.stateControl->Controller(0) : nullptr;
  const LedgeActivityState* ledge = GetLedgeState(controller);
  return ledge != nullptr ? ledge->wallNormalZ : 0.0f;
}

int32_t MoveDirectionCode(const Player& player) {
  StateControl* controller = player.stateControl != nullptr ? player.stateControl->Controller(0) : nullptr;
  return controller != nullptr ? StateControl::SectorFromEntry(controller) : 0;
}

// The test frame: side n x up, n, (n x up) x n, origin.
Matrix TestFrame(const Vector3& n, const Vector3& origin) {
  const Vector3 side = Cross(n, kUp);
  Matrix frame;
  frame.Build(side, n, Cross(side, n), origin);
  return frame;
}

}  // namespace ledge_hang_wall


int32_t Ledge::HangWallJointSegment(const Markup& markup, float x) {
  using namespace ledge_hang_wall;
  const int32_t s = MarkupGeometry::SegmentOf(x);
  const float f = x - static_cast<float>(s);
  const bool closed = (markup.flags & Markup::kClosedLoop) != 0;
  if (f > kNearNextJoint) return s < markup.segmentCount - 1 ? s + 1 : closed ? 0 : s;
  if (f < kNearPreviousJoint) return s >= 1 ? s - 1 : closed ? markup.segmentCount - 1 : s;
  return s;
}

bool Ledge::ProbeHangWall(Instance& instance, const Markup& markup, float x, bool joint) {
  using namespace ledge_hang_wall;
  Player* player = Player::Of(&instance);
  if (player == nullptr) return false;
  if (markup_bits::MarkupFlag(markup, kNoWallFlag)) {
    ClearStoredNormalZ(*player);
    return false;
  }
  const float lean = -ForwardOf(instance).z;
  const int32_t s = MarkupGeometry::SegmentOf(x);
  const float f = x - static_cast<float>(s);
  float reach = Tuning16(*player, kReach);
  if (markup.attached != 0) {
    const float change = Tuning16(*player, kMovingReachChange);
    reach += player->grabMode != 0 ? -change : change;
  }
  float positive = Tuning16(*player, kLateralOffset), negative = positive;
  Vector3 p0, p1;
  if (!MarkupGeometry::SegmentEnds(markup, s, &p0, &p1)) return false;
  const Vector3 q = AddScaled(p0, Sub(p1, p0), f);
  const Vector3 u = NormalOrZero(Sub(p0, p1));  // the unlevelled segment, end to start
  p0.z = p1.z = q.z;
  const Vector3 along = Sub(p1, p0);
  const float length = along.Length();
  const Vector3 unit = NormalOrZero(along);
  const Vector3 h = {unit.y, -unit.x, 0.0f, 0.0f};  // turned a quarter clockwise about z
  Matrix frame;
  if (!joint) {
    const float level = 1.0f - lean * lean;
    Vector3 n = {level * h.x, level * h.y, lean, 0.0f};
    if (Dot3(n, n) > 0.0f) n.Normalize();  // the fast estimate; a segment without length stays zero
    frame = TestFrame(n, q);
    const int32_t code = MoveDirectionCode(*player);
    if (code == kMoveRight) negative = std::min(negative, kMovingSideShare * (1.0f - f) * length);
    if (code == kMoveLeft) positive = std::min(positive, kMovingSideShare * f * length);
  } else {
    // The joint segment follows when x lies at its segment's end (round the joint of a closed
    // markup, segment 0 after the last); at an open end it is x's own.
    const bool following = f > kNearNextJoint && HangWallJointSegment(markup, x) != s;
    const float shift = Tuning16(*player, kJointShift);
    frame = TestFrame(h, AddScaled(q, u, following ? shift : -shift));
  }
  const float height = Tuning16(*player, kProbeHeight);
  bool ok = MarkupProbes::ProbeGrabSurface(instance, frame, height, reach, positive, true) &&
            MarkupProbes::ProbeGrabSurface(instance, frame, height, reach, -negative, false);
  if (Sin(TuningFloat(*player, kSteepnessLimit) * kRadiansPerDegree) > StoredNormalZ(*player)) {
    ok = false;
    ClearStoredNormalZ(*player);
  }
  return ok;
}

bool Ledge::PassesCornerProbe(StateControl* ctx, const LedgeContext& query, const Vector3& point) {
  using namespace ledge_hang_wall;
  const Player* player = PlayerOf(ctx);
  if (player == nullptr || query.markup == nullptr || (query.markup->flags & kCornerProbeLedge) == 0) return false;
  Matrix frame;
  MarkupProbes::GetSegmentFrame(*player, &frame, *query.markup, query.parameter, point, false);
  return CornerClimbOutProbe(ctx, frame, *query.markup, query.parameter) == kClimbOutClear;
}

bool Ledge::PassesCornerProbeAt(StateControl* ctx, Markup* markup, float parameter) {
  using namespace ledge_hang_wall;
  if (markup == nullptr) return false;
  LedgeContext query;
  MarkupQueryFromParameter(&query, markup, parameter);
  return PassesCornerProbe(ctx, query, query.position);
}

}  // namespace zyn
