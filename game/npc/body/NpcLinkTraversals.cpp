// The start of an NPC's navigation link traversal: a ledge to climb or drop from, a jump
// helper to jump across, or a custom helper; each publishes the variables its animation
// reads and asks the state control for its state.
#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceOrientation.h"
#include "engine/instance/components/NavAgentGlue.h"
#include "engine/navigation/NavTemporaryBlockers.h"
#include "engine/navigation/NavigationQueries.h"
#include "engine/world/markup/Markup.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/body/NpcBodyVariables.h"
#include "game/npc/body/NpcGroundRay.h"
#include "game/npc/locomotion/NpcJumps.h"
#include "game/npc/locomotion/NpcLinkTraversalSteps.h"
#include "game/player/motion/PlayerFacing.h"

namespace {

constexpr int32_t kJumpHelperState = 363;
constexpr float kJumpAngleDegreesPerRadian = 57.2958f;
constexpr float kVerticalJumpAngle = 90.0f;
constexpr float kNoRun = 1.0f / 16384.0f;
/// How far the planner ray measures the run-up of a jump and the top of a ledge.
constexpr float kPlannerRayLength = 500.0f;
/// A ledge top this near the link's end (squared) is the end itself.
constexpr float kLedgeTopNearSquared = 400.0f;
/// Ledge points are dropped onto the ground from this far above and below.
constexpr float kLedgeDropReach = 200.0f;
/// The ledge animation turns the body to face the ledge over this many frames.
constexpr float kLedgeFaceFrames = 3.0f;

zyn::Instance& Body(const NpcLocomotion& loco) { return *loco.owner->instance; }

void SetHosted(const NpcLocomotion& loco, bool hosted) {
  zyn::VariableRef(Body(loco).handle, "npc_jump_helper_is_hosted").SetBool(hosted ? 1 : 0);
}

void SetOrientation(const zyn::Instance& body, const char* name, const zyn::Vector3& forward) {
  zyn::Quaternion q;
  q.FromMatrix(zyn::FacingFrame(forward, WorldUp()));
  zyn::VariableRef(body.handle, name).SetQuaternion(q.x, q.y, q.z, q.w);
}

float HorizontalLength(const zyn::Vector3& d) { return std::sqrt(d.x * d.x + d.y * d.y); }

// The planner ray from the area's point along `direction`: where it stops, else its end.
zyn::Vector3 PlannerRayEnd(const NpcComponent& npc, const bfx::AreaHandle& area, const zyn::Vector3& from,
                           const zyn::Vector3& direction) {
  const zyn::NavProbeAnswer answer =
      zyn::GetNavigationQueries().Probe(area, from, direction, kPlannerRayLength, npc.QueryFilter());
  return answer.end;
}

// The ledge markup nearest the NPC of the link's two, with its point and segment. Any segment
// may be the ledge: its edge runs across the link, so the link's direction picks none.
const zyn::Markup* FindLedgeMarkup(const NpcComponent& npc, const zyn::NavLinkData& data, zyn::Vector3* point,
                                   int32_t* segment) {
  return zyn::NearerMarkupPoint(point, segment, data.ledgeMarkups[0].markup, data.ledgeMarkups[1].markup,
                                npc.instance->position, nullptr);
}

// A traversal is walked at the animation's own pace: a sprint ends, and the move's speed
// factor (the first of the four) goes back to 1, the mover told only when it changes.
void EndSprint(NpcComponent& npc) {
  npc.locomotion.sprinting = false;
  npc.SetSpeedFactor1(1.0f);
}

}  // namespace

void NpcComponent::BlockTraversalEnds(const zyn::Vector3& point) {
  if (instance == nullptr || (npcData->hitFlags & NpcData::kBlocksTraversalEnds) == 0) return;
  const ThreatObstacleDescription& record = npcData->traversalBlocker;
  const zyn::NavObstacleSetup setup = {record.penalty, record.layerCount, record.layers.Get()};
  const zyn::Euler heading = zyn::GetInstanceHeadingAngles(*instance);
  const float halfSize = static_cast<float>(npcData->traversalBlockerSize);
  const uint32_t until = NpcNow() + static_cast<uint32_t>(zyn::SecondsToMilliseconds(npcData->traversalBlockerSeconds));
  zyn::NavTemporaryBlockers& blockers = zyn::GetNavTemporaryBlockers();
  blockers.Place(instance->position, heading, halfSize, until, &setup);
  blockers.Place(point, heading, halfSize, until, &setup);
}

void NpcLinkTraversals::BeginJumpHelper(NpcComponent& npc) {
  if (npc.instance == nullptr) return;
  const NpcLinkTraversal& link = npc.locomotion.bodyMotion.link;
  npc.locomotion.BeginJumpHelper(link, link.end);
}

void NpcLinkTraversals::BeginLinkTraversal(NpcComponent& npc, const NpcLinkTraversal& link) {
  if (npc.instance != nullptr) npc.locomotion.BeginLinkTraversal(link);
}

void NpcLocomotion::BeginLinkTraversal(const NpcLinkTraversal& link) {
  motion.flags = static_cast<uint8_t>(motion.flags & ~NpcMotionState::kArrivalPending);
  motion.currentLink = link;
  helper.Clear();  // a custom helper takes its own again
  zyn::NavLinkData data;
  if (!zyn::GetNavigationQueries().GetLinkData(link.link, &data)) data = {};
  if ((data.flags & zyn::NavLinkData::kLedge) != 0) {
    BeginLedgeTraversal(link);
    owner->BlockTraversalEnds(link.end);
  } else if ((data.flags & zyn::NavLinkData::kJumpHelper) != 0) BeginJumpHelper(link, link.end);
  else BeginCustomNavHelper(link);
  EndSprint(*owner);
  motion.kind = kLinkTraversal;
}

bool NpcLocomotion::BeginJumpHelper(const NpcLinkTraversal& link, const zyn::Vector3& landing) {
  NpcComponent& npc = *owner;
  const zyn::Instance& body = Body(*this);
  motion.flags = static_cast<uint8_t>(motion.flags & ~NpcMotionState::kArrivalPending);
  motion.currentLink = link;
  helper.Clear();
  EndSprint(npc);
  traversalTarget = landing;
  npc.BlockTraversalEnds(landing);
  zyn::VariableRef(body.handle, "angle_to_jump_helper")
      .SetInt(static_cast<int32_t>(npc.GetFacingAngleTo(landing) * kNpcBodyDegreesPerRadian));
  zyn::VariableRef(body.handle, "distance_to_jump_helper")
      .SetInt(static_cast<int32_t>(zyn::vec::Sub(landing, body.position).Length()));
  zyn::NavLinkData data;
  const bool hosted = zyn::GetNavigationQueries().GetLinkData(link.link, &data) && data.hasJumpHelper &&
                      data.jumpHelperHosted;
  SetHosted(*this, hosted);
  motion.kind = kJumpHelper;
  SetJumpVariables(body.position, landing);
  return npc.RequestTransition(kJumpHelperState);
}

void NpcLocomotion::SetJumpVariables(const zyn::Vector3& from, const zyn::Vector3& to) {
  const zyn::Instance& body = Body(*this);
  const zyn::Vector3 d = zyn::vec::Sub(to, from);
  float launch = 0.0f;
  if ((std::fabs(d.x) > kNoRun || std::fabs(d.y) > kNoRun) && mover != nullptr) {
    zyn::Vector3 flat = {d.x, d.y, 0.0f, 0.0f};
    flat.NormalizeOrZero();
    bfx::AreaHandle area;
    mover->GetCurrentArea(&area);
    launch = zyn::GetNavigationQueries()
                 .Probe(area, mover->GetPosition(), flat, kPlannerRayLength, owner->QueryFilter())
                 .distance;
  }
  const float run = HorizontalLength(d);
  zyn::VariableRef(body.handle, "jump_launch_dist").SetFloat(launch);
  zyn::VariableRef(body.handle, "jump_vert_dist").SetFloat(d.z);
  zyn::VariableRef(body.handle, "jump_horiz_dist").SetFloat(run);
  SetTimeInAir(bodyMotion.linkParam, false);
  zyn::VariableRef(body.handle, "jump_angle")
      .SetFloat(run > 0.0f ? std::atan(d.z / run) * kJumpAngleDegreesPerRadian : kVerticalJumpAngle);
}

void NpcLocomotion::BeginLedgeTraversal(const NpcLinkTraversal& link) {
  NpcComponent& npc = *owner;
  zyn::Instance& body = Body(*this);
  zyn::NavLinkData data;
  if (!zyn::GetNavigationQueries().GetLinkData(link.link, &data)) data = {};
  SetHosted(*this, data.hasJumpHelper && data.jumpHelperHosted);
  const zyn::Vector3 s = link.start;
  const zyn::Vector3 e = link.end;
  const zyn::Vector3 v = data.hasOwnPoints ? zyn::vec::Sub(data.ownPoints[1], data.ownPoints[0]) : zyn::vec::Sub(e, s);
  zyn::Vector3 m = {};
  int32_t segment = 0;
  const zyn::Markup* ledge = FindLedgeMarkup(npc, data, &m, &segment);
  if (ledge == nullptr) return;

  zyn::Vector3 n = ledge->GetNormal(segment);
  n.NormalizeOrZero();
  zyn::Vector3 toLedge = zyn::vec::Sub(m, s);
  toLedge.NormalizeOrZero();
  const bool up = zyn::Dot3(toLedge, n) < 0.0f;
  if (!up) {
    const float off = zyn::Dot3(zyn::vec::Sub(body.position, m), n);
    m = zyn::vec::Sub(body.position, zyn::MulVectorScalar(n, off));
  }
  zyn::SimpleRayHit unused;
  const bool braced = motion.GroundProbe(n, m, &unused);
  zyn::VariableRef(body.handle, "npc_markup_is_braced").SetFloat(braced ? 1.0f : 0.0f);
  NpcNetwork& network = GetNpcNetwork();
  if (network.MastersObjectOf(body)) network.MarkFullUpdate(body);

  markupTraversal.SetUp(ledge, m, n, segment);
  markupTraversal.braced = braced;
  markupTraversal.endParameter = 1.0f;
  LookAtAnimTarget(m, zyn::MulVectorScalar(n, -1.0f), WorldUp(), kLedgeFaceFrames);

  if (up) {
    SetJumpVariables(body.position, m);
    zyn::Vector3 g = e;
    if (zyn::vec::Sub(m, e).LengthSquared() >= kLedgeTopNearSquared) {
      zyn::Vector3 inward = zyn::vec::Sub(m, e);
      inward.NormalizeOrZero();
      g = PlannerRayEnd(npc, link.areas[1], e, inward);
    }
    g = DropOntoGround(g, kLedgeDropReach, &body);
    zyn::Vector3 across = zyn::vec::Sub(g, m);
    across.z = 0.0f;
    across.NormalizeOrZero();
    SetOrientation(body, "npc_ledge_climb_up_orientation", across);
    SetBodyVector(body, "npc_ledge_climb_up_position", g);
  } else {
    const zyn::Vector3 g = DropOntoGround(e, kLedgeDropReach, &body);
    SetOrientation(body, "npc_ledge_climb_down_orientation", n);
    SetBodyVector(body, "npc_ledge_climb_down_position", m);
    SetJumpVariables(body.position, g);
    SetBodyVector(body, "npc_jump_from_ledge_to_ground_end_position", g);
  }
  traversalTarget = e;
  npc.RequestTransition(ChooseJumpState(up, v));
}
