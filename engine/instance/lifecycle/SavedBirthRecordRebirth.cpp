/*
 * Brings instances back into the world from parsed saved records. The two public functions check
 * that the instance is not already alive, that its object is resident and that any instance it
 * depends on exists, then gather object, placement and pose into a Rebirth. RebearAny sends that
 * to the uber births or to the ordinary birth sequence. Both paths restore the saved message and
 * state after the birth and then share FinishRebirth, which enables the instance and may drop its
 * records. A null result means nothing was born, and completed is true only when the records were
 * dropped.
 */
#include "engine/instance/lifecycle/SavedBirthRecordRebirth.h"

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/lifecycle/BirthDataHandlers.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceActivationParts.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceBirthSteps.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/InstanceSplineParts.h"
#include "engine/instance/uber/InstanceUberObjects.h"
#include "engine/instance/uber/SavedSectionIds.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/lifecycle/SavedBirthRecord.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {

namespace {

constexpr EventId kInstanceIntroducedEvent = MakeEventId("evInstanceIntroduced");

// Where and how a saved record's instance comes back.
struct Rebirth {
  // Borrowed, like the object and placement: a Rebirth lives only for the duration of one call.
  const SavedBirthRecord* saved = nullptr;
  const ObjectData* object = nullptr;
  IntroRecord* placement = nullptr;  // the unit's record, when it has one
  bool placed = false;               // a placement's instance (else a spawned one)
  uint16_t placementUnitId = 0;
  Vector3 position = {};
  Euler rotation = {};
};

const ObjectData* ResidentObject(uint32_t objectId) {
  const ObjectRecord* object = IsObjectResident(objectId);
  // Being found is not enough; the record's state must also be resident before its facts are used
  // for a birth.
  if (object == nullptr || object->state != kObjectResident) return nullptr;
  return &object->facts;
}

bool IsUberObject(const ObjectData& object) { return IsUberFamily(FamilyOfRecord(object.familyRecord)); }

// The birth steps in force, except that the first generated id is the saved record's: an uber
// object spawned afresh is born under the unique id its record keeps (its components and its
// sections are filed under it from the start).
class SavedIdBirthSteps final : public InstanceBirthSteps {
 public:
  SavedIdBirthSteps(InstanceBirthSteps& steps, uint32_t savedId) : steps_(steps), savedId_(savedId) {}
  uint32_t NextGeneratedId() override {
    // Zero doubles as the mark that the saved id is spent. With saved id 9001 the first call
    // returns 9001, and later calls, such as those for further instances born in the same scope,
    // go to the wrapped generator. A saved id of 0 goes there at once.
    if (savedId_ == 0) return steps_.NextGeneratedId();
    const uint32_t id = savedId_;
    savedId_ = 0;
    return id;
  }
  // From here on each step is passed through unchanged, so the birth differs only in its first id.
  void RaiseNextGeneratedId(uint32_t floor) override { steps_.RaiseNextGeneratedId(floor); }
  void TakeObjectUse(Instance& instance) override { steps_.TakeObjectUse(instance); }
  void OnInstanceCreated(Instance& instance) override { steps_.OnInstanceCreated(instance); }
  void CreateEngineComponents(Instance& instance, const IntroPlacement* placement, uint32_t modelIndex) override {
    steps_.CreateEngineComponents(instance, placement, modelIndex);
  }
  void CreateSpawnEngineComponents(Instance& instance, uint32_t modelIndex) override {
    steps_.CreateSpawnEngineComponents(instance, modelIndex);
  }
  void OnInstanceBirth(Instance& instance) override { steps_.OnInstanceBirth(instance); }
  void CreateDataComponents(Instance& instance) override { steps_.CreateDataComponents(instance); }
  void EnterCollisionWorld(Instance& instance) override { steps_.EnterCollisionWorld(instance); }
  void SetUpEffects(Instance& instance) override { steps_.SetUpEffects(instance); }
  void SetUpMarkupAndGraphs(Instance& instance) override { steps_.SetUpMarkupAndGraphs(instance); }
  void OnInstanceInitialised(Instance& instance) override { steps_.OnInstanceInitialised(instance); }
  void CreateNetObject(Instance& instance, uint32_t flags) override { steps_.CreateNetObject(instance, flags); }
  void RunNetCallbacks(Instance& instance) override { steps_.RunNetCallbacks(instance); }
  void StartAnimation(Instance& instance) override { steps_.StartAnimation(instance); }
  void NotifyBirthWaiters(Instance& instance) override { steps_.NotifyBirthWaiters(instance); }
  void RegisterWithActionGraphs(Instance& instance) override { steps_.RegisterWithActionGraphs(instance); }

 private:
  InstanceBirthSteps& steps_;
  uint32_t savedId_;
};

Vector3 FromUnitOrigin(const Vector3& position, const StreamUnit* unit) {
  const StoredVector* origin = unit != nullptr ? GetUnitOrigin(*unit) : nullptr;
  // Without a unit or an origin the saved position is already absolute. Otherwise the origin is
  // added: a saved (2, 1, 3) in a unit at (100, 0, 50) comes back at (102, 1, 53).
  if (origin == nullptr) return position;
  return Vector3{position.x + origin->x, position.y + origin->y, position.z + origin->z, 0.0f};
}

Euler EulerOf(const Vector3& v) { return Euler{v.x, v.y, v.z, kEulerOrderDefault}; }

void RestoreSavedData(Instance& instance, const SavedBirthRecord& saved) {
  ApplySavedData(instance, saved.message, saved.messageBytes, saved.state, saved.stateBytes);
}

// The collide component's saved switch: set, collision stays off; the switch is spent.
void RestoreCollisionSwitch(Instance& instance) {
  InstanceActivationParts& parts = InstanceActivationPartsSlot().Get();
  uint32_t collide = 0;
  if (!parts.FindCollideFlags(instance, collide)) return;
  parts.SwitchCollision(instance, (collide & InstanceActivationParts::kCollideWasOff) == 0);
  parts.SetCollideFlags(instance, collide & ~InstanceActivationParts::kCollideWasOff);
}

// Reuses the instance's hierarchy component when the birth made one, so links already in it are
// kept.
void LinkToPlacement(Instance& instance, uint32_t linkedIntroId) {
  HierarchyComponent* links = HierarchyComponent::Of(&instance);
  if (links == nullptr) links = HierarchyComponent::Create(instance);
  if (links != nullptr) links->linkedPlacementId = linkedIntroId;
}

// Enabled; an attach target held; a keeps-state instance's records dropped (completed).
void FinishRebirth(Instance& instance, const SavedBirthRecord& saved, bool& completed) {
  instance.flags &= static_cast<uint16_t>(~Instance::kDisabled);
  if (saved.kind == kSavedSpawnedInstance && saved.attachToId != 0) {
    // The callers required this target before the birth; it is looked up again by id instead of
    // carrying a pointer across the birth.
    if (Instance* target = FindInstanceByIntroID(saved.attachToId)) {
      target->Enable(true);
      if (ObjectComponent* held = GetObjectComponent(target)) held->stateFlags |= ObjectComponent::kHeld;
    }
  }
  // Without the keeps-state flag the records stay in the store and completed keeps the false its
  // caller set, even though the instance was born.
  const ObjectComponent* component = GetObjectComponent(&instance);
  if (component != nullptr && (component->stateFlags & ObjectComponent::kKeepsState) != 0) {
    SavedBirthRecordStoreSlot().Get().RemoveInstanceRecords(saved.uniqueId);
    completed = true;
  }
}

// The ordinary birth path. Placement data is optional throughout: a spawned instance without a
// placement record gets null birth parameters, no placement number and no spline.
Instance* Rebear(const Rebirth& rebirth, bool& completed) {
  Instance* instance = AllocateInstance();
  if (instance == nullptr) return nullptr;
  const SavedBirthRecord& saved = *rebirth.saved;
  IntroRecord* placement = rebirth.placement;
  const void* birthParams = placement != nullptr ? placement->birthParameters.Get() : nullptr;
  InitInstance(*instance, rebirth.object, 0, saved.uniqueId, nullptr, birthParams, rebirth.position,
               rebirth.rotation);
  if (placement != nullptr) instance->placementNumber = placement->placementNumber;
  // The two units can differ: one is where the placement belongs, the other where the instance was
  // when it was saved.
  if (StreamComponent* stream = GetStreamComponent(instance)) {
    stream->placementUnitId = rebirth.placementUnitId;
    stream->currentUnitId = static_cast<uint16_t>(saved.unitId);
  }
  instance->position = rebirth.position;
  // Set equal to the position, so the instance does not appear to have moved on its return.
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
  // Comes after the birth data handler and the script start, so that values they set do not
  // replace the saved ones. It must also precede FinishRebirth, which may remove the record that
  // the message and state pointers refer to.
  RestoreSavedData(*instance, saved);

  FinishRebirth(*instance, saved, completed);
  // Sent once the saved data is back and the instance enabled, so receivers see it in its restored
  // condition.
  if (EventManager* events = GetEventManager()) events->SendMessage(instance, kInstanceIntroducedEvent, 0);
  steps.StartAnimation(*instance);
  steps.NotifyBirthWaiters(*instance);
  steps.RegisterWithActionGraphs(*instance);
  return instance;
}

// An uber object comes back through the uber births: a placement's as the placement births it,
// at its saved place (the birth also takes its saved state from the pool and announces it), a
// spawned one as a fresh spawn under its saved id, given its saved data here.
Instance* RebearUber(const Rebirth& rebirth, bool& completed) {
  const SavedBirthRecord& saved = *rebirth.saved;
  UberObjects& uber = UberObjectsSlot().Get();
  const uint16_t unitId = static_cast<uint16_t>(saved.unitId);
  // A composite's sections are born with it: they take the ids its saved data holds.
  ScopedSavedSectionIds sectionIds(saved.uniqueId, saved.message, saved.messageBytes);
  Instance* instance = nullptr;
  if (rebirth.placed) {
    // A placed rebirth has a non-null placement, since RebirthPlacementInstance gives up without
    // one.
    instance = uber.BirthFromIntro(*rebirth.placement, unitId, nullptr, false, nullptr, &rebirth.position,
                                   &rebirth.rotation);
    // The birth reads only a state record of the pool's own kind: a placed record's saved data
    // and state come back here, as a spawned one's do.
    if (instance != nullptr) RestoreSavedData(*instance, saved);
  } else {
    const void* birthParams = rebirth.placement != nullptr ? rebirth.placement->birthParameters.Get() : nullptr;
    // The steps in force are fetched before the wrapper is installed, so it forwards to them and
    // not to itself. The override ends with this block, so the registration with the action graphs
    // below uses the usual steps again.
    SavedIdBirthSteps steps(InstanceBirthStepsSlot().Get(), saved.uniqueId);
    ScopedService<InstanceBirthSteps> useSavedId(InstanceBirthStepsSlot(), steps);
    instance = uber.BirthObject(nullptr, rebirth.object, unitId, &rebirth.position, &rebirth.rotation, birthParams,
                                true, nullptr);
    if (instance != nullptr) RestoreSavedData(*instance, saved);
  }
  if (instance == nullptr) return nullptr;
  FinishRebirth(*instance, saved, completed);
  // A placement's uber birth announces the instance itself; sending the event here too would
  // announce it twice.
  if (!rebirth.placed) {
    if (EventManager* events = GetEventManager()) events->SendMessage(instance, kInstanceIntroducedEvent, 0);
  }
  InstanceBirthStepsSlot().Get().RegisterWithActionGraphs(*instance);
  return instance;
}

// Needs a non-null object, which both callers check first.
Instance* RebearAny(const Rebirth& rebirth, bool& completed) {
  return IsUberObject(*rebirth.object) ? RebearUber(rebirth, completed) : Rebear(rebirth, completed);
}

}  // namespace

Instance* RebirthSpawnedInstance(const SavedBirthRecord& saved, StreamUnit* unit, bool& completed) {
  // Cleared before any check, so every early return reports false.
  completed = false;
  // An instance already alive under this id makes the rebirth a no-op, which prevents duplicates.
  if (FindInstanceByIntroID(saved.uniqueId) != nullptr) return nullptr;
  Rebirth rebirth;
  rebirth.saved = &saved;
  rebirth.object = ResidentObject(saved.objectId);
  if (rebirth.object == nullptr) return nullptr;
  // Checked before anything is allocated: an instance whose attach target is absent is not born at
  // all, and its record is left in the store.
  if (saved.attachToId != 0 && FindInstanceByIntroID(saved.attachToId) == nullptr) return nullptr;
  rebirth.position = FromUnitOrigin(saved.position, unit);
  rebirth.rotation = EulerOf(saved.rotation);
  rebirth.placementUnitId = static_cast<uint16_t>(saved.placementUnitId);
  // The placement is looked up in its own unit, which need not be the unit passed in. If that unit
  // or the record is not found, the birth goes ahead without a placement.
  if (const StreamUnit* placed = FindStreamUnit(static_cast<int32_t>(saved.placementUnitId)))
    rebirth.placement = FindUnitIntro(*placed, saved.uniqueId);
  return RebearAny(rebirth, completed);
}

Instance* RebirthPlacementInstance(const SavedBirthRecord& saved, StreamUnit* unit, bool& completed) {
  completed = false;
  if (unit == nullptr) return nullptr;
  // Unlike a spawned instance, this one cannot do without its placement record, which supplies the
  // object id and any pose the save left out.
  IntroRecord* intro = FindUnitIntro(*unit, saved.uniqueId);
  if (intro == nullptr || FindInstanceByIntroID(saved.uniqueId) != nullptr) return nullptr;
  Rebirth rebirth;
  rebirth.saved = &saved;
  rebirth.object = ResidentObject(intro->objectId);
  if (rebirth.object == nullptr) return nullptr;
  if (saved.linkedIntroId != 0 && FindInstanceByIntroID(saved.linkedIntroId) == nullptr) return nullptr;
  rebirth.placement = intro;
  rebirth.placed = true;
  rebirth.placementUnitId = static_cast<uint16_t>(unit->unitId);
  // Only a saved position is relative to the unit origin; the placement's own is used as it
  // stands. With the origin at (100, 0, 50), a saved (2, 0, 3) becomes (102, 0, 53), while a
  // placement at (40, 0, 7) stays there.
  rebirth.position = saved.hasPosition ? FromUnitOrigin(saved.position, unit)
                                       : Vector3{intro->position[0], intro->position[1], intro->position[2], 0.0f};
  // Chosen separately from the position, so a record may combine a saved rotation with the
  // placement's position, or the reverse.
  rebirth.rotation = EulerOf(saved.hasRotation ? saved.rotation
                                               : Vector3{intro->rotation[0], intro->rotation[1], intro->rotation[2], 0.0f});
  return RebearAny(rebirth, completed);
}

}  // namespace zyn
