/*
 * Builds composite and section instances, either from a placement record or from a loaded object
 * with an optional parent. Both births share one order: slot, initialisation, components, unit,
 * family birth handler, network callbacks, then collision world and animation. A section starts
 * its script while its components are made, whereas a composite waits until the family handler has
 * run. Removal only sets flags here and leaves the rest to the general path.
 */
#include "engine/instance/lifecycle/UberBirth.h"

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
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/InstanceScriptParts.h"
#include "engine/instance/uber/InstanceUberObjects.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/lifecycle/SpawnerIntroLink.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/instance/units/IntroRecord.h"

namespace zyn {

namespace {

constexpr EventId kUberIntroduced = MakeEventId("evInstanceIntroduced");
constexpr EventId kUberBirthed = MakeEventId("evInstanceBirthed");
// The header's second flag word: the object component keeps flag 0x8000.
constexpr uint32_t kUberHeaderSetsFlag8000 = 0x200000;
constexpr uint32_t kUberObjectFlag8000 = 0x8000;
// A placement's replica is made in network mode 1 when the object or the placement asks.
constexpr uint8_t kUberNetIntroReplica = 1;
// Either flag is enough: a placement with network flag 0x01 asks for a replica even when its
// object's flag word lacks 0x4000000.
constexpr uint32_t kUberHeaderIntroReplicas = 0x4000000;
constexpr uint8_t kUberIntroReplicated = 0x01;
// The network creation flag of a birth that starts scripts.
constexpr uint32_t kUberNetStartScripts = 0x10;
// State flags every uber birth ends with.
constexpr uint32_t kUberBornFlags = ObjectComponent::kInitialised | ObjectComponent::kBorn;

bool IsComposite(const ObjectData& data) { return FamilyOfRecord(data.familyRecord) == kUberCompositeFamily; }

// The family's handlers, then its creation callback.
void RunFamilyBirth(Instance& instance) {
  ObjectComponent* object = GetObjectComponent(&instance);
  if (object == nullptr) return;
  // The install has to come first, because handlers.birth is read from what it fills in.
  object->InstallObjectFamilyHandlers();
  if (object->handlers.birth != nullptr) object->handlers.birth(&instance, GetFrameTimeScale().Record());
}

// A composite's scripts start through it (its sections' with them), with the given script.
void StartCompositeScripts(Instance& instance, const void* script, void* scriptObject) {
  if (Instance::Query(&instance, kQueryIsUberComposite) == 0) return;
  instance.flags |= Instance::kUberDriven;
  instance.StartScripts(script, scriptObject);
}

// A refused birth drops the reference its caller took on the script object.
Instance* Refuse(void* scriptObject) {
  if (scriptObject != nullptr) InstanceScriptPartsSlot().Get().ReleaseArgument(scriptObject);
  return nullptr;
}

// Both unit ids start out equal; an instance without a stream component is left as it is.
void SetUnit(Instance& instance, uint16_t unitId) {
  if (StreamComponent* stream = GetStreamComponent(&instance)) stream->placementUnitId = stream->currentUnitId = unitId;
}

}  // namespace

// Reads the drawable entry from the object component's block, so a section's block must be
// assigned before the call. The script object's reference is handed on once: to the script start
// for a section that starts scripts, otherwise to the component creation.
void CreateUberComponentsFromBlock(Instance& instance, void* scriptObject, bool startScripts, bool composite) {
  const ObjectComponent* object = GetObjectComponent(&instance);
  const void* drawable = object != nullptr ? object->block.Definition(ComponentWord::kDrawable) : nullptr;
  // The drawable definition opens with a 32-bit word that is passed on as the model; 0 is passed
  // when there is no entry.
  const uint32_t model = drawable != nullptr ? *static_cast<const uint32_t*>(drawable) : 0;
  const bool startsOwnScript = startScripts && !composite;
  // The script start takes over the reference; otherwise the creation releases it.
  CreateComponentsFromBlock(instance, startsOwnScript ? nullptr : scriptObject, 1, model, false);
  if (drawable == nullptr && composite) InstanceActivationPartsSlot().Get().HideDrawable(instance);
  if (!startsOwnScript) return;
  const IntroComponent* intro = GetIntroComponent(&instance);
  const IntroRecord* placement = intro != nullptr ? intro->placementRecord : nullptr;
  instance.StartScripts(placement != nullptr ? placement->scriptOverride.Get() : nullptr, scriptObject);
}

// The checks that can refuse come before anything is built, and each refusal gives up the script
// object's reference. After the slot is taken the birth runs to its end.
Instance* BirthUberFromIntro(IntroRecord& record, uint16_t unitId, void* scriptObject, bool force,
                             const NetBirthRecord* net, const Vector3* at, const Euler* turned) {
  // With force the id is not looked up, so an instance already live under it does not stop the
  // birth.
  if (!force && FindInstanceByIntroID(record.uniqueId) != nullptr) return Refuse(scriptObject);
  const ObjectRecord* resident = IsObjectResident(record.objectId);
  if (resident == nullptr || resident->state != kObjectResident) return Refuse(scriptObject);
  const ObjectData& data = resident->facts;
  if ((data.flagWord & ObjectData::kNeverBorn) != 0) {
    // Marked born although no instance is made, so the placement counts as dealt with.
    record.birthFlags |= kIntroBorn;
    return Refuse(scriptObject);
  }
  const bool composite = IsComposite(data);
  Instance* instance = AllocateInstance();
  if (instance == nullptr) return Refuse(scriptObject);
  // Marked only once a slot is in hand; a birth that finds none free leaves the placement's flags
  // as they were.
  record.birthFlags |= kIntroBorn;
  InstanceBirthSteps& steps = InstanceBirthStepsSlot().Get();
  // Position and rotation are overridden separately: a caller that gives only a position still
  // gets the placement's rotation.
  const Vector3 position = at != nullptr ? *at : IntroVector(record.position);
  const void* birthParams = record.birthParameters.Get();
  InitInstance(*instance, &data, 0, record.uniqueId, nullptr, birthParams, position,
               turned != nullptr ? *turned : IntroRotation(record));
  // Adopted before the components, the family handler and the network callbacks, so those steps
  // already find the handle in place.
  if (net != nullptr && net->mode == NetBirthRecord::kAdoptHandle) instance->netHandle = net->handle;
  if (!composite) AssignObjectComponentBlock(*instance);
  // A composite's script object is held back here, since passing it would release the reference
  // that StartCompositeScripts needs later.
  CreateUberComponentsFromBlock(*instance, composite ? nullptr : scriptObject, !composite, composite);
  instance->placementNumber = record.placementNumber;
  if (IntroComponent* intro = GetIntroComponent(instance)) {
    // The component keeps the record's address, so the record must stay in place for as long as
    // the instance uses it.
    intro->placementRecord = &record;
    intro->position = instance->position;
  }
  instance->previousPosition = position;
  SetUnit(*instance, unitId);  // before the family birth, so a composite's sections are born in the unit
  if (InstanceDrawable* drawable = InstanceDrawable::Of(instance)) drawable->TakePlacement(&record, unitId);
  RunFamilyBirth(*instance);
  if (birthParams != nullptr) RunBirthDataHandler(*instance, birthParams);
  // The mode must equal 1 exactly here, while a spawn birth tests it as a bit mask.
  if (net != nullptr && net->mode == kUberNetIntroReplica &&
      ((data.flagWord & kUberHeaderIntroReplicas) != 0 || (record.networkFlags & kUberIntroReplicated) != 0))
    steps.CreateNetObject(*instance, kUberNetIntroReplica);
  steps.RunNetCallbacks(*instance);
  // The sections are born in the family birth above, so an earlier start would not reach them.
  if (composite) StartCompositeScripts(*instance, record.scriptOverride.Get(), scriptObject);
  // Restored once components and handlers exist to receive the state, and before the instance
  // enters the collision world.
  RestoreSavedState(*instance);
  steps.EnterCollisionWorld(*instance);
  if (EventManager* events = GetEventManager()) events->SendMessage(instance, kUberIntroduced, 0);
  if (ObjectComponent* object = GetObjectComponent(instance)) {
    object->stateFlags |= kUberBornFlags;
    if ((record.birthFlags & kIntroKeepsState) != 0) object->stateFlags |= ObjectComponent::kKeepsState;
    if ((data.flagWord & kUberHeaderSetsFlag8000) != 0) object->stateFlags |= kUberObjectFlag8000;
  }
  AskIntroVisibility(*instance, record);
  // Comes after the placement's own visibility request, so the object's hidden flag is applied
  // last.
  if ((data.headerFlags & kHeaderIntroHidden) != 0) InstanceActivationPartsSlot().Get().HideDrawable(*instance);
  steps.StartAnimation(*instance);
  steps.NotifyBirthWaiters(*instance);
  return instance;
}

// Unlike a placement birth, this one has no record to mark, no saved state to restore and no
// script object to release. A parent takes precedence over the arguments for place, unit and birth
// parameters.
Instance* BirthUberObjectInstance(Instance* parent, const ObjectData* objectData, uint16_t unitId,
                                  const Vector3* position, const Euler* rotation, const void* birthParams,
                                  bool startScripts, const NetBirthRecord* net) {
  if (objectData == nullptr || (objectData->flagWord & ObjectData::kNeverBorn) != 0) return nullptr;
  Instance* instance = AllocateInstance();
  if (instance == nullptr) return nullptr;
  InstanceBirthSteps& steps = InstanceBirthStepsSlot().Get();
  // Without a parent or a given place, the instance is born at the origin with zero rotation.
  Vector3 at = position != nullptr ? *position : Vector3{};
  Euler turned = rotation != nullptr ? *rotation : Euler{0, 0, 0, kEulerOrderDefault};
  const IntroPlacement* placement = nullptr;
  const void* params = birthParams;
  if (parent != nullptr) {
    // The parent's place replaces a position and rotation the caller gave as well.
    at = parent->position;
    turned = parent->rotation;
    if (GetIntroComponent(parent) != nullptr) {
      const SpawnerIntro intro = IntroOfSpawner(*parent);
      placement = intro.placement;
      // Replaces the caller's parameters even when the parent's pointer is null.
      params = intro.birthParams;
    }
    if (const StreamComponent* stream = GetStreamComponent(parent)) unitId = stream->currentUnitId;
  }
  // There is no placement id to take, so the instance gets a generated one.
  InitInstance(*instance, objectData, 0, steps.NextGeneratedId(), placement, params, at, turned);
  if (net != nullptr && net->mode == NetBirthRecord::kAdoptHandle) instance->netHandle = net->handle;
  // Set before components, scripts and the family handler run, so they can find the spawner.
  instance->spawner = parent;
  const bool composite = IsComposite(*objectData);
  const bool sectionScripts = startScripts && !composite;
  if (!composite) AssignObjectComponentBlock(*instance);
  CreateUberComponentsFromBlock(*instance, nullptr, sectionScripts, composite);
  SetUnit(*instance, unitId);
  RunFamilyBirth(*instance);
  // Parameters taken from a parent are kept in the intro but not run through the handler; only a
  // birth without a parent does that.
  if (parent == nullptr && params != nullptr) RunBirthDataHandler(*instance, params);
  // The mode bits pass through unchanged, and a section that starts scripts adds 0x10 to them.
  if (net != nullptr && (net->mode & NetBirthRecord::kCreateReplica) != 0)
    steps.CreateNetObject(*instance, net->mode | (sectionScripts ? kUberNetStartScripts : 0));
  steps.RunNetCallbacks(*instance);
  if (composite) StartCompositeScripts(*instance, nullptr, nullptr);
  Instance::SendMessage(instance, kUberBirthed, nullptr);
  // Waiters are told before the collision entry and the born flags, the reverse of a placement
  // birth, so they must not count on either here.
  steps.NotifyBirthWaiters(*instance);
  steps.EnterCollisionWorld(*instance);
  if (ObjectComponent* object = GetObjectComponent(instance)) object->stateFlags |= kUberBornFlags;
  steps.StartAnimation(*instance);
  return instance;
}

bool RemoveUberObjectInstance(Instance& instance, RemovalKind, bool) {
  // Set before anything else: the family callback then deletes the uber record instead of
  // making a composite, and it runs whatever the instance's other flags say.
  if (ObjectComponent* object = GetObjectComponent(&instance))
    object->stateFlags |= ObjectComponent::kBeingRemoved | ObjectComponent::kRunsOnRemove;
  return false;
}

}  // namespace zyn
