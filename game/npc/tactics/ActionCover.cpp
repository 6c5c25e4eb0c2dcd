// What the cover actions share, and the entry, the exit and the defensive stance.
#include "game/npc/tactics/ActionCover.h"

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/UnitNpcPoints.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/goap/GoapSlotBodies.h"
#include "game/npc/tactics/CoverSpots.h"
#include "game/npc/tactics/TacticsSteps.h"

// The distance holds only while FacingOf gives a unit vector. An instance at x 100 facing along +x
// gives x 25. All three axes take part, so a tilted facing also shifts the height.
zyn::Vector3 CoverPositionBehind(const zyn::Instance& instance) {
  const zyn::Vector3 forward = FacingOf(instance);
  return {instance.position.x - forward.x * kCoverBehindDistance, instance.position.y - forward.y * kCoverBehindDistance,
          instance.position.z - forward.z * kCoverBehindDistance, 0.0f};
}

bool OffersCover(const zyn::Instance* other) {
  const NpcComponent* npc = GetInstanceNpcComponent(other);
  return npc != nullptr && !npc->dead && npc->active && npc->offersCover;
}

// Reads the step's parameters on each call and views them in place. The fallback is static because
// a reference to it is returned.
const GOAP::CoverArguments& CoverRequestAction::Effect() const {
  static const GoapActionParams kNone{};  // outside a plan step: no cover
  const GoapActionParams* params = GetParams();
  return GOAP::CoverArgumentsOf(params != nullptr ? *params : kNone);
}

NpcCoverRef CoverRequestAction::SpotRef() const { return {Effect().coverUnit, Effect().coverIndex}; }

// Resolved anew on each call rather than cached, so callers must test for null every time. A
// negative unit id skips the lookup.
zyn::CoverPoint* CoverRequestAction::Spot() const {
  const NpcCoverRef ref = SpotRef();
  return ref.unitId >= 0 ? ResolveNpcCover(ref) : nullptr;
}

// requestFailures_ counts refusals in a row: three refusals, one acceptance and one more refusal
// leave it at 1. A refusal leaves requestPending_ as it was.
bool CoverRequestAction::Request(NpcComponent& npc, int32_t id) {
  if (RequestAnimation(npc, id, ticket_)) {
    requestPending_ = 1;
    requestFailures_ = 0;
    return true;
  }
  ++requestFailures_;
  return false;
}

// The three cover actions call this from their own destructor and the base destructor calls it
// again, so ResetTicket has to bear a second call on the same slot.
void CoverRequestAction::ReleaseTicket() { ResetTicket(ticket_); }

// lastResult_ starts as kGoapRunning, so an entry dropped midway gives the point up just as a
// failed one does.
Action_Cover_Enter::~Action_Cover_Enter() {
  ReleaseTicket();
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return;
  if (lastResult_ == kGoapSucceeded)
    npc->CoverEntered();
  else
    npc->LeaveCover(true);
}

int32_t Action_Cover_Enter::Start() {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return Keep(2);
  npc->AbortCommands(0);
  zyn::CoverPoint* spot = Spot();
  if (spot == nullptr || !npc->EnterCover(SpotRef())) return Keep(2);
  npc->CoverApproached();
  // Request id 0 means the point has no entry to play, so the NPC counts as in cover at once.
  if (CoverEnterRequest(*spot) == 0) {
    // The destructor calls this again after the success kept below, so CoverEntered must bear two
    // calls.
    npc->CoverEntered();
    return Keep(kGoapSucceeded);
  }
  StandStill(*npc);
  return Keep(kGoapRunning);
}

int32_t Action_Cover_Enter::Update(float) {
  NpcComponent* npc = ConductNpc(*this);
  zyn::CoverPoint* spot = Spot();
  // Tested every frame, since the point may stop resolving or the NPC's current spot may change
  // during the entry.
  if (npc == nullptr || spot == nullptr || !IsCurrentSpot(*npc, SpotRef())) return Keep(2);
  if (requestPending_ != 0) return Keep(ConductTicketStatus(ticket_));
  // The entry is requested only once the NPC faces the marker. A refusal keeps the action running,
  // and the next frame asks again.
  if (!FacePoint(*npc, SpotMarkerPosition(SpotRef()), 0.0f)) return Keep(kGoapRunning);
  Request(*npc, CoverEnterRequest(*spot));
  return Keep(kGoapRunning);
}

// A failed or interrupted exit leaves the NPC's cover state alone; only a finished one releases
// it.
Action_Cover_Exit::~Action_Cover_Exit() {
  ReleaseTicket();
  NpcComponent* npc = ConductNpc(*this);
  if (npc != nullptr && lastResult_ == kGoapSucceeded) npc->LeaveCover(false);
}

int32_t Action_Cover_Exit::Start() {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return Keep(2);
  npc->AbortCommands(0);
  const zyn::CoverPoint* spot = npc->GetCurrentCoverPoint();
  // The exit works on the NPC's current point, not on one named by the effect. With no point, or
  // no exit to play, there is nothing to wait for.
  if (spot == nullptr || CoverExitRequest(*spot) == 0) return Keep(kGoapSucceeded);
  const GoapActionParams* params = GetParams();
  const bool keepGoal = params != nullptr && *reinterpret_cast<const uint8_t*>(params) != 0;
  if (!keepGoal) {
    zyn::VariableRef::MakeInstanceVariable(*npc->instance, "npc_angle_to_goal").SetFloat(0.0f);
    zyn::VariableRef::MakeInstanceVariable(*npc->instance, "npc_distance_to_goal").SetFloat(0.0f);
  }
  return Keep(kGoapRunning);
}

int32_t Action_Cover_Exit::Update(float) {
  NpcComponent* npc = ConductNpc(*this);
  const zyn::CoverPoint* spot = npc != nullptr ? npc->GetCurrentCoverPoint() : nullptr;
  // Losing the point during the exit is a failure, while having none in Start is a success.
  if (spot == nullptr) return Keep(2);
  if (requestPending_ != 0) return Keep(ConductTicketStatus(ticket_));
  if (Request(*npc, CoverExitRequest(*spot))) return Keep(kGoapRunning);
  // After a refusal the ticket's status is the result, where the entry would stay running
  // regardless.
  return Keep(ConductTicketStatus(ticket_));
}

int32_t Action_DefensiveStance::Start() {
  NpcComponent* npc = ConductNpc(*this);
  return Keep(DefensiveStanceStart(npc != nullptr && npc->suppressed));
}

int32_t Action_DefensiveStance::Update(float) {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return Keep(2);
  zyn::Instance* suppressor = zyn::GetInstance(npc->suppressorHandle);
  const NpcComponent* suppressorNpc = GetInstanceNpcComponent(suppressor);
  // A suppressor without an NPC component is not tested for death here; its stance ends by the
  // other conditions.
  if (!npc->suppressed || suppressor == nullptr || (suppressorNpc != nullptr && suppressorNpc->dead))
    return Keep(kGoapSucceeded);
  const NpcData& data = *npc->npcData;
  if (npc->DistanceSquaredTo(suppressor->position) < data.stanceEndDistance * data.stanceEndDistance)
    return Keep(kGoapSucceeded);
  if (requestPending_ != 0) {
    const int32_t status = ConductTicketStatus(ticket_);
    if (status == kGoapSucceeded) {
      // A finished stance request does not end the action: control falls through to face the
      // suppressor and ask again.
      requestPending_ = 0;
    } else if (status != kGoapRunning) {
      return Keep(status);
    } else {
      // When the suppressor has moved out of the facing tolerance, the running request no longer
      // counts as pending, so the code below turns the NPC and requests the stance anew.
      if (std::fabs(npc->GetFacingAngleTo(suppressor->position)) > data.stanceFacingTolerance) requestPending_ = 0;
      if (requestPending_ != 0) return Keep(kGoapRunning);
    }
  }
  if (!FacePoint(*npc, suppressor->position, kFacingTolerance)) return Keep(kGoapRunning);
  // Without a stance request, facing the suppressor is all there is to do.
  if (data.stanceRequestId <= 0) return Keep(kGoapSucceeded);
  if (!Request(*npc, data.stanceRequestId) && requestFailures_ > kTacticsMostRefusals) return Keep(ConductTicketStatus(ticket_));
  return Keep(kGoapRunning);
}
