/*
 * Has an NPC walk to a loose object, turn to it and take it up in an animation. Precondition picks
 * the point to stand at and describes the walk; OnEvent or Start reserves that point, and
 * UpdateMotion watches that it stays where it was during the walk. Update then runs in two phases:
 * turning and starting the animation, then attaching the object when the animation calls for it.
 * The bits of pickupState_ record how far this got, and the destructor uses them to decide what to
 * undo.
 */
#include "game/npc/conduct/ActionObjectPickup.h"

#include <cmath>
#include <cstring>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/conduct/CarryCues.h"
#include "game/npc/conduct/CarryInteraction.h"
#include "game/npc/conduct/ConductSteps.h"
#include "game/npc/conduct/NpcCarrying.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapSlotBodies.h"

namespace {

using Move = GOAP::MoveRequirement;


float RetrySeconds(const NpcData& data) {
  float seconds = 0.0f;
  // Copied bytewise because the value is reached by an offset into NpcData rather than as a
  // member. The offset must therefore keep matching the layout of NpcData.
  std::memcpy(&seconds, reinterpret_cast<const uint8_t*>(&data) + Action_Object_Pickup::kRetrySecondsOffset,
              sizeof seconds);
  return seconds;
}

}  // namespace

int32_t PickupPointKey(const zyn::CarryInteraction& carry, int32_t index) {
  // Any index outside the list gives -1: with three points, 0 to 2 give a marker, and 3 or a
  // negative index gives -1.
  if (index < 0 || static_cast<uint32_t>(index) >= carry.PointCount()) return -1;
  return carry.pickupPoints.Get()[index].marker;
}

bool LooseObject(zyn::Instance& object) {
  return object.parent == nullptr && GetNpcCarrying().HasRigidBody(object);
}

bool Action_Object_Pickup::Precondition(GoapAgent& agent, const GoapActionParams&, GoapActionParams& stepParams,
                                        float&) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return false;
  GOAP::ObjectUseArguments& w = GOAP::ObjectUseArgumentsOf(stepParams);
  // The object is read from the step's own parameters, so its handle has to be filled in before
  // this runs; the point and the look position are written beside it.
  zyn::Instance* object = zyn::GetInstance(w.object);
  const zyn::CarryInteraction* carry = CarryInteractionOf(*npc, object);
  // Without a pickup animation the pickup could never start: such an object is refused.
  if (carry == nullptr || !carry->HasPickupAnimation()) return false;
  if (GetNpcCarrying().CarriedObject(*npc) != nullptr || !LooseObject(*object)) return false;
  int32_t keys[kMostPickupPoints];
  // Points beyond kMostPickupPoints are not considered. The keys keep the order of pickupPoints,
  // because the slot found among them is stored as pointIndex and later used as an index into
  // pickupPoints.
  const uint32_t count = carry->PointCount() < kMostPickupPoints ? carry->PointCount() : kMostPickupPoints;
  for (uint32_t i = 0; i < count; ++i) keys[i] = carry->pickupPoints.Get()[i].marker;
  NpcComponent::InteractionSlotPlace place;
  const int32_t slot =
      count > 0 ? npc->NearestInteractionSlot(object, kCarryInteraction, carry->pickupSearchRadius, count, keys, &place)
                : -1;
  if (slot >= 0) {
    w.approachPoint = place.position;
    w.lookAt = place.ahead;
    w.pointIndex = slot;
  } else {
    // An object that has points but offers none to this NPC is refused; the attack point stands in
    // only for objects that define no points at all.
    if (count > 0) return false;
    w.approachPoint = w.lookAt = GetNpcAttackWorld().AttackPoint(*object, -1);
    w.pointIndex = GOAP::ObjectUseArguments::kNoPoint;
  }
  zyn::Vector3 onMesh;
  // Compared as squares: with a pickupReach of 100 the limit is 10000, so a point 120 off the mesh
  // (14400) is refused.
  if (npc->ProjectionDistanceSq(w.approachPoint, &onMesh, 0.0f) > carry->pickupReach * carry->pickupReach) return false;
  if (GoapPlanStep* step = agent.Candidates().scratchStep) {
    Move& move = GOAP::MoveRequirementOf(step->childParams[0]);
    move.Reset();
    move.targetInstance = object->handle;
    // With a point the walk goes to that fixed place; without one only the target instance is
    // given. UpdateMotion makes the same distinction when it checks for movement.
    if (w.pointIndex >= 0) {
      move.position = w.approachPoint;
      move.flags |= Move::kFixedPosition;
    }
    move.minDistance = carry->pickupApproachMin;
    move.maxDistance = carry->PickupApproachMax();
    // The limit grows with the straight distance at planning time, so a far object is not given up
    // merely for being far.
    move.giveUpDistance = kConductGiveUpFactor * zyn::Distance(npc->instance->position, w.approachPoint);
    move.flags &= static_cast<uint8_t>(~Move::kCheckDirectPath);
    move.flags2 &= static_cast<uint8_t>(~(Move::kSightAtEnd | Move::kRun));
    if ((carry->pickupFlags & zyn::CarryInteraction::kRunToObject) != 0) move.flags2 |= Move::kRun;
  }
  return true;
}

GOAP::ObjectUseArguments* Action_Object_Pickup::Arguments() const {
  GoapActionParams* params = GetParams();
  return params != nullptr ? &GOAP::ObjectUseArgumentsOf(*params) : nullptr;
}

zyn::Instance* Action_Object_Pickup::Object() const {
  const GOAP::ObjectUseArguments* w = Arguments();
  return w != nullptr ? zyn::GetInstance(w->object) : nullptr;
}

bool Action_Object_Pickup::PointPosition(zyn::Instance& object, const zyn::CarryInteraction& carry, int32_t index,
                                         zyn::Vector3* out) const {
  if (index < 0) {
    *out = object.position;
    return true;
  }
  const int32_t key = PickupPointKey(carry, index);
  zyn::Matrix matrix;
  // On failure `out` is left unwritten, so callers must test the result before using the position.
  if (key < 0 || !zyn::FindInstanceSegmentMatrix(&object, zyn::kSegmentKey, static_cast<int16_t>(key), matrix))
    return false;
  const zyn::Vector3 at = matrix.GetTranslation();
  *out = {at.x, at.y, at.z, 0.0f};
  return true;
}

bool Action_Object_Pickup::InReach(NpcComponent& npc, zyn::Instance& object, const zyn::CarryInteraction& carry) const {
  const GOAP::ObjectUseArguments* w = Arguments();
  zyn::Vector3 point = object.position;
  // The marker's present position is preferred, since the object may have moved since planning. If
  // the marker cannot be found, the planned approach point is used; without a point it is the
  // object's own position.
  if (w != nullptr && w->pointIndex >= 0 && !PointPosition(object, carry, w->pointIndex, &point)) point = w->approachPoint;
  const float reach = kReachSlack * carry.pickupReach;
  return zyn::DistanceSquared3(npc.instance->position, point) <= reach * reach;
}

int32_t Action_Object_Pickup::Reserve(NpcComponent& npc, zyn::Instance& object) {
  const zyn::CarryInteraction* carry = CarryInteractionOf(npc, &object);
  const GOAP::ObjectUseArguments* w = Arguments();
  if (carry == nullptr || w == nullptr) return kConductFailed;
  bool reserved = (pickupState_ & kPointReserved) != 0;
  const int32_t status = PickupObjectEvent(npc, &object, PickupPointKey(*carry, w->pointIndex), reserved);
  // Recorded whatever the status is, so a reservation made by a call that then fails is still
  // given back by the destructor. The bit is never cleared here.
  if (reserved) pickupState_ |= kPointReserved;
  return status;
}

Action_Object_Pickup::~Action_Object_Pickup() {
  ReleaseConductTicket(ticket_);
  NpcComponent* npc = ConductNpc(*this);
  // After a finished pickup the object stays with the NPC and nothing below may run. In every
  // other case the object is dropped and the carried entry, which is set before the object is
  // attached, is cleared.
  if (npc == nullptr || (pickupState_ & kPickupDone) != 0) return;
  npc->DropCarriedObject();
  GetNpcCarrying().SetCarriedObject(*npc, nullptr);
  zyn::Instance* object = Object();
  const zyn::CarryInteraction* carry = CarryInteractionOf(*npc, object);
  if ((pickupState_ & kPointReserved) != 0 && carry != nullptr) {
    npc->SetInteractionCooldown(object, kPointCooldownSeconds);
    const GOAP::ObjectUseArguments* w = Arguments();
    npc->ReserveInteraction(false, object, kCarryInteraction, PickupPointKey(*carry, w != nullptr ? w->pointIndex : -1));
  }
}

int32_t Action_Object_Pickup::OnEvent(int32_t) {
  NpcComponent* npc = ConductNpc(*this);
  zyn::Instance* object = Object();
  if (npc == nullptr || object == nullptr) return kConductFailed;
  return Reserve(*npc, *object);
}

int32_t Action_Object_Pickup::Start() {
  NpcComponent* npc = ConductNpc(*this);
  zyn::Instance* object = Object();
  if (npc == nullptr) return kConductFailed;
  npc->AbortCommands(0);
  const zyn::CarryInteraction* carry = CarryInteractionOf(*npc, object);
  if (carry == nullptr) return kConductFailed;
  // Skipped when OnEvent has already reserved the point, so the reservation is not made twice.
  if ((pickupState_ & kPointReserved) == 0 && Reserve(*npc, *object) != kConductRunning) return kConductFailed;
  int32_t result = kConductRunning;
  if (InReach(*npc, *object, *carry)) {
    if (npc->commands.squadFollow) npc->FollowSquad(false);
    PauseFlyer(*npc);
    SetConductAttackTarget(*npc, object);
  } else {
    result = kConductFailed;
    // Out of reach, the action fails and is avoided for a while, so the planner does not pick it
    // again at once.
    AvoidFor(RetrySeconds(*npc->npcData));
  }
  npc->SetLookAtTarget(object, 0, 0);
  return result;
}

int32_t Action_Object_Pickup::UpdateMotion(float, int32_t) {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return kConductFailed;
  // While the body is held nothing is judged; the object and its point are checked again once it
  // is free.
  if (BodyHeld(*npc)) return kConductRunning;
  zyn::Instance* object = Object();
  if (object == nullptr || !LooseObject(*object)) return kConductFailed;
  const GOAP::ObjectUseArguments* w = Arguments();
  if (w == nullptr || w->pointIndex < 0) return kConductRunning;
  const zyn::CarryInteraction* carry = CarryInteractionOf(*npc, object);
  zyn::Vector3 point;
  if (carry == nullptr || !PointPosition(*object, *carry, w->pointIndex, &point)) return kConductFailed;
  // The walk aims at the place fixed by Precondition, so a marker that has moved too far from it
  // would leave the NPC at the wrong spot; failing ends that walk.
  return zyn::DistanceSquared3(point, w->approachPoint) > kPointMovedSq ? kConductFailed : kConductRunning;
}

int32_t Action_Object_Pickup::Update(float dt) {
  NpcComponent* npc = ConductNpc(*this);
  zyn::Instance* object = Object();
  const GOAP::ObjectUseArguments* w = Arguments();
  if (npc == nullptr || w == nullptr) return kConductFailed;
  const zyn::CarryInteraction* carry = CarryInteractionOf(*npc, object);
  if (carry == nullptr) return kConductFailed;
  NpcCarrying& carrying = GetNpcCarrying();
  // Looseness matters only until the NPC holds the object; from then on the carried object is
  // compared instead.
  if ((pickupState_ & kHolding) == 0 && !LooseObject(*object)) return kConductFailed;
  if (phase_ == 0) {
    const zyn::Vector3 look = w->pointIndex >= 0 ? w->lookAt : object->position;
    if (!TurnToFace(*npc, look, dt, carry->pickupFacingTolerance * kConductRadiansPerDegree)) return kConductRunning;
    if ((pickupState_ & kInteractionUsed) == 0) {
      // An NPC that is already the user does not reserve again, and kInteractionUsed spares later
      // frames this step when the animation has to be retried.
      if (!npc->IsInteractionUser(object, kCarryInteraction) &&
          !npc->ReserveInteraction(true, object, kCarryInteraction, PickupPointKey(*carry, w->pointIndex)))
        return kConductFailed;
      pickupState_ |= kInteractionUsed;
    }
    // Set before the animation starts and long before the object is attached, so a carried entry
    // alone does not mean the object is in hand; kHolding does.
    carrying.SetCarriedObject(*npc, object);
    const int32_t request = ChooseCarryAnimation(carry->pickupAnimationCount, carry->pickupAnimations.Get());
    ReleaseConductTicket(ticket_);
    ticket_ = PlayActionRequest(*npc, request);
    if (npc->CommandStatus(ticket_) == NpcRequestSlot::kRunning) phase_ = 1;  // else tried again next frame
    return kConductRunning;
  }
  if ((pickupState_ & kHolding) != 0) {
    if (carrying.CarriedObject(*npc) != object) return kConductFailed;
  } else if (PickupAttachDue(*npc)) {
    // Reach is tested again at the moment of attaching, because the object or the NPC may have
    // moved since Start. The attach also comes before the ticket is read, so one that falls due on
    // the animation's last frame still happens.
    if (!InReach(*npc, *object, *carry)) return kConductFailed;
    carrying.PickUpObject(*npc, *object);
    if (carrying.CarriedObject(*npc) != object) return kConductFailed;
    pickupState_ |= kHolding;
  }
  const int32_t status = npc->CommandStatus(ticket_);
  if (status == NpcRequestSlot::kRunning) return kConductRunning;
  ReleaseConductTicket(ticket_);
  if (status != NpcRequestSlot::kCompleted) return status;
  // Must be set before the action goes away, or the destructor would drop the object just picked
  // up.
  pickupState_ |= kPickupDone;
  return carrying.CarriedObject(*npc) != nullptr ? kConductDone : kConductFailed;
}
