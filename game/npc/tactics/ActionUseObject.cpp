// The object use's life: its construction, the announcement and watch of the walk to the
// object, its start, its frame loop over the phases, and everything its end gives back.
#include "game/npc/tactics/ActionUseObject.h"

#include <algorithm>

#include "engine/core/variables/VariableRecords.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractUseEntry.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/NpcStatusEvent.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/targeting/NpcTargetingData.h"
#include "game/npc/tactics/TacticsSteps.h"

namespace {

using UseRecord = zyn::InteractUseEntry;

/// Phase changes a frame runs through at most.
constexpr uint32_t kMostPhasePasses = 8;
/// Too far at the start beyond this share of the use radius.
constexpr float kUseStartReachFactor = 1.2f;
/// NPC status kinds of a use ended early and completed.
constexpr int32_t kUseEndedEarlyStatus = 15;
constexpr int32_t kUseDoneStatus = 16;
/// A glide onto the use's point takes at least a second and at most half a minute.
constexpr float kShortestGlideSeconds = 1.0f;
constexpr float kLongestGlideSeconds = 30.0f;

// Uses of this sort skip the distance test in Start, so the NPC may begin them from wherever it
// stands.
bool UsedInPlace(const UseRecord& e) { return (e.placeFlags & UseRecord::kUseInPlace) != 0; }

// A null list counts as empty whatever its count says. The destructor calls this with `invert` set
// for the first-use records, to take them back, and without it for the last-use records.
void ApplyAll(const zyn::StoredVariableAssignment* records, uint32_t count, const zyn::Instance* on, bool invert) {
  if (records == nullptr) return;
  for (uint32_t i = 0; i < count; ++i) zyn::ApplyStoredVariableAssignment(records[i], on, invert);
}

}  // namespace

Action_UseObject::Action_UseObject(GoapPlan& plan, uint8_t step, int32_t actionIndex) : GOAP::Action(plan, step, actionIndex) {}

// The reference leads into the plan step's own parameters, so what Register and the turret write
// through it stays with the step. The fallback block is shared by all actions and wiped on each
// call, so a write to it is not seen by the next caller.
GOAP::ObjectUseArguments& Action_UseObject::Effect() const {
  static GoapActionParams none;  // an action outside a plan step uses nothing
  GoapActionParams* params = GetParams();
  if (params == nullptr) {
    none = GoapActionParams{};
    return GOAP::ObjectUseArgumentsOf(none);
  }
  return GOAP::ObjectUseArgumentsOf(*params);
}

// Resolved from the handle on each call, so the result can turn null between two frames once the
// object is gone; callers must test it each time.
zyn::Instance* Action_UseObject::Object() const { return zyn::GetInstance(Effect().object); }

uint32_t Action_UseObject::EntryKind() const { return UseRecord::kUsePlace; }

const UseRecord* Action_UseObject::FindUseEntry(NpcComponent& npc, zyn::Instance* object) const {
  if (object == nullptr) return nullptr;
  const zyn::InteractUseEntry* entry = zyn::UseEntryOf(npc.FindInteraction(object, static_cast<int32_t>(EntryKind())));
  // A plain use may also run on a turret entry when the object offers no place entry. The turret's
  // EntryKind fails this test, so a turret action gets no such substitute.
  if (entry == nullptr && EntryKind() == UseRecord::kUsePlace)
    entry = zyn::UseEntryOf(npc.FindInteraction(object, static_cast<int32_t>(UseRecord::kTurret)));
  return entry;
}

bool Action_UseObject::Register(NpcComponent& npc, zyn::Instance& object, bool primary) {
  GOAP::ObjectUseArguments& e = Effect();
  // The object already heads the NPC's list, for instance because an earlier action left its entry
  // there. That entry is taken over with its interaction point instead of adding a second one.
  if (!primary && npc.FirstUsedObject() == &object) {
    const NpcUsedObject& first = npc.usedObjects.entries[0];
    reserved_ = (first.flags & NpcUsedObject::kReserved) != 0 ? 1 : 0;
    if (reserved_ != 0) e.pointIndex = first.slot;
    return true;
  }
  // A primary entry at the head of the list passes its priority on to the new registration, even
  // if the wanted effect asks for none.
  const bool priority = npc.usedObjects.count > 0 && (npc.usedObjects.entries[0].flags & NpcUsedObject::kPrimary) != 0;
  if (!npc.AddUsedObject(&object, e.user, priority || e.priority != 0, true, e.pointIndex, -1, false, primary))
    return false;
  reserved_ = 1;
  // The busy state at registration is the baseline for UpdateMotion, which gives up when the
  // interaction turns busy later during the walk.
  wasBusy_ = npc.usedObjects.interactionBusy ? 1 : 0;
  return true;
}

// An accepted request sets the count back to 0, so `failures` holds refusals in a row, not the
// total over the action's life.
bool Action_UseObject::Play(NpcComponent& npc, int32_t id, uint8_t& failures) {
  if (RequestAnimation(npc, id, ticket_)) {
    failures = 0;
    requestPending_ = 1;
    return true;
  }
  ++failures;
  return false;
}

bool Action_UseObject::OtherUsePending(const NpcComponent& npc) const {
  return UseObjectMayRetarget(leaveForOther_ != 0, {npc.targetList, npc.targetListCount});
}

int32_t Action_UseObject::OnEvent(int32_t) {
  NpcComponent* npc = ConductNpc(*this);
  zyn::Instance* object = Object();
  if (npc == nullptr || object == nullptr) return 2;
  // Registering before the walk holds the place while the NPC is under way. A refusal ends the
  // action before any walking.
  if (reserved_ == 0 && !Register(*npc, *object, false)) return 2;
  npc->PlayVoiceEntry(npc->npcData->useApproachBark);
  return kGoapRunning;
}

int32_t Action_UseObject::UpdateMotion(float, int32_t) {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return kGoapRunning;
  if (BodyHeld(*npc)) return kGoapRunning;
  if (FindUseEntry(*npc, Object()) == nullptr) return 2;
  // Busy now but not at registration means the interaction was taken up meanwhile, so the walk is
  // stopped rather than finished for nothing.
  if (reserved_ != 0 && wasBusy_ == 0 && npc->usedObjects.interactionBusy) {
    npc->AbortCommands(0);
    return 2;
  }
  return kGoapRunning;
}

int32_t Action_UseObject::Start() {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return 2;
  // Comes before the checks, so the walk's commands are ended even when the start fails.
  npc->AbortCommands(0);
  zyn::Instance* object = Object();
  const zyn::InteractUseEntry* entry = FindUseEntry(*npc, object);
  if (entry == nullptr) return 2;
  if (reserved_ == 0 && !Register(*npc, *object, false)) return 2;
  const GOAP::ObjectUseArguments& e = Effect();
  const float reach = kUseStartReachFactor * entry->useRadius;
  // Compared as squares to spare the root. With a use radius of 1.0 the reach is 1.2: at a
  // distance of 1.3, 1.69 exceeds 1.44 and the use is refused and barred for a time taken from the
  // NPC's data.
  if (!UsedInPlace(*entry) && npc->DistanceSquaredTo(e.approachPoint) > reach * reach) {
    AvoidFor(ReadNpcWord<float>(*npc->npcData, kNpcUseTooFarBarOffset), kUseKeyBytes);
    return 2;
  }
  if (npc->commands.squadFollow) npc->FollowSquad(false);
  PauseFlyer(*npc);
  if (GetNpcNetwork().Role() != NpcNetRole::kClient) npc->SetAttackTarget(object);
  // An object already at the head just gets the in-use flag. Otherwise it is registered anew as
  // primary; if that is refused, the attack target set above is cleared by the destructor.
  if (npc->FirstUsedObject() == object)
    npc->usedObjects.entries[0].flags |= NpcUsedObject::kInUse;
  else if (!Register(*npc, *object, true))
    return 2;
  npc->NameInteractUser(object, true);
  if (entry->approachType == UseRecord::kGlideApproach) {
    // An estimate of 0.4 s is raised to 1 s and one of 45 s cut to 30 s.
    const float seconds = std::clamp(GlideTime(npc->locomotion.velocity, npc->instance->position, e.approachPoint),
                                     kShortestGlideSeconds, kLongestGlideSeconds);
    npc->locomotion.GlideTo(e.approachPoint, e.lookAt, seconds);
  }
  StandStill(*npc);
  if (zyn::ObjectComponent* flags = zyn::GetObjectComponent(object)) flags->stateFlags |= zyn::ObjectComponent::kHeld;
  return kGoapRunning;
}

int32_t Action_UseObject::Update(float dt) {
  NpcComponent* npc = ConductNpc(*this);
  zyn::Instance* object = Object();
  const zyn::InteractUseEntry* entry = npc != nullptr ? FindUseEntry(*npc, object) : nullptr;
  // FindUseEntry gives null for a null object, so a non-null entry also proves that `npc` and
  // `object` can be dereferenced here.
  if (entry == nullptr || ThreatNearObject(*object, *entry, *npc, true)) return 2;
  // A frame takes a few phase changes at most; a use whose requests end at once waits for the
  // next frame rather than looping on.
  int32_t result = kGoapRunning;
  for (uint32_t pass = 0; pass < kMostPhasePasses; ++pass) {
    const int32_t place = npc->UsedObjectIndex(object);
    // A pending release forces the leave phase from whichever phase runs. The test against kLeave
    // keeps this from clearing the leave phase's own request on later passes.
    if (phase_ != kLeave && place >= 0 && (npc->usedObjects.entries[place].flags & NpcUsedObject::kReleasePending) != 0) {
      phase_ = kLeave;
      requestPending_ = 0;
    }
    bool repeat = false;
    result = RunPhase(dt, *npc, *object, *entry, &repeat);
    if (!repeat) break;
  }
  return result;
}

Action_UseObject::~Action_UseObject() {
  NpcComponent* npc = ConductNpc(*this);
  // Done ahead of the null test, so the request is given up even when the NPC no longer exists.
  ResetTicket(ticket_);
  if (npc == nullptr) return;
  const zyn::Instance& self = *npc->instance;
  zyn::VariableRef::MakeInstanceVariable(self, "npc_interaction_enter").SetBool(0);
  zyn::VariableRef::MakeInstanceVariable(self, "npc_interaction_exit").SetBool(0);
  zyn::Instance* object = Object();
  // An NPC attached to something else meanwhile keeps that parent.
  if (object != nullptr && npc->instance->parent == object) npc->instance->parent = nullptr;
  if (GetNpcNetwork().Role() != NpcNetRole::kClient) npc->SetAttackTarget(nullptr);
  const zyn::InteractUseEntry* entry = object != nullptr ? FindUseEntry(*npc, object) : nullptr;
  if (object != nullptr) {
    const NpcUsedObject* first = npc->usedObjects.count > 0 ? &npc->usedObjects.entries[0] : nullptr;
    const bool leavesOnAlert = entry != nullptr && (entry->placeFlags & UseRecord::kLeaveOnHighAlert) != 0 && npc->highAlert;
    // The entry is kept for a later action just when a primary use broke off before its first
    // completed use, with no release pending and no alert driving the NPC away. It is worked out
    // before RemoveUsedObject because `first` points into the list that call changes.
    const bool keeps = first != nullptr && (first->flags & NpcUsedObject::kPrimary) != 0 &&
                       (first->flags & NpcUsedObject::kKeepBusy) == 0 && finished_ == 0 && useCount_ == 0 &&
                       npc->FirstUsedObject() == object && !leavesOnAlert && (first->flags & NpcUsedObject::kReleasePending) == 0;
    npc->RemoveUsedObject(object, keeps);
    if (zyn::ObjectComponent* flags = zyn::GetObjectComponent(object)) flags->ClearFlag200();
    npc->NameInteractUser(object, false);
    if (zyn::WeaponComponent* weapon = zyn::FindWeaponComponentInTree(object)) weapon->ResetState();
  }
  if (entry != nullptr) {
    // Depends on `used_` alone, so the first-use assignments are taken back after a finished use
    // as well as an aborted one.
    if (used_ != 0) ApplyAll(entry->firstUse.Get(), entry->firstUseCount, npc->instance, true);
    if (finished_ != 0) {
      const float bar = ReadNpcWord<float>(*npc->npcData, kNpcUseDoneBarOffset);
      if (bar > 0.0f) AvoidFor(bar, kUseKeyBytes);
      ApplyAll(entry->lastUse.Get(), entry->lastUseCount, npc->instance, false);
      // The queue test keeps a consumed object from being queued for removal twice.
      if ((entry->useFlags & UseRecord::kConsume) != 0 && !QueuedForRemoval(*object)) zyn::QueueInstanceRemoval(*object);
    } else {
      npc->NotifyInteraction(object, npc->instance, NpcComponent::kInteractionAborted);
    }
    // Applies to finished and aborted uses alike, as long as this action had registered the
    // object.
    if (reserved_ != 0 && entry->cooldownSeconds > 0.0f) npc->SetInteractionCooldown(object, entry->cooldownSeconds);
  }
  if (!npc->dead) npc->UpdateSquadFollow(true);
  if (object != nullptr) SendNpcStatus(npc->instance, finished_ != 0 ? kUseDoneStatus : kUseEndedEarlyStatus, object);
}
