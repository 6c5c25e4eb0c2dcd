/*
 * Turns the NPC if asked, plays one requested action and returns how it ended. Start stops the
 * NPC, and Update then turns until within tolerance before it sends the request. requestPending_
 * separates the frames before the request from those that poll its ticket.
 */
#include "game/npc/conduct/ActionPlayInputAction.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/conduct/ConductSteps.h"

namespace {


}  // namespace

Action_PlayInputAction::~Action_PlayInputAction() { ReleaseConductTicket(ticket_); }

const GOAP::InputActionArguments* Action_PlayInputAction::Arguments() const {
  GoapActionParams* params = GetParams();
  return params != nullptr ? &GOAP::InputActionArgumentsOf(*params) : nullptr;
}

// Looked up on each call, so a moving instance is followed, and the fixed point takes over if it
// disappears.
zyn::Vector3 Action_PlayInputAction::FacePoint(const GOAP::InputActionArguments& arguments) {
  const zyn::Instance* face = zyn::GetInstance(arguments.faceInstance);
  return face != nullptr ? face->position : arguments.facePosition;
}

int32_t Action_PlayInputAction::Start() {
  const GOAP::InputActionArguments* arguments = Arguments();
  // An action id of 0 or below means no animation; with no turn wanted either, the NPC is not even
  // stopped.
  if (arguments == nullptr || (arguments->faceFirst == 0 && arguments->actionId <= 0)) return kConductDone;
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return kConductFailed;
  npc->AbortCommands(0);
  StandStill(*npc);
  npc->ApplyMovementProfile(true);
  return kConductRunning;
}

int32_t Action_PlayInputAction::Update(float dt) {
  NpcComponent* npc = ConductNpc(*this);
  const GOAP::InputActionArguments* arguments = Arguments();
  if (npc == nullptr || arguments == nullptr) return kConductFailed;
  if (requestPending_ != 0) {
    const int32_t status = ConductTicketStatus(ticket_);
    if (status == NpcRequestSlot::kRunning) {
      // The turn's result is not used: facing does not hold up or end the request.
      if (arguments->keepFacing != 0) npc->TurnToward(FacePoint(*arguments), dt, 0.0f, 0.0f, kConductSlowTurnFlags);
      return kConductRunning;
    }
    ticket_ = NpcRequestSlot{};
    requestPending_ = 0;
    return status;
  }
  if (arguments->faceFirst != 0 && !TurnToFace(*npc, FacePoint(*arguments), dt, arguments->faceTolerance))
    return kConductRunning;
  // A step that only turns is done here.
  if (arguments->actionId <= 0) return kConductDone;
  ticket_ = PlayActionRequest(*npc, arguments->actionId);
  const int32_t status = ConductTicketStatus(ticket_);
  // A request that is not running straight away is counted as a failure and its status is
  // returned, with no retry.
  if (status == NpcRequestSlot::kRunning) {
    requestPending_ = 1;
    return kConductRunning;
  }
  ticket_ = NpcRequestSlot{};
  ++requestFailures_;
  return status;
}
