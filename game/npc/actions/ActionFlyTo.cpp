/*
 * Flies an NPC to a fixed point or after an instance, and prices that flight for the planner.
 * Start chooses between the two from the step's move requirement and stores the aim in a
 * registered world point. Update refreshes the aim while following, tests for arrival and may then
 * play one last animation. The radius and flags are read from the requirement on each call, while
 * the aim and the mode bits live in the action, so Start must run before Update.
 */
#include "game/npc/actions/ActionFlyTo.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapSlotBodies.h"

namespace {

using Move = GOAP::MoveRequirement;

/// A followed instance is re-aimed at this interval.
constexpr uint32_t kFollowIntervalMs = 1000;
/// The state-control transition a flight asks for.
constexpr int32_t kFlightTransition = 370;

// An action without step parameters reads a shared blank requirement instead of a null pointer;
// the const reference keeps callers from changing it for one another.
const Move& RequirementOf(const GOAP::Action& action) {
  static GoapActionParams unplanned;
  const GoapActionParams* params = action.GetParams();
  return GOAP::MoveRequirementOf(params != nullptr ? *params : unplanned);
}

}  // namespace

bool Action_FlyTo::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&, float& cost) {
  NpcComponent* npc = agent.Owner() != nullptr ? agent.Owner()->npc : nullptr;
  if (npc == nullptr || npc->instance == nullptr || npc->npcData == nullptr || !npc->CanFly2D()) return false;
  const Move& r = GOAP::MoveRequirementOf(wanted);
  // Action_Land clears this bit in the move it asks for, which is what lets a flight serve it.
  if (r.Has(Move::kWalkAllowed)) return false;
  zyn::Vector3 start = npc->instance->position;
  const bool freeFlyer = npc->locomotion.canFly;
  // A free flyer still on the ground is path-tested and priced from its take-off point, which must
  // lie within 200 of it.
  if (freeFlyer && !npc->locomotion.flying) {
    if (!npc->FindTakeOffPoint(&start, false) ||
        zyn::DistanceSquared3(start, npc->instance->position) > kTakeOffReachSquared)
      return false;
  }
  const zyn::Instance* target = zyn::GetInstance(r.targetInstance);
  const zyn::Vector3 d = target != nullptr ? target->position : r.position;
  if (freeFlyer && !npc->CanFlyBetween(start, d)) return false;
  const float w = npc->npcData->flyToCostWeight;
  const float beyond = zyn::Distance(start, d) - r.maxDistance;
  // Only the distance outside the arrival radius costs: 1500 away with a radius of 500 and a
  // weight of 2 adds 1000 * 0.01 * 2 = 20.
  if (w > 0.0f && beyond > 0.0f) cost += beyond * 0.01f * w;
  return true;
}

Action_FlyTo::Action_FlyTo(GoapPlan& plan, uint8_t step, int32_t actionIndex) : FlightAction(plan, step, actionIndex) {
  // The point is registered by address, so the destructor must unregister that same address before
  // the member dies.
  zyn::RegisterWorldPoint(&destination_);
}

Action_FlyTo::~Action_FlyTo() {
  ticket_ = NpcRequestSlot{};
  zyn::UnregisterWorldPoint(&destination_);
}

// Only a followed instance is raised by the offset; a fixed destination is used as the requirement
// gives it.
zyn::Vector3 Action_FlyTo::RaisedPoint(const zyn::Instance& target) const {
  zyn::Vector3 point = target.position;
  point.z += RequirementOf(*this).heightOffset;
  return point;
}

void Action_FlyTo::FlyToDestination(NpcComponent& npc) {
  const zyn::Vector3 point = {destination_.x, destination_.y, destination_.z, 0.0f};
  npc.Goto(point, false, false, -1.0f, -1.0f, nullptr);
}

int32_t Action_FlyTo::Start() {
  NpcComponent* npc = Npc();
  if (npc == nullptr || !npc->CanFly2D()) return 2;
  if (GoapActionParams* params = GetParams()) {
    Move& r = GOAP::MoveRequirementOf(*params);
    // The bit is cleared in the step's own parameters, so later reads of the requirement see it
    // gone as well.
    r.flags &= static_cast<uint8_t>(~Move::kWalkAllowed);
  }
  const Move& r = RequirementOf(*this);
  const zyn::Instance* target = zyn::GetInstance(r.targetInstance);
  flyFlags_ &= static_cast<uint8_t>(~kArrivalRunning);
  if (target != nullptr) {
    flyFlags_ &= static_cast<uint8_t>(~kFixedDestination);
    target_ = target->handle;
    const zyn::Vector3 point = RaisedPoint(*target);
    destination_.Set(point.x, point.y, point.z);
    nextUpdate_ = NpcNow() + kFollowIntervalMs;
  } else {
    // This branch also takes a requirement whose named instance cannot be found: the flight then
    // goes to the stored position and never re-aims.
    flyFlags_ |= kFixedDestination;
    destination_.Set(r.position.x, r.position.y, r.position.z);
  }
  FlyToDestination(*npc);
  npc->RequestTransition(kFlightTransition);
  npc->ResumeFlight();
  return kGoapRunning;
}

int32_t Action_FlyTo::Update(float) {
  NpcComponent* npc = Npc();
  if (npc == nullptr || !npc->CanFly2D()) return 2;
  // Once the arrival animation runs, position no longer matters, and its end counts as success
  // however it ended.
  if ((flyFlags_ & kArrivalRunning) != 0) return TicketStatus() != NpcRequestSlot::kRunning ? kGoapSucceeded : kGoapRunning;
  const uint32_t now = NpcNow();
  // The signed difference keeps the test right when the millisecond clock wraps: now 16 against a
  // due time of 4294967280 gives 32, so it is due.
  if ((flyFlags_ & kFixedDestination) == 0 && static_cast<int32_t>(now - nextUpdate_) >= 0) {
    const zyn::Instance* target = zyn::GetInstance(target_);
    if (target == nullptr) return 2;
    const zyn::Vector3 point = RaisedPoint(*target);
    destination_.Set(point.x, point.y, point.z);
    FlyToDestination(*npc);
    nextUpdate_ = now + kFollowIntervalMs;
  }
  const Move& r = RequirementOf(*this);
  const zyn::Vector3 point = {destination_.x, destination_.y, destination_.z, 0.0f};
  // A free flyer in flight also arrives when its move has finished, even outside the radius;
  // others must come within it.
  const bool arrived = (npc->locomotion.flying && npc->IsMoveFinished()) ||
                       zyn::DistanceSquared3(npc->instance->position, point) <= r.maxDistance * r.maxDistance;
  if (!arrived) return kGoapRunning;
  if (!r.Has(Move::kFlightArrivalAction)) return kGoapSucceeded;
  if (!Play(*npc, npc->npcData->landingCommand)) return 2;
  // Set only after Play has stored a ticket, since the next Update judges the action by that
  // ticket alone.
  flyFlags_ |= kArrivalRunning;
  return kGoapRunning;
}

float Action_FlyTo::GetCost(float baseCost) {
  const NpcComponent* npc = Npc();
  if (npc == nullptr) return TravelActionCost(baseCost, 0.0f, {}, nullptr, 0.0f);
  const Move& r = RequirementOf(*this);
  zyn::Vector3 d = {destination_.x, destination_.y, destination_.z, 0.0f};
  const zyn::Instance* target = zyn::GetInstance(r.targetInstance);
  const bool fixed = (flyFlags_ & kFixedDestination) != 0;
  if (!fixed && target != nullptr) d = target->position;
  // The destination is passed only when known, either fixed by Start or taken from a live target;
  // otherwise null stands for it.
  return TravelActionCost(baseCost, npc->npcData->flyToCostWeight, npc->instance->position,
                          fixed || target != nullptr ? &d : nullptr, r.maxDistance);
}
