// The move orders of an NPC: handing goals to its mover, dropping repeats of the active order,
// keeping an order suspended while the mover may not run and issuing it once it may; turning.
#include <cmath>

#include "engine/core/variables/VariableRef.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/commands/NpcCommandSteps.h"
#include "game/npc/locomotion/InstanceMotion.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

// Goals this near the active one (squared, horizontal) repeat it, by the NPC's distance to the
// new goal (squared): far, middle, near.
constexpr float kFarGoalSq = 1000000.0f, kMiddleGoalSq = 250000.0f;
constexpr float kFarRepeatSq = 2500.0f, kMiddleRepeatSq = 400.0f, kNearRepeatSq = 6.25f;
constexpr float kRepeatHeight = 40.0f;
// The state's leave to reset the push state of a move.
constexpr int16_t kResetPushEntry = 369;
// The facing already counts as reached this much beyond the slack.
constexpr float kFacingSlackRadians = 0.02617994f;
constexpr int32_t kRotationTowardPoint = 5;

bool RepeatsActiveOrder(const NpcComponent& npc, const zyn::Vector3& goal, bool flag1, bool flag2, float param1,
                        float param2, bool hasFacing) {
  const NpcMoveRequest& r = npc.moveRequests[0];
  if (r.state != NpcMoveRequest::kActive || r.run != flag1 || r.walkAllowed != flag2 || r.speed != param1 ||
      r.tolerance != param2 || r.hasFacing != hasFacing)
    return false;
  const float toGoal = npc.DistanceSquaredTo(goal);
  const float threshold = toGoal > kFarGoalSq ? kFarRepeatSq : toGoal > kMiddleGoalSq ? kMiddleRepeatSq : kNearRepeatSq;
  const float dx = r.goal.x - goal.x, dy = r.goal.y - goal.y;
  return dx * dx + dy * dy <= threshold && std::fabs(r.goal.z - goal.z) < kRepeatHeight;
}

void SupersedeAlternate(NpcComponent& npc) {
  if (npc.moveRequests[1].state == NpcMoveRequest::kActive) npc.moveRequests[1].state = NpcMoveRequest::kSuperseded;
}

// The instance's motion as the start velocity of the next move.
void TakeStartVelocity(NpcComponent& npc) {
  npc.commands.startVelocity = zyn::InstanceVelocity(*npc.instance);
  npc.commands.hasStartVelocity = true;
  npc.commands.pushed = false;
}

}  // namespace

void NpcComponent::MoveTo(const zyn::Vector3& goal, bool flag1, bool flag2, float param1, float param2,
                          const zyn::Vector3* facing) {
  if (!hasMover) return;
  // The first parameter is how near the goal the mover may stop, the second where it would
  // rather stop short of it; the first flag runs, the second brings the mover to rest there.
  zyn::NavGotoRequest request;
  request.goal = goal;
  request.stopDistance = param1 < 0.0f ? (flag1 ? npcData->moveParamRun : npcData->moveParamWalk) : param1;
  request.desiredStopDistance = param2 < 0.0f ? 0.0f : param2;
  request.run = flag1;
  request.stopAtGoal = flag2;
  request.hasFacing = facing != nullptr;
  if (facing != nullptr) request.facing = *facing;
  // Along a path too the mover plans the route to the goal itself.
  const bool alongPath = locomotion.hasPathFollower;
  if (locomotion.mover != nullptr) locomotion.mover->Goto(request);
  if (alongPath) zyn::VariableRef(instance->handle, "npc_angle_to_next_corner").SetFloat(0.0f);
  ++commands.moveOrders;
}

void NpcComponent::Goto(const zyn::Vector3& goal, bool flag1, bool flag2, float param1, float param2,
                        const zyn::Vector3* facing) {
  NpcCommandSteps& steps = GetNpcCommandSteps();
  if (locomotion.flying) {
    if (locomotion.flyer != nullptr)
      locomotion.flyer->Goto(goal);
    else
      steps.FlyTo(*this, goal);
    return;
  }
  if (locomotion.mover != nullptr) locomotion.mover->SetLateralOffset({});
  if (!(moveAllowed && commands.locomotionMoveFlag)) {
    zyn::StateControl* control = stateControl != nullptr ? stateControl->Controller(0) : nullptr;
    uint8_t reset = 0;
    if (control != nullptr && control->GetPropertyBool(kResetPushEntry, &reset) && reset != 0) steps.ResetPush(*this);
  }
  NpcMoveRequest& order = moveRequests[0];
  if (moverRunning) {
    if (RepeatsActiveOrder(*this, goal, flag1, flag2, param1, param2, facing != nullptr)) return;
    SupersedeAlternate(*this);
    MoveTo(goal, flag1, flag2, param1, param2, facing);
    order.state = NpcMoveRequest::kActive;
  } else {
    order.state = NpcMoveRequest::kSuspended;
    ++commands.suspendedOrders;
  }
  order.goal = goal;
  order.speed = param1;
  order.tolerance = param2;
  order.run = flag1;
  order.walkAllowed = flag2;
  order.moverRequestId = MoverRequestId();
  order.hasFacing = facing != nullptr;
  if (facing != nullptr) order.facing = *facing;
}

bool NpcComponent::ResumeMove() {
  NpcMoveRequest& order = moveRequests[0];
  if (order.state != NpcMoveRequest::kSuspended) return false;
  SupersedeAlternate(*this);
  MoveTo(order.goal, order.run, order.walkAllowed, -1.0f, -1.0f, nullptr);
  order.state = NpcMoveRequest::kActive;
  order.moverRequestId = MoverRequestId();
  GetNpcCommandSteps().ResumeLocomotion(*this, order.moverRequestId);
  return true;
}

bool NpcComponent::SetMoveAllowed(bool on) {
  if (on && !moveAllowed) {
    if (commands.pushed) TakeStartVelocity(*this);
    moveAllowed = true;
    ResumeMove();
  } else if (!on && moveAllowed && moveRequests[0].state == NpcMoveRequest::kActive) {
    moveRequests[0].state = NpcMoveRequest::kSuspended;
  }
  moveAllowed = on;
  return on;
}

bool NpcComponent::SetMoverEnabled(bool on) {
  if (locomotion.mover != nullptr) locomotion.mover->SetPaused(!on);
  const bool was = moverRunning;
  if (on && !was) ResumeMove();
  moverRunning = on;
  if (!was && on && commands.pushed) TakeStartVelocity(*this);
  return was;
}

int32_t NpcComponent::MoverRequestId() const {
  return hasMover && locomotion.mover != nullptr ? locomotion.mover->GetRequestId() : 0;
}

float NpcComponent::DefaultTurnRate() const {
  const NpcSpeedModeTuning& t = npcData->speedMode;
  const float chosen = highAlert ? t.alertTurnRate : t.calmTurnRate;
  float degrees = chosen;
  if (!(chosen > 0.0f)) {
    if (commands.hasTuning)
      degrees = commands.moverTuning.turnRate;
    else
      degrees = highAlert && t.runTurnRate > 0.0f ? t.runTurnRate : t.turnRate;
  }
  return degrees * zyn::kRadiansPerDegree;
}

bool NpcComponent::TurnToward(const zyn::Vector3& point, float speedScale, float slack, float turnRate, uint32_t) {
  const float rate = turnRate > 0.0f ? turnRate : DefaultTurnRate();
  if (std::fabs(GetFacingAngleTo(point)) <= slack + kFacingSlackRadians) return true;
  GetNpcCommandSteps().StartTurn(*this, point, speedScale * rate);
  return false;
}

void NpcComponent::TurnTo(const zyn::Vector3& point, float a, float b, float turnRate, float d) {
  const float rate = turnRate > 0.0f ? turnRate : DefaultTurnRate();
  GetNpcCommandSteps().StartRotation(*this, kRotationTowardPoint, point, a, b, rate, d);
}
