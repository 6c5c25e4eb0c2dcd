/*
 * Takes an NPC off the ground, brings it back down, or holds it in the air, as steps of a plan.
 * The preconditions of take-off and landing write the place they need into the scratch step's move
 * requirement. Start then issues an animation command and keeps its ticket in the shared base;
 * Update either waits for that ticket or moves the body down frame by frame. A return of 2 means
 * failure throughout. Start must come before Update, because it fills the ticket and the landing
 * point that Update reads.
 */
#include "game/npc/actions/ActionFlight.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/navigation/AIMiddleware.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/locomotion/NpcCorrectionLog.h"

namespace {

using Move = GOAP::MoveRequirement;

/// The walk to a take-off point ends within 200 of it, and both moves give up 500 beyond the
/// distance at planning.
constexpr float kTakeOffBand = 200.0f;
// The flight before a landing may end up to 500 from the spot. Start's own reach is the same
// length, 500 * 500 = 250000, but measured to the ground point it finds for itself.
constexpr float kLandingBand = 500.0f;
constexpr float kGiveUpSlack = 500.0f;
/// Landing: the ground may lie this far (squared); the descent's speed, per unit of frame
/// time; within 50 it has landed; pitch and roll level out at 90 degrees a second.
constexpr float kLandingReachSquared = 250000.0f;
constexpr float kDescentSpeed = 200.0f;
constexpr float kLandedSquared = 2500.0f;
constexpr float kLevelRate = 1.5707964f;
/// The motion source of the descent's position writes, and the turn's rotation kind.
constexpr uint32_t kDescentSource = 4;
constexpr uint32_t kTurnKind = 5;

// Gives the NPC only when its instance and data both exist, so callers test one pointer and then
// use both unchecked. The static preconditions need it because no action object exists yet whose
// Npc() they could call.
NpcComponent* AgentNpc(GoapAgent& agent) {
  NpcComponent* npc = agent.Owner() != nullptr ? agent.Owner()->npc : nullptr;
  return npc != nullptr && npc->instance != nullptr && npc->npcData != nullptr ? npc : nullptr;
}

/// The move the step needs before its action: its first requirement record, reset.
Move* StepMove(GoapAgent& agent) {
  // Without a scratch step there is nowhere to write the move; the preconditions then still
  // succeed, just without a requirement.
  GoapPlanStep* step = agent.Candidates().scratchStep;
  if (step == nullptr) return nullptr;
  Move& move = GOAP::MoveRequirementOf(step->childParams[0]);
  // The reset matters because callers fill only some fields, and landing keeps the flag bits it
  // does not name.
  move.Reset();
  return &move;
}

// Moves an angle toward zero without crossing it: 0.1 with step 0.03 gives 0.07, and -0.02 with
// the same step gives 0, not 0.01.
float LevelOut(float angle, float step) { return angle > 0.0f ? std::max(angle - step, 0.0f) : std::min(angle + step, 0.0f); }

}  // namespace

NpcComponent* FlightAction::Npc() const {
  NpcComponent* npc = Owner() != nullptr ? Owner()->npc : nullptr;
  return npc != nullptr && npc->instance != nullptr && npc->npcData != nullptr ? npc : nullptr;
}

// A command that completes at once counts as started. The new ticket replaces the old one, so an
// earlier command is no longer followed.
bool FlightAction::Play(NpcComponent& npc, int32_t command) {
  NpcCommandData request;
  request.value = command;
  ticket_ = npc.IssueCommand(NpcComponent::kRequestIdCommand, request);
  const int32_t status = TicketStatus();
  return status == NpcRequestSlot::kRunning || status == NpcRequestSlot::kCompleted;
}

int32_t FlightAction::TicketStatus() const { return ticket_.link != nullptr ? ticket_.link->status : ticket_.status; }

bool Action_TakeOff::Precondition(GoapAgent& agent, const GoapActionParams&, GoapActionParams&, float&) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || !npc->CanFly2D()) return false;
  zyn::Vector3 point = npc->instance->position;
  // An NPC without canFly needs no special place: the point stays its own position, so the
  // distance is 0 and the give-up distance 500.
  if (npc->locomotion.canFly && !npc->FindTakeOffPoint(&point, true)) return false;
  if (Move* move = StepMove(agent)) {
    move->position = point;
    move->minDistance = 0.0f;
    move->maxDistance = kTakeOffBand;
    move->giveUpDistance = zyn::Distance(npc->instance->position, point) + kGiveUpSlack;
  }
  return true;
}

int32_t Action_TakeOff::Start() {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return 2;
  if (npc->flight2D || npc->locomotion.flying) return kGoapSucceeded;
  if (npc->locomotion.canFly) {
    zyn::Vector3 point = {};
    // The point is searched again from where the walk ended. SetFlying comes last in the chain, so
    // a missing or distant point leaves the NPC on the ground.
    if (!npc->FindTakeOffPoint(&point, false) ||
        zyn::DistanceSquared3(point, npc->instance->position) > kTakeOffReachSquared || !npc->SetFlying(true))
      return 2;
  }
  return Play(*npc, npc->npcData->takeOffCommand) ? kGoapRunning : 2;
}

int32_t Action_TakeOff::Update(float) {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return 2;
  // Any status other than running ends the wait, so an interrupted take-off animation also leads
  // on to level flight.
  if (TicketStatus() == NpcRequestSlot::kRunning) return kGoapRunning;
  if (!Play(*npc, npc->npcData->levelFlightCommand)) return 2;
  npc->flightAnimState = NpcComponent::kFlightAnimLevel;
  return kGoapSucceeded;
}

bool Action_Land::Precondition(GoapAgent& agent, const GoapActionParams&, GoapActionParams&, float&) {
  NpcComponent* npc = AgentNpc(agent);
  zyn::Vector3 spot = {};
  if (npc == nullptr || (!npc->flight2D && !npc->locomotion.flying) || !npc->FindLandingSpot(&spot, true)) return false;
  if (Move* move = StepMove(agent)) {
    move->position = spot;
    move->minDistance = 0.0f;
    move->maxDistance = kLandingBand;
    move->giveUpDistance = zyn::Distance(npc->instance->position, spot) + kGiveUpSlack;
    // The walk bit must go, since the fly-to precondition refuses requirements that carry it. The
    // arrival bit must go too, since fly-to would then play the landing command that Start below
    // plays itself.
    move->flags = static_cast<uint8_t>((move->flags & ~(Move::kWalkAllowed | Move::kFlightArrivalAction)) | Move::kFlightOnly);
  }
  return true;
}

int32_t Action_Land::Start() {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return 2;
  bfx::AreaHandle area;
  zyn::GetAIMiddleware().GetNavAreaAtPosition(&area, npc->instance->position, npc->QueryLayer(), zyn::kNavAreaAnyHeight);
  if (!area.IsValid()) return 2;
  landingPoint_ = zyn::GetNavigationQueries().ClosestPoint(area, npc->instance->position);
  if (zyn::DistanceSquared3(landingPoint_, npc->instance->position) > kLandingReachSquared) return 2;
  // Flight is switched off only once the ground point has passed both tests, so those failures
  // leave the NPC flying.
  npc->SetFlying(false);
  if (!Play(*npc, npc->npcData->landingCommand)) return 2;
  landing_ = 1;
  return kGoapRunning;
}

int32_t Action_Land::Update(float dt) {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return 2;
  zyn::Instance& body = *npc->instance;
  const zyn::Vector3 toGround = zyn::vec::Sub(landingPoint_, body.position);
  // Landing ends by distance, not by the animation's ticket. Returning here also keeps the length
  // divided by below at 50 or more, never zero.
  if (toGround.LengthSquared() < kLandedSquared) {
    npc->flightAnimState = NpcComponent::kFlightAnimNone;
    return kGoapSucceeded;
  }
  if (GetNpcNetwork().Role() != NpcNetRole::kClient) {
    // A frame time of 0.05 moves the body 10 along the line to the ground. It could pass the point
    // only when 200 * dt exceeds the remaining distance, so above 0.25.
    const zyn::Vector3 next = zyn::vec::Add(body.position, zyn::vec::Scale(toGround, kDescentSpeed * dt / toGround.Length()));
    npc->locomotion.corrections.WritePosition(*npc, kDescentSource, next, "Landing");
  }
  zyn::Instance* facing = npc->GetAttackTarget() != nullptr ? npc->GetAttackTarget() : npc->GetTarget();
  if (facing != nullptr) npc->TurnToward(facing->position, dt, 0.0f, -1.0f, kTurnKind);
  body.rotation.x = LevelOut(body.rotation.x, kLevelRate * dt);
  body.rotation.y = LevelOut(body.rotation.y, kLevelRate * dt);
  return kGoapRunning;
}

bool Action_Hover::Precondition(GoapAgent& agent, const GoapActionParams&, GoapActionParams&, float&) {
  NpcComponent* npc = AgentNpc(agent);
  return npc != nullptr && npc->CanFly2D();
}

int32_t Action_Hover::Start() {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return 2;
  npc->AbortCommands(0);
  if (!npc->CanFly2D()) return 2;
  zyn::Instance* target = npc->GetTarget();
  target_ = target != nullptr ? target->handle : zyn::InstanceHandle{0, 0};
  if (npc->commands.squadFollow) npc->FollowSquad(false);
  npc->ResumeFlight();
  // A move order to the NPC's own position is what holds it in place; no later call renews it, as
  // Update only reports running.
  npc->Goto(npc->instance->position, false, false, -1.0f, -1.0f, nullptr);
  return kGoapRunning;
}
