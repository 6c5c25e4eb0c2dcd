/*
 * Turns a spawn request into a living instance. The request may point to saved records, a
 * placement, another instance or plain values, and small helpers each settle one question from
 * these sources in a fixed order of preference: placement, parameters, object data, units, place
 * and id. BirthFromSpawnRequest settles what can refuse the birth first, then takes a slot, fills
 * the instance, makes its components and runs the callbacks, scripts and messages. A birth from a
 * saved record ends by restoring the saved collision switch, data and state.
 */
#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/lifecycle/BirthDataHandlers.h"
#include "engine/instance/componentcore/ComponentCreation.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/lifecycle/InstanceActivationParts.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceBirthSteps.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemovalSteps.h"
#include "engine/instance/lifecycle/InstanceSpawnRequest.h"
#include "engine/instance/uber/InstanceUberObjects.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/InstanceSplineParts.h"
#include "engine/instance/lifecycle/IntroRecordLookups.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/lifecycle/SavedBirthRecord.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {

namespace {

constexpr EventId kSpawnIntroduced = MakeEventId("evInstanceIntroduced");
// Creation flags a spawn adds to the network mode: scripts start; effects run.
constexpr uint32_t kSpawnNetStartScripts = 0x10;
constexpr uint32_t kSpawnNetExtra = 0x20;
// Network modes that ask for a replicated object, and the one that needs the object's or the
// placement's permission.
constexpr uint8_t kSpawnNetReplicaModes = 0x07;
constexpr uint8_t kSpawnNetIntroMode = 0x01;
constexpr uint32_t kHeaderSpawnReplicas = 0x4000000;
constexpr uint8_t kPlacementReplicated = 0x01;
// The collide component's flag a saved instance comes back with: its collision was off.
constexpr uint32_t kSavedCollisionOff = InstanceActivationParts::kCollideWasOff;

Vector3 SpawnOffset(const Vector3& a, const Vector3& b) { return Vector3{a.x + b.x, a.y + b.y, a.z + b.z, 0}; }

Euler SpawnSavedRotation(const SavedBirthRecord& saved) {
  return Euler{saved.rotation.x, saved.rotation.y, saved.rotation.z, kEulerOrderDefault};
}

// The origin the saved records' positions are relative to: the unit's origin record.
Vector3 SpawnUnitOrigin(const StreamUnit* unit) {
  // Any missing link gives a zero origin, which leaves a saved position as it is.
  if (unit == nullptr || unit->unitData == nullptr || unit->unitData->header == nullptr) return {};
  const StoredVector* origin = unit->unitData->header->origin;
  return origin != nullptr ? Vector3{origin->x, origin->y, origin->z, 0} : Vector3{};
}

// Step 1: the placement record the request stands for, if any.
IntroRecord* SpawnPlacement(const SpawnRequest& request) {
  // The first source present decides, even when its lookup finds nothing: a saved record whose
  // placement is not found gives null and does not fall through to the next source. The first form
  // looks in the record's placement unit, which can differ from the unit the instance was in.
  if (request.unitRef != nullptr)
    return FindUnitIntro(static_cast<int32_t>(request.unitRef->placementUnitId), request.unitRef->uniqueId);
  if (request.secondRef != nullptr) return FindIntroInUnit(request.unit, request.secondRef->uniqueId);
  if (request.placement != nullptr) return const_cast<IntroRecord*>(request.placement);
  if (request.instance != nullptr)
    if (const IntroComponent* intro = GetIntroComponent(request.instance))
      return const_cast<IntroRecord*>(intro->placementRecord);
  return nullptr;
}

const void* SpawnBirthParams(const SpawnRequest& request, const IntroRecord* placement) {
  // The request's own parameters win, then those of the instance it names, then the placement's. A
  // spawning instance thus passes its parameters on unless the request overrides them.
  if (request.birthParams != nullptr) return request.birthParams;
  if (request.instance != nullptr)
    if (const IntroComponent* intro = GetIntroComponent(request.instance))
      if (intro->birthParams != nullptr) return intro->birthParams;
  return placement != nullptr ? placement->birthParameters.Get() : nullptr;
}

const ObjectData* SpawnObjectData(const SpawnRequest& request, const IntroRecord* placement) {
  if (request.objectData != nullptr) return request.objectData;
  uint32_t objectId = 0;
  // The saved record's object id is preferred to the placement's. Id 0 means no object, and an
  // object that is not fully resident also gives null, which makes the birth fail.
  if (request.unitRef != nullptr) {
    objectId = request.unitRef->objectId;
  } else if (placement != nullptr) {
    objectId = placement->objectId;
  }
  if (objectId < 1) return nullptr;
  const ObjectRecord* object = IsObjectResident(objectId);
  return object != nullptr && object->state == kObjectResident ? &object->facts : nullptr;
}

// Step 4: {current unit, placement unit}; false when the request names none.
bool SpawnUnits(const SpawnRequest& request, int32_t units[2]) {
  if (request.unitRef != nullptr) {
    units[0] = request.unitRef->unitId;
    units[1] = static_cast<int32_t>(request.unitRef->placementUnitId);
    return true;
  }
  if (request.secondRef != nullptr) {
    // This record gives one unit for both numbers, while the first kind keeps the placement unit
    // apart.
    units[0] = units[1] = request.secondRef->unitId;
    return true;
  }
  if (request.instance != nullptr) {
    if (const StreamComponent* stream = GetStreamComponent(request.instance)) {
      units[0] = units[1] = stream->currentUnitId;
      return true;
    }
  }
  // Numbers below 1 count as not given. {12, 0} gives current and placement unit 12, and {12, 15}
  // gives current unit 12 and placement unit 15.
  if (request.unitNumbers[0] < 1) return false;
  units[0] = units[1] = request.unitNumbers[0];
  if (request.unitNumbers[1] >= 1) units[1] = request.unitNumbers[1];
  return true;
}

// Step 6: where the instance goes.
void SpawnPlace(const SpawnRequest& request, const IntroRecord* placement, Vector3& position, Euler& rotation) {
  // Both must be given; a request with just one of them has it ignored and goes on to the other
  // sources.
  if (request.position != nullptr && request.rotation != nullptr) {
    position = *request.position;
    rotation = *request.rotation;
    return;
  }
  const SavedBirthRecord* saved = request.unitRef != nullptr ? request.unitRef : request.secondRef;
  if (saved != nullptr) {
    const Vector3 origin = SpawnUnitOrigin(request.unit);
    // Position and rotation fall back to the placement separately. Saved positions are relative to
    // the unit: (5, 0, 2) with an origin of (100, 0, 50) becomes (105, 0, 52). The placement's
    // position is used without this offset.
    position = saved->hasPosition   ? SpawnOffset(saved->position, origin)
               : placement != nullptr ? IntroVector(placement->position)
                                      : Vector3{};
    rotation = saved->hasRotation     ? SpawnSavedRotation(*saved)
               : placement != nullptr ? IntroRotation(*placement)
                                      : Euler{0, 0, 0, kEulerOrderDefault};
    return;
  }
  if (request.instance != nullptr) {
    position = request.instance->position;
    rotation = request.instance->rotation;
    return;
  }
  // With no source at all, the caller's zero position and default rotation are left unchanged.
  if (placement != nullptr) {
    position = IntroVector(placement->position);
    rotation = IntroRotation(*placement);
  }
}

uint32_t SpawnUniqueId(const SpawnRequest& request, const IntroRecord* placement, InstanceBirthSteps& steps) {
  if (request.uniqueId > 0) return static_cast<uint32_t>(request.uniqueId);
  if (request.unitRef != nullptr) return request.unitRef->uniqueId;
  if (request.secondRef != nullptr) return request.secondRef->uniqueId;
  // The placement's id is reused when no other instance is involved. When the request names an
  // instance, the placement may be that instance's own, and sharing its id would give two
  // instances the same one.
  if (placement != nullptr && request.instance == nullptr) return placement->uniqueId;
  return steps.NextGeneratedId();
}

bool SpawnAllowsReplica(uint8_t mode, const ObjectData* data, const IntroRecord* placement) {
  // Mode 0x02 is allowed at once, 0x01 and 0x03 need the permission of the object or the
  // placement, and 0x08 is refused because none of the replica bits is set.
  if ((mode & kSpawnNetReplicaModes) == 0) return false;
  if ((mode & kSpawnNetIntroMode) == 0) return true;
  return (data->flagWord & kHeaderSpawnReplicas) != 0 ||
         (placement != nullptr && (placement->networkFlags & kPlacementReplicated) != 0);
}

// Step 14: a re-birth from a saved record takes back its collision switch, its saved data and
// its state; an instance that keeps its state takes its records out of the pool.
void TakeBackSavedRecord(Instance& instance, SpawnRequest& request) {
  // The caller must have made sure that at least one of the two records is present; the first is
  // preferred when both are.
  const SavedBirthRecord& saved = request.unitRef != nullptr ? *request.unitRef : *request.secondRef;
  InstanceActivationParts& parts = InstanceActivationPartsSlot().Get();
  uint32_t collide = 0;
  if (parts.FindCollideFlags(instance, collide)) {
    // The switch may alter the component's flags, so they are read again before the saved mark is
    // taken out; writing back the earlier value could undo the switch.
    parts.SwitchCollision(instance, (collide & kSavedCollisionOff) == 0);
    if (parts.FindCollideFlags(instance, collide)) parts.SetCollideFlags(instance, collide & ~kSavedCollisionOff);
  }
  // Must come before the records are dropped below, since it reads the message and state bytes out
  // of the saved record.
  ApplySavedData(instance, saved.message, saved.messageBytes, saved.state, saved.stateBytes);
  const ObjectComponent* object = GetObjectComponent(&instance);
  if (object != nullptr && (object->stateFlags & ObjectComponent::kKeepsState) != 0) {
    InstanceRemovalStepsSlot().Get().DropSavedRecords(instance);
    // Written into the caller's request, which is how the caller learns that the records have left
    // the pool.
    request.flags |= SpawnRequest::kSavedRecordsDropped;
  }
}

}  // namespace

Instance* BirthFromSpawnRequest(SpawnRequest& request) {
  InstanceBirthSteps& steps = InstanceBirthStepsSlot().Get();
  IntroRecord* placement = SpawnPlacement(request);
  const void* birthParams = SpawnBirthParams(request, placement);
  // The test applies to requests that name a placement and must run before the born mark is set. A
  // taken placement is marked born even when the request is refused.
  if (request.placement != nullptr && placement != nullptr && IsIntroRecordTaken(*placement)) {
    placement->birthFlags |= kIntroBorn;
    if ((request.flags & SpawnRequest::kEvenWhenTaken) == 0) return nullptr;
  }
  const ObjectData* data = SpawnObjectData(request, placement);
  if (data == nullptr) return nullptr;
  // A nonzero kind overrides the family of the object's record, and this value later picks the
  // handlers and the uber path.
  const uint32_t family = request.kind != 0 ? request.kind : FamilyOfRecord(data->familyRecord);
  if ((data->flagWord & ObjectData::kNeverBorn) != 0) {
    // Marking the placement born although nothing is created records it as dealt with.
    if (placement != nullptr) placement->birthFlags |= kIntroBorn;
    return nullptr;
  }
  int32_t units[2] = {0, 0};
  if (!SpawnUnits(request, units)) return nullptr;
  // All the refusals that depend on the request come before this, so none of them has a slot to
  // give back. From here on nothing fails.
  Instance* instance = AllocateInstance();
  if (instance == nullptr) return nullptr;
  const bool attach = (request.flags & SpawnRequest::kAttach) != 0;
  if (attach) {
    instance->flags |= Instance::kAttached;
  } else if (family == kUberCompositeFamily) {
    instance->flags |= Instance::kUberDriven;
  }

  Vector3 position = {};
  Euler rotation = {0, 0, 0, kEulerOrderDefault};
  SpawnPlace(request, placement, position, rotation);
  const uint32_t modelIndex = request.modelIndex == SpawnRequest::kNoModel ? 0 : request.modelIndex;
  InitSpawnedInstance(*instance, data, modelIndex, SpawnUniqueId(request, placement, steps), birthParams, position,
                      rotation);
  if (request.netRecord != nullptr && request.netRecord->mode == NetBirthRecord::kAdoptHandle)
    instance->netHandle = request.netRecord->handle;
  // The same request field serves two roles: an attached instance takes it as parent, whose flags
  // then also decide about its removal, while any other keeps it as spawner.
  if (attach) {
    instance->parent = request.instance;
  } else {
    instance->spawner = request.instance;
  }
  ObjectComponent* object = GetObjectComponent(instance);
  if (placement != nullptr) {
    placement->birthFlags |= kIntroBorn;
    instance->placementNumber = placement->placementNumber;
    // The flag is copied from the placement before the birth callback runs, and
    // TakeBackSavedRecord checks it at the end.
    if (object != nullptr && (placement->birthFlags & kIntroKeepsState) != 0)
      object->stateFlags |= ObjectComponent::kKeepsState;
    if ((placement->introFlags & kIntroSetsIntroFlagged) != 0) instance->flags |= Instance::kIntroFlagged;
  }
  GetOrCreateUserDataComponent(*instance);
  if (StreamComponent* stream = GetStreamComponent(instance)) {
    // The unload of a unit's part finds its instances by this current unit together with the
    // placement record stored below.
    stream->currentUnitId = static_cast<uint16_t>(units[0]);
    stream->placementUnitId = static_cast<uint16_t>(units[1]);
  }
  if (IntroComponent* intro = GetIntroComponent(instance)) intro->placementRecord = placement;
  if (placement != nullptr && (placement->birthFlags & kIntroFollowsSpline) != 0)
    InstanceSplinePartsSlot().Get().CreateAtBirth(*instance, *placement);

  if (request.netRecord != nullptr && SpawnAllowsReplica(request.netRecord->mode, data, placement)) {
    // A mode of 0x02 with scripts starting and the extra set gives 0x32.
    const uint32_t flags = request.netRecord->mode |
                           ((request.flags & SpawnRequest::kStartScriptsFlag) != 0 ? kSpawnNetStartScripts : 0) |
                           (request.netExtra != 0 ? kSpawnNetExtra : 0);
    steps.CreateNetObject(*instance, flags);
  }

  FillComponentBlockForSpawn(*instance, request);
  if (object != nullptr) {
    // An attached instance gets the default handlers and, further down, no birth callback; its
    // family's behaviour is not installed.
    if (attach) {
      object->InstallDefaultHandlers();
    } else {
      object->InstallFamilyHandlers(family);
    }
  }
  // The spawn's one reference to the script argument is dropped by StartScripts, its last user.
  CreateComponentsFromBlock(*instance, nullptr, 0, modelIndex, false);
  // Without a filled component block the components come from the object's data instead, followed
  // by the initialised step. This also covers an instance that has no object component.
  if (object == nullptr || object->block.count == 0) {
    steps.CreateDataComponents(*instance);
    steps.OnInstanceInitialised(*instance);
  }
  if (!attach && object != nullptr) {
    // The uber composite family has its birth handler called directly, past OnBirth, and may have
    // none.
    if (family == kUberCompositeFamily) {
      if (object->handlers.birth != nullptr) object->handlers.birth(instance, GetFrameTimeScale().Record());
    } else {
      object->OnBirth(GetFrameTimeScale().Record());
    }
  }

  steps.RunNetCallbacks(*instance);
  instance->StartScripts(placement != nullptr ? placement->scriptOverride.Get() : nullptr, request.scriptArgument);
  if (placement != nullptr) AskIntroVisibility(*instance, *placement);
  if (birthParams != nullptr) RunBirthDataHandler(*instance, birthParams);
  // Runs after the birth callback, the scripts and the birth data handler, so the restored state
  // has the last word over what they set.
  RestoreSavedState(*instance);
  if ((request.flags & SpawnRequest::kSkipActionGraphs) == 0) steps.SetUpMarkupAndGraphs(*instance);
  // Sent once components, scripts and restored state are in place, so a receiver sees a complete
  // instance; the waiters are told after it.
  if (EventManager* events = GetEventManager()) events->SendMessage(instance, kSpawnIntroduced, 1);
  steps.NotifyBirthWaiters(*instance);
  steps.RegisterWithActionGraphs(*instance);
  // Comes after the general restore, so for a birth from a saved record the data held in that
  // record is applied on top.
  if (request.unitRef != nullptr || request.secondRef != nullptr) TakeBackSavedRecord(*instance, request);
  steps.StartAnimation(*instance);
  return instance;
}

}  // namespace zyn
