/*
 * Brings instances back from saved birth records. Two entry points, one for spawned instances and
 * one for those a unit places, first refuse when the id is already live or something the instance
 * needs is absent, then gather object, placement record and pose in a Rebirth. Rebear makes the
 * instance from it: allocation and fields first, then the common birth, then the saved data over
 * it, and last the announcements. Null means no instance was made.
 */
#include "engine/instance/SavedBirthRecordRebirth.h"

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/BirthDataHandlers.h"
#include "engine/instance/HierarchyComponent.h"
#include "engine/instance/InstanceActivationParts.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceBirth.h"
#include "engine/instance/InstanceBirthSteps.h"
#include "engine/instance/InstanceComponents.h"
#include "engine/instance/InstanceSplineParts.h"
#include "engine/instance/IntroBirth.h"
#include "engine/instance/ObjectFamilyHandlers.h"
#include "engine/instance/ObjectTable.h"
#include "engine/instance/SavedBirthRecord.h"
#include "engine/instance/StateStreams.h"
#include "engine/instance/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {

namespace {

constexpr EventId kControlSaveDataEvent = MakeEventId("evControlSaveData");
constexpr EventId kInstanceIntroducedEvent = MakeEventId("evInstanceIntroduced");
// Object kinds only the uber-object births take.
constexpr uint32_t kFirstUberKind = 2;
constexpr uint32_t kLastUberKind = 3;

// Where and how a saved record's instance comes back.
struct Rebirth {
  const SavedBirthRecord* saved = nullptr;
  const ObjectData* object = nullptr;
  IntroRecord* placement = nullptr;  // the unit's record, when it has one
  uint16_t placementUnitId = 0;
  Vector3 position = {};
  Euler rotation = {};
};

// Null unless the object is in the resident state and its family kind is outside 2 to 3: kinds 1
// and 4 pass, 2 and 3 do not. Both entry points then give up before allocating.
const ObjectData* ResidentObject(uint32_t objectId) {
  const ObjectRecord* object = IsObjectResident(objectId);
  if (object == nullptr || object->state != kObjectResident) return nullptr;
  const uint32_t kind = FamilyOfRecord(object->facts.familyRecord);
  if (kind >= kFirstUberKind && kind <= kLastUberKind) return nullptr;
  return &object->facts;
}

// Turns a unit-relative position into a world one: (2, 0, 5) with an origin of (100, 0, -50) gives
// (102, 0, -45). Without a unit or origin the position comes back as it was, its w included.
Vector3 FromUnitOrigin(const Vector3& position, const StreamUnit* unit) {
  const StoredVector* origin = unit != nullptr ? GetUnitOrigin(*unit) : nullptr;
  if (origin == nullptr) return position;
  return Vector3{position.x + origin->x, position.y + origin->y, position.z + origin->z, 0.0f};
}

Euler EulerOf(const Vector3& v) { return Euler{v.x, v.y, v.z, kEulerOrderDefault}; }

void RestoreSavedData(Instance& instance, const SavedBirthRecord& saved) {
  // A message no payload could hold is not sent; the state is restored all the same.
  if (saved.messageBytes > 0 && saved.messageBytes <= static_cast<uint32_t>(kMaxEventPayload)) {
    if (EventManager* events = GetEventManager())
      events->Send(kControlSaveDataEvent, &instance, static_cast<int32_t>(saved.messageBytes), saved.message, 0);
  }
  if (saved.stateBytes > 0) {
    StateReader reader(saved.state, saved.stateBytes);
    instance.LoadState(reader);
  }
}

// The collide component's saved switch: set, collision stays off; the switch is spent.
void RestoreCollisionSwitch(Instance& instance) {
  InstanceActivationParts& parts = InstanceActivationPartsSlot().Get();
  uint32_t collide = 0;
  if (!parts.FindCollideFlags(instance, collide)) return;
  // Called for both values of the bit, so collision is set on as well as off; only an instance
  // without collide flags is left alone.
  parts.SwitchCollision(instance, (collide & InstanceActivationParts::kCollideWasOff) == 0);
  parts.SetCollideFlags(instance, collide & ~InstanceActivationParts::kCollideWasOff);
}

// Reuses the hierarchy component if the birth already made one. When none can be made the instance
// lives on without the link.
void LinkToPlacement(Instance& instance, uint32_t linkedIntroId) {
  HierarchyComponent* links = HierarchyComponent::Of(&instance);
  if (links == nullptr) links = HierarchyComponent::Create(instance);
  if (links != nullptr) links->linkedPlacementId = linkedIntroId;
}

// Expects the checks of the entry points to have passed; from here only a failed allocation gives
// null. The steps build on each other, so keep their order.
Instance* Rebear(const Rebirth& rebirth, bool& completed) {
  Instance* instance = AllocateInstance();
  if (instance == nullptr) return nullptr;
  const SavedBirthRecord& saved = *rebirth.saved;
  IntroRecord* placement = rebirth.placement;
  // Null without a placement record; then InitInstance gets no parameters and the birth data
  // handler is not run.
  const void* birthParams = placement != nullptr ? placement->birthParameters.Get() : nullptr;
  InitInstance(*instance, rebirth.object, 0, saved.uniqueId, nullptr, birthParams, rebirth.position,
               rebirth.rotation);
  if (placement != nullptr) instance->placementNumber = placement->placementNumber;
  if (StreamComponent* stream = GetStreamComponent(instance)) {
    // The two ids may differ: an instance placed by unit 7 and saved with unit id 9 gets 7 here
    // and 9 below.
    stream->placementUnitId = rebirth.placementUnitId;
    stream->currentUnitId = static_cast<uint16_t>(saved.unitId);
  }
  instance->position = rebirth.position;
  // Both positions start equal, so code that takes their difference sees no movement on the first
  // frame.
  instance->previousPosition = rebirth.position;
  instance->rotation = rebirth.rotation;
  if (IntroComponent* intro = GetIntroComponent(instance)) {
    intro->position = rebirth.position;
    intro->placementRecord = placement;
  }
  if (placement != nullptr && (placement->birthFlags & kIntroFollowsSpline) != 0)
    InstanceSplinePartsSlot().Get().CreateAtBirth(*instance, *placement);

  InstanceBirthSteps& steps = InstanceBirthStepsSlot().Get();
  FinishInstanceBirth(*instance, true);
  RestoreCollisionSwitch(*instance);
  if (saved.linkedIntroId != 0) LinkToPlacement(*instance, saved.linkedIntroId);
  if (birthParams != nullptr) RunBirthDataHandler(*instance, birthParams);
  instance->StartScripts(nullptr, nullptr);
  // Comes after the birth data handler and the start of the scripts, so the saved state is laid
  // over what they set up and not the other way round.
  RestoreSavedData(*instance, saved);

  // Cleared after the restore, so a disabled bit set by an earlier step does not outlast the
  // rebirth.
  instance->flags &= static_cast<uint16_t>(~Instance::kDisabled);
  if (saved.kind == kSavedSpawnedInstance && saved.attachToId != 0) {
    // Looked up again although the entry point found it, because scripts and handlers have run
    // since then. A target that is gone is skipped.
    if (Instance* target = FindInstanceByIntroID(saved.attachToId)) {
      target->Enable(true);
      if (ObjectComponent* held = GetObjectComponent(target)) held->stateFlags |= ObjectComponent::kHeld;
    }
  }
  const ObjectComponent* component = GetObjectComponent(instance);
  if (component != nullptr && (component->stateFlags & ObjectComponent::kKeepsState) != 0) {
    // An instance that keeps its state needs its records no more. Nothing below reads saved, so
    // the removal may drop the record it refers to; keep it that way when adding steps.
    SavedBirthRecordStoreSlot().Get().RemoveInstanceRecords(saved.uniqueId);
    completed = true;
  }

  // Sent once the state is restored, so receivers see the instance with its saved data.
  if (EventManager* events = GetEventManager()) events->SendMessage(instance, kInstanceIntroducedEvent, 0);
  steps.StartAnimation(*instance);
  steps.NotifyBirthWaiters(*instance);
  steps.RegisterWithActionGraphs(*instance);
  return instance;
}

}  // namespace

Instance* RebirthSpawnedInstance(const SavedBirthRecord& saved, StreamUnit* unit, bool& completed) {
  completed = false;
  if (FindInstanceByIntroID(saved.uniqueId) != nullptr) return nullptr;
  Rebirth rebirth;
  rebirth.saved = &saved;
  rebirth.object = ResidentObject(saved.objectId);
  if (rebirth.object == nullptr) return nullptr;
  // A missing attach target refuses the rebirth before anything is allocated, so there is nothing
  // to undo.
  if (saved.attachToId != 0 && FindInstanceByIntroID(saved.attachToId) == nullptr) return nullptr;
  rebirth.position = FromUnitOrigin(saved.position, unit);
  rebirth.rotation = EulerOf(saved.rotation);
  rebirth.placementUnitId = static_cast<uint16_t>(saved.placementUnitId);
  // FindStreamUnit sees loaded units only. If the placing unit is not loaded, placement stays null
  // and the instance returns without placement number, birth parameters or spline.
  if (const StreamUnit* placed = FindStreamUnit(static_cast<int32_t>(saved.placementUnitId)))
    rebirth.placement = FindUnitIntro(*placed, saved.uniqueId);
  return Rebear(rebirth, completed);
}

// Unlike the spawned case this needs the unit and its intro record, and takes the object id from
// that record, not from the saved one.
Instance* RebirthPlacementInstance(const SavedBirthRecord& saved, StreamUnit* unit, bool& completed) {
  completed = false;
  if (unit == nullptr) return nullptr;
  IntroRecord* intro = FindUnitIntro(*unit, saved.uniqueId);
  if (intro == nullptr || FindInstanceByIntroID(saved.uniqueId) != nullptr) return nullptr;
  Rebirth rebirth;
  rebirth.saved = &saved;
  rebirth.object = ResidentObject(intro->objectId);
  if (rebirth.object == nullptr) return nullptr;
  if (saved.linkedIntroId != 0 && FindInstanceByIntroID(saved.linkedIntroId) == nullptr) return nullptr;
  rebirth.placement = intro;
  rebirth.placementUnitId = static_cast<uint16_t>(unit->unitId);
  // Position and rotation fall back separately, so a record with only a saved rotation keeps the
  // placed position. The unit origin is added to a saved position only; the intro's is used as it
  // stands.
  rebirth.position = saved.hasPosition ? FromUnitOrigin(saved.position, unit)
                                       : Vector3{intro->position[0], intro->position[1], intro->position[2], 0.0f};
  rebirth.rotation = EulerOf(saved.hasRotation ? saved.rotation
                                               : Vector3{intro->rotation[0], intro->rotation[1], intro->rotation[2], 0.0f});
  return Rebear(rebirth, completed);
}

}  // namespace zyn
