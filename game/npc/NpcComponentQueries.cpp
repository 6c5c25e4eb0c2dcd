// The NPC component's small operations: its handles, positions, stores, timers, request
// slots and relations.
#include <cmath>
#include <cstring>

#include "engine/core/events/EventSystem.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/SmallGameplayComponents.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcSmallQueries.h"
#include "game/npc/locomotion/NpcMotionState.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/senses/SenseWorld.h"

namespace {

// A toss aim is valid this long after it is set.
constexpr uint32_t kTossAimValidityMs = 2000;
// The alliance every player character belongs to.
constexpr int32_t kPlayerAlliance = 1;
// The interaction sets (the kind's class at 0x3AC) of a kind that can be carried and of one
// that carries.
constexpr int32_t kCarriableSet = 100;
constexpr int32_t kCarryingSet = 102;

constexpr const char* kInvalidText = "Invalid";
constexpr const char* kEmptyText = "";
constexpr const char* kHitOpposing = "combat_notify_npc_hit_opposing_npc";
constexpr const char* kHitFriendly = "combat_notify_npc_hit_friendly_npc";
constexpr const char* kHitNeutral = "combat_notify_npc_hit_neutral_npc";
constexpr uint8_t kTargetListFirstBit = 0x1;
constexpr uint8_t kTargetListSecondBit = 0x4;

}  // namespace

// The first source that applies wins: the NPC component's current alliance, then the player flag,
// then the team component. A player without an NPC component gives 1; an instance with none of the
// three gives 0, and so does a null instance without a team component.
int32_t AllianceOf(const zyn::Instance* instance) {
  if (const NpcComponent* npc = GetInstanceNpcComponent(instance)) return npc->alliance;
  if (instance != nullptr && (instance->flags & zyn::Instance::kPlayerFlag) != 0) return kPlayerAlliance;
  // Any other instance takes the alliance its object data gives its team component.
  const zyn::TeamComponent* team = zyn::FindTeamComponent(instance);
  return team != nullptr ? team->team : 0;
}

// Writes to the slot that `link` names, which may be this slot itself, as BeginRequest sets it up.
// Without a link nothing is recorded. Only the text pointer is kept, so the text must outlive the
// slot's use of it; the callers here pass constants.
void NpcRequestSlot::Report(int32_t newStatus, const char* text) {
  if (link == nullptr) return;
  link->status = newStatus;
  link->statusText = text;
}

zyn::Instance* NpcComponent::GetTarget() const { return zyn::GetInstance(target); }
zyn::Instance* NpcComponent::GetAttackTarget() const { return zyn::GetInstance(attackTarget); }
zyn::Instance* NpcComponent::GetItemInstance(uint32_t slot) const {
  return slot < kItemSlots ? zyn::GetInstance(itemHandles[slot]) : nullptr;
}
zyn::Instance* NpcComponent::GetTargetListInstance(uint32_t row) const {
  // A row outside the list names no entry (its callers pass one below the count).
  return row < targetListCount && row < kTargetListEntries ? zyn::GetInstance(targetList[row].handle) : nullptr;
}
zyn::Instance* NpcComponent::GetForcedFleeTarget() const { return zyn::GetInstance(forcedFleeTarget); }
zyn::Instance* NpcComponent::GetForcedTarget() const { return zyn::GetInstance(forcedTarget); }
zyn::Instance* NpcComponent::GetFocusObject() const { return zyn::GetInstance(focusObject); }
zyn::Instance* NpcComponent::GetSquadInstance() const { return zyn::GetInstance(squadHandle); }
zyn::Instance* NpcComponent::GetForcedNextAttackTarget() const { return zyn::GetInstance(forcedNextAttackTarget); }
// The pointer leads into this component, so it lasts no longer than the component, and a later
// SetLastAttacker changes what it shows. Null once the attacker's handle no longer resolves.
const zyn::InstanceHandle* NpcComponent::GetLastAttackerHandle() const {
  return zyn::GetInstance(lastAttacker) != nullptr ? &lastAttacker : nullptr;
}
zyn::Instance* NpcComponent::GetDesignatedObject() const { return zyn::GetInstance(designatedObject); }
zyn::Instance* NpcComponent::GetInvestigatedInstance() const { return zyn::GetInstance(investigated); }
zyn::Instance* NpcComponent::GetStimulusFriend() const { return zyn::GetInstance(stimulusFriend); }

zyn::Vector3 NpcComponent::GetForward() const { return instance != nullptr ? GetInstanceForward(*instance) : zyn::Vector3{}; }

// Spares the square root for callers that only compare distances. An offset of (3, 4, 0) gives 25
// here and 5 from DistanceTo. Unlike GetForward, it needs `instance` to be set.
float NpcComponent::DistanceSquaredTo(const zyn::Vector3& point) const {
  const zyn::Vector3& at = instance->position;
  const float dx = point.x - at.x, dy = point.y - at.y, dz = point.z - at.z;
  return dx * dx + dy * dy + dz * dz;
}

float NpcComponent::DistanceTo(const zyn::Vector3& point) const { return std::sqrt(DistanceSquaredTo(point)); }

void NpcComponent::SetForcedNextAttackTarget(zyn::Instance* object) { forcedNextAttackTarget = zyn::HandleOf(object); }
void NpcComponent::SetForcedFleeTarget(zyn::Instance* object) { forcedFleeTarget = zyn::HandleOf(object); }
void NpcComponent::SetForcedTarget(zyn::Instance* object) { forcedTarget = zyn::HandleOf(object); }

// The pair is stored in reverse: `b` goes to element 0 and `a` to element 1, so readers of
// lookAtValues must not assume parameter order.
void NpcComponent::SetLookAtTarget(zyn::Instance* object, int16_t a, int16_t b) {
  lookAtTarget = zyn::HandleOf(object);
  lookAtValues[0] = b;
  lookAtValues[1] = a;
}

// An ignored attack, or one after shutdown, leaves the previous record whole, so the fields always
// describe one and the same attack. The seize state is sampled now because it may have ended by
// the time the record is read.
void NpcComponent::SetLastAttacker(float amount, zyn::Instance* attacker, int32_t kind, bool ignore) {
  if (shutDown || ignore) return;
  lastAttackAmount = amount;
  lastAttacker = zyn::HandleOf(attacker);
  lastAttackTime = NpcNow();
  lastAttackKind = kind;
  lastAttackSeized = zyn::IsSeizeInProgress(instance);
}

// Copies just the leading bytes of the record, as many as storedRecordId holds. memcpy makes no
// demand on the alignment of the untyped pointer; a null record stores 0.
void NpcComponent::StoreRecordId(const void* record, bool flag) {
  storedRecordId = 0;
  if (record != nullptr) std::memcpy(&storedRecordId, record, sizeof storedRecordId);
  recordFlag = flag;
}

// Replaces the whole record with `handled` false, which lets ReactToDamage answer this hit once. A
// second hit before that reaction overwrites the first, so only the latest is answered.
void NpcComponent::NoteDamage(zyn::Instance* damager, float amount, int32_t kind, bool melee) {
  lastDamage = {zyn::HandleOf(damager), NpcNow(), kind, amount, melee, false};
  if (lastDamage.time == 0) lastDamage.time = 1;  // 0 reads as no damage
}

float NpcComponent::SecondsSinceCreation() const { return NpcSecondsSince(spawnTime); }
// While markHold is set the elapsed time reads as 0, whatever markTime holds.
float NpcComponent::SecondsSinceMark() const { return markHold ? 0.0f : NpcSecondsSince(markTime); }
float NpcComponent::SecondsSinceShotAt() const { return NpcSecondsSince(shotAtTime); }
void NpcComponent::ArmAttackDelay(float seconds) { attackDelayUntil = NpcArmFor(seconds); }
void NpcComponent::ArmAimEvadeDelay(float seconds) { aimEvadeUntil = NpcArmFor(seconds); }

void NpcComponent::ArmAimEvadeChecks() {
  // Each of the two checks draws its own delay from its own minimum and maximum, so they need not
  // fall due together.
  for (uint32_t i = 0; i < 2; ++i)
    aimEvadeChecks[i] = NpcArmFor(zyn::RandomFloatInRange(npcData->aimEvadeCheckMin[i], npcData->aimEvadeCheckMax[i]));
}

void NpcComponent::SetTossAim(const zyn::Vector3& point) {
  tossAim = point;
  tossAimValidUntil = NpcNow() + kTossAimValidityMs;
}

void NpcComponent::ArmRandomPause() {
  const float low = npcData->randomPauseMin;
  const float high = npcData->randomPauseMax;
  float seconds = 0.0f;
  // A minimum of 0 or less means no pause, even with a positive maximum. A maximum at or below the
  // minimum gives a fixed pause: 3 and 1 give 3 seconds, while 2 and 5 give a random time between
  // them.
  if (low > 0.0f) seconds = low >= high ? low : zyn::RandomFloatInRange(low, high);
  randomPauseUntil = NpcArmFor(seconds);
}

void NpcComponent::ArmDataInterval() { dataIntervalUntil = NpcArmFor(npcData->dataInterval); }

// The time restarts on clearing the mark as well as on setting it, and also when the flag does not
// change.
void NpcComponent::SetMarked(bool flag) {
  marked = flag;
  markTime = NpcNow();
}

// This and MsSinceAssault complement each other: the one that does not apply reads 0. With an
// assault begun at 4000 and the clock at 6500, this gives 2500 and MsSinceAssault gives 0. A 0
// from MsSinceAssault can therefore mean an assault under way, which AssaultCalmFor rules out by
// testing the mode itself.
uint32_t NpcComponent::AssaultElapsedMs() const { return assaultMode ? NpcNow() - assaultBegin : 0; }
uint32_t NpcComponent::MsSinceAssault() const { return assaultMode ? 0 : NpcNow() - assaultEnd; }
bool NpcComponent::AssaultCalmFor(float seconds) const { return !assaultMode && NpcSecondsSince(assaultEnd) > seconds; }

NpcRequestSlot* NpcComponent::BeginRequest(int32_t phase) {
  NpcRequestSlot& slot = requests[0];
  // A request still linked is told it is invalid before the slot is taken over, so a holder that
  // the link points to does not go on waiting for a result.
  if (slot.link != nullptr) {
    slot.Report(NpcRequestSlot::kInvalid, kInvalidText);
    slot.link = nullptr;
  }
  // Linking the slot to itself makes Report and GetRequestStatus work on its own status. The
  // requestId is not touched here and keeps its earlier value.
  slot.link = &slot;
  slot.status = NpcRequestSlot::kInvalid;
  slot.statusText = nullptr;
  slot.phase = phase;
  slot.startTime = static_cast<float>(NpcNow());
  return &slot;
}

// An id of 0 aborts every linked slot in whatever phase; any other id aborts just the pending
// slots that carry it. The links stay in place, so the aborted status can still be read through
// them.
void NpcComponent::AbortRequests(int32_t id) {
  for (NpcRequestSlot& slot : requests) {
    if (slot.link == nullptr) continue;
    if (id != 0 && !(slot.phase == NpcRequestSlot::kPendingPhase && slot.requestId == id)) continue;
    slot.Report(NpcRequestSlot::kAborted, kNpcForciblyAbortedText);
  }
}

void NpcComponent::CompleteRequests() {
  for (NpcRequestSlot& slot : requests)
    if (slot.link != nullptr && slot.phase == NpcRequestSlot::kPendingPhase)
      slot.Report(NpcRequestSlot::kCompleted, kNpcCompletedText);
}

// Returns how many slots and tickets took the status. With `all` false the first match ends the
// search. An id of 0 or the invalid status changes nothing.
uint32_t NpcComponent::FinishRequest(int32_t id, int32_t status, bool all) {
  if (status == NpcRequestSlot::kInvalid || id == 0) return 0;
  uint32_t changed = 0;
  for (NpcRequestSlot& slot : requests) {
    if (slot.link == nullptr || slot.phase != NpcRequestSlot::kPendingPhase || slot.requestId != id) continue;
    slot.Report(status, kEmptyText);
    ++changed;
    if (!all) break;
  }
  // A state command (kind 4) runs until the state it asked for reports its end: nothing else
  // completes it, so an action waiting on its ticket would wait for ever.
  for (NpcRequestSlot& ticket : commandTickets) {
    // Without `all`, a ticket is considered only while nothing has matched yet, so a matching slot
    // or an earlier ticket shuts out the rest and the result is 1. With `all`, one slot and two
    // running tickets of the same id give 3. Requiring a running, self-linked ticket keeps a
    // status that was already reported from being overwritten.
    if ((changed != 0 && !all) || ticket.link != &ticket || ticket.status != NpcRequestSlot::kRunning ||
        ticket.phase != kRequestIdCommand || ticket.requestId != id)
      continue;
    ticket.Report(status, kEmptyText);
    ++changed;
  }
  return changed;
}

// Answers from the first pending slot with this id. An unknown id gives kInvalid, the same value
// as a request that was reported invalid.
int32_t NpcComponent::GetRequestStatus(int32_t id) const {
  for (const NpcRequestSlot& slot : requests)
    if (slot.link != nullptr && slot.phase == NpcRequestSlot::kPendingPhase && slot.requestId == id)
      return slot.link->status;
  return NpcRequestSlot::kInvalid;
}

// The motion's finished flag turns only a running status into completed; an aborted or otherwise
// ended command keeps its own result. The ticket itself is not changed.
int32_t NpcComponent::CommandStatus(const NpcRequestSlot& ticket) const {
  const int32_t status = ticket.link != nullptr ? ticket.link->status : ticket.status;
  const bool finished = (locomotion.motion.flags & NpcMotionState::kCommandFinished) != 0;
  return status == NpcRequestSlot::kRunning && finished ? NpcRequestSlot::kCompleted : status;
}

// Null counts as neither hostile nor friendly, here and in IsFriendlyTo. Both answers can be false
// for a real instance too, which NotifyHitNpc treats as neutral.
bool NpcComponent::IsHostileTo(const zyn::Instance* other) const {
  return other != nullptr && zyn::GetSenseWorld().AreAlliancesHostile(alliance, AllianceOf(other));
}

bool NpcComponent::IsFriendlyTo(const zyn::Instance* other) const {
  return other != nullptr && zyn::GetSenseWorld().AreAlliancesFriendly(alliance, AllianceOf(other));
}

void NpcComponent::NotifyHitNpc(const NpcComponent& other) const {
  zyn::EventManager* events = zyn::GetEventManager();
  if (events == nullptr) return;
  // Hostility is asked first and so decides if both relations hold.
  const char* name = IsHostileTo(other.instance)    ? kHitOpposing
                     : IsFriendlyTo(other.instance) ? kHitFriendly
                                                    : kHitNeutral;
  events->BroadcastByName(name, instance, 0, nullptr, 0);
}

void SendNpcNotification(zyn::Instance* npc, int32_t kind, const zyn::Instance* second) {
  zyn::EventManager* events = zyn::GetEventManager();
  if (events == nullptr) return;
  NpcNotification note;
  note.unwritten = 0;
  note.Init(kind, npc);
  note.second = zyn::HandleOf(second);
  events->Send(kNpcNotificationEventId, npc, sizeof note, &note, 0);
}

// Only the first call counts: later ones neither send again nor change raisedMode. `raised` is set
// before sending, so a call made from a handler of the notification returns at once.
void NpcComponent::RaiseOnce(bool flag) {
  if (raised) return;
  raised = true;
  raisedMode = flag;
  SendNpcNotification(instance, kNpcNoteRaised, nullptr);
}

// Both removals are queued and not carried out here, so this component is not destroyed in the
// middle of its own update. The parent is queued ahead of the instance.
void NpcComponent::RemoveInstance() {
  if (instance == nullptr) return;
  if (instance->parent != nullptr) zyn::QueueInstanceRemoval(*instance->parent);
  zyn::QueueInstanceRemoval(*instance);
}

// Looks at the first row alone; flags on later rows have no effect. An empty list gives false,
// since row 0 may hold old data.
bool NpcComponent::GetTargetListFlags(bool second) const {
  if (targetListCount == 0) return false;
  return (targetList[0].flags & (second ? kTargetListSecondBit : kTargetListFirstBit)) != 0;
}

// This NPC is the load and must be neither dead nor busy; the carrier's own state is not tested.
// Classes 100 here and 102 on the carrier pass, and the reverse pair fails.
bool NpcComponent::IsCarriableBy(const NpcComponent* carrier) const {
  if (carrier == nullptr || dead || busy) return false;
  return npcData->battleClassId == kCarriableSet && carrier->npcData->battleClassId == kCarryingSet;
}

// An expiry of 0 means no point is set. The point ends at the very millisecond of its expiry.
bool NpcComponent::HasFlankPoint() const { return flankPointExpiry != 0 && NpcNow() < flankPointExpiry; }
