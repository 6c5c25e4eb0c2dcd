/*
 * Builds a live instance from object data in three stages: a common initialisation fills the slot
 * and creates the first components, a finishing pass adds what the object data asks for and
 * installs the family handlers, and the birth function then announces the result. Work owned by
 * other subsystems goes through the installed InstanceBirthSteps, whose calls are interleaved with
 * the local ones in a fixed order. Uber families leave this path early and are born by the uber
 * objects service. The At and Attached forms only fill in arguments for BirthObjectInstance.
 */
#include "engine/instance/lifecycle/InstanceBirth.h"

#include "engine/core/events/EventId.h"
#include "engine/instance/lifecycle/BirthDataHandlers.h"
#include "engine/instance/componentcore/ComponentCreation.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/events/InstanceEffectsFrame.h"
#include "engine/instance/lifecycle/InstanceBirthSteps.h"
#include "engine/instance/lifecycle/SpawnerIntroLink.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/uber/InstanceUberObjects.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"

namespace zyn {

namespace {

constexpr EventId kInstanceBirthed = MakeEventId("evInstanceBirthed");
// Creation flags the object births add to the network mode.
constexpr uint32_t kNetRunEffects = 0x20;
constexpr uint32_t kNetStartScripts = 0x10;

// Enough to birth instances with no other subsystem installed: every step is empty except the id
// counter, which starts at 1.
class LeastInstanceBirthSteps final : public InstanceBirthSteps {
 public:
  uint32_t NextGeneratedId() override { return nextId_++; }
  // The counter never moves back, which would hand out ids already in use: with 5 next, a floor of
  // 9 makes the next id 9, while a floor of 3 leaves it at 5.
  void RaiseNextGeneratedId(uint32_t floor) override { nextId_ = floor > nextId_ ? floor : nextId_; }
  void TakeObjectUse(Instance&) override {}
  void OnInstanceCreated(Instance&) override {}
  void CreateEngineComponents(Instance&, const IntroPlacement*, uint32_t) override {}
  void CreateSpawnEngineComponents(Instance&, uint32_t) override {}
  void OnInstanceBirth(Instance&) override {}
  void CreateDataComponents(Instance&) override {}
  void EnterCollisionWorld(Instance&) override {}
  void SetUpEffects(Instance&) override {}
  void SetUpMarkupAndGraphs(Instance&) override {}
  void OnInstanceInitialised(Instance&) override {}
  void CreateNetObject(Instance&, uint32_t) override {}
  void RunNetCallbacks(Instance&) override {}
  void StartAnimation(Instance&) override {}
  void NotifyBirthWaiters(Instance&) override {}
  void RegisterWithActionGraphs(Instance&) override {}

 private:
  uint32_t nextId_ = 1;
};

// Null object data reads as no flags set, so callers can test bits without a null check of their
// own.
uint32_t SecondFlags(const ObjectData* data) { return data != nullptr ? data->flagWord : 0; }
uint32_t FirstFlags(const ObjectData* data) { return data != nullptr ? data->headerFlags : 0; }

}  // namespace

// The least steps are constructed before the slot that holds them and, as function statics,
// outlive it.
ServiceSlot<InstanceBirthSteps>& InstanceBirthStepsSlot() {
  static LeastInstanceBirthSteps least;
  static ServiceSlot<InstanceBirthSteps> slot(least);
  return slot;
}

namespace {

// The common initialisation; a spawn creates fewer engine components before its block.
void InitInstanceAs(bool spawn, Instance& instance, const ObjectData* objectData, uint32_t modelIndex,
                    uint32_t uniqueId, const IntroPlacement* placement, const void* birthParams,
                    const Vector3& position, const Euler& rotation) {
  InstanceBirthSteps& steps = InstanceBirthStepsSlot().Get();
  // Object data and family record are set before the first step runs, since the steps receive
  // nothing but the instance to work from.
  instance.objectData = objectData;
  instance.objectRecord = objectData != nullptr ? objectData->familyRecord : nullptr;
  steps.TakeObjectUse(instance);
  instance.position = position;
  instance.rotation = rotation;
  instance.uniqueId = uniqueId;
  // The id must be stored first, because the insertion is given only the instance.
  InsertUniqueId(instance);
  steps.OnInstanceCreated(instance);
  CreateStreamComponent(instance);
  IntroComponent* intro = CreateIntroComponent(instance);
  if (spawn) {
    steps.CreateSpawnEngineComponents(instance, modelIndex);
  } else {
    steps.CreateEngineComponents(instance, placement, modelIndex);
  }
  ObjectComponent* object = CreateObjectComponent(instance);
  // Equal current and previous transforms keep a new instance from appearing to have moved from
  // whatever the slot held before.
  instance.previousPosition = position;
  instance.previousRotation = rotation;
  // A missing intro or object component is tolerated; the birth goes on without that part of the
  // set-up.
  if (intro != nullptr) {
    intro->position = position;
    intro->introRecord = placement;
    intro->birthParams = birthParams;
  }
  if (object != nullptr) {
    object->InstallDefaultHandlers();  // until the family's own set, if it registered one, replaces them
    object->stateFlags |= ObjectComponent::kInitialised;
    // Copies a header bit into the state word under a different name; null object data leaves it
    // clear.
    if ((FirstFlags(objectData) & ObjectComponent::kHeaderSetsFlag800) != 0) object->stateFlags |= ObjectComponent::kHeaderFlag200;
  }
  CreateGameFlagComponent(instance);
  steps.OnInstanceBirth(instance);
  instance.objectTuning = objectData != nullptr ? objectData->tuning : Instance::kDefaultObjectTuning;
  // Clears any handle left in the slot, so a network handle can only be adopted after this
  // function has returned.
  instance.netHandle = 0;
}

}  // namespace

void InitInstance(Instance& instance, const ObjectData* objectData, uint32_t modelIndex, uint32_t uniqueId,
                  const IntroPlacement* placement, const void* birthParams, const Vector3& position,
                  const Euler& rotation) {
  InitInstanceAs(false, instance, objectData, modelIndex, uniqueId, placement, birthParams, position, rotation);
}

// Passes a null placement, so the intro component of a spawn refers to no placement record.
void InitSpawnedInstance(Instance& instance, const ObjectData* objectData, uint32_t modelIndex, uint32_t uniqueId,
                         const void* birthParams, const Vector3& position, const Euler& rotation) {
  InitInstanceAs(true, instance, objectData, modelIndex, uniqueId, nullptr, birthParams, position, rotation);
}

// Expects an instance that has been through InitInstance or InitSpawnedInstance. Family handlers
// are installed after the components exist and before OnBirth, so a family that registered its own
// set has it in place for that call.
void FinishInstanceBirth(Instance& instance, bool runEffects) {
  InstanceBirthSteps& steps = InstanceBirthStepsSlot().Get();
  steps.CreateDataComponents(instance);
  // Objects whose header lists component definitions get those components now.
  if (AssignObjectComponentBlock(instance)) CreateComponentsFromBlock(instance, nullptr, 0, 0, true);
  // Taken again after component creation, so that a transform changed by those steps does not
  // count as movement.
  instance.previousPosition = instance.position;
  instance.previousRotation = instance.rotation;
  ObjectComponent* object = GetObjectComponent(&instance);
  if (object != nullptr) object->InstallObjectFamilyHandlers();
  // Player objects are left out of this registration.
  if ((SecondFlags(instance.objectData) & ObjectData::kPlayerObject) == 0) steps.EnterCollisionWorld(instance);
  if (object != nullptr) object->OnBirth(GetFrameTimeScale().Record());
  if (runEffects) {
    CountInstanceEffect(InstanceEffectCount::kBirthEffects);
    steps.SetUpEffects(instance);
  }
  steps.SetUpMarkupAndGraphs(instance);
  steps.OnInstanceInitialised(instance);
}

// Order matters throughout: checks that can refuse the birth come before an id is drawn, network
// and unit data follow InitInstance because it resets or creates what they write to, and the
// announcements wait until FinishInstanceBirth is done.
Instance* BirthObjectInstance(Instance* spawner, const ObjectData* objectData, uint32_t modelIndex, bool runEffects,
                              uint16_t unitId, const Vector3* position, const Euler* rotation,
                              const void* birthParams, bool startScripts, const NetBirthRecord* net) {
  InstanceBirthSteps& steps = InstanceBirthStepsSlot().Get();
  // Tested ahead of the never-born flag and the slot allocation, so neither applies here to uber
  // families. A null result is passed on to the caller.
  if (objectData != nullptr && IsUberFamily(FamilyOfRecord(objectData->familyRecord))) {
    Instance* uber = UberObjectsSlot().Get().BirthObject(spawner, objectData, unitId, position, rotation, birthParams,
                                                         startScripts, net);
    if (uber != nullptr) steps.RegisterWithActionGraphs(*uber);
    return uber;
  }
  if ((SecondFlags(objectData) & ObjectData::kNeverBorn) != 0) return nullptr;
  Instance* instance = AllocateInstance();
  if (instance == nullptr) return nullptr;
  Vector3 at = position != nullptr ? *position : Vector3{};
  Euler turned = rotation != nullptr ? *rotation : Euler{0, 0, 0, kEulerOrderDefault};
  const IntroPlacement* placement = nullptr;
  const void* params = birthParams;
  // A spawner overrides the position and rotation passed in. Placement and birth parameters are
  // replaced only if it has an intro component, and the unit only if it has a stream component;
  // otherwise the arguments stand.
  if (spawner != nullptr) {
    at = spawner->position;
    turned = spawner->rotation;
    if (GetIntroComponent(spawner) != nullptr) {
      const SpawnerIntro intro = IntroOfSpawner(*spawner);
      placement = intro.placement;
      params = intro.birthParams;
    }
    if (const StreamComponent* stream = GetStreamComponent(spawner)) unitId = stream->currentUnitId;
  }
  // The generated id is drawn only once a slot is secured, so a refused birth uses up none.
  InitInstance(*instance, objectData, modelIndex, steps.NextGeneratedId(), placement, params, at, turned);
  if (net != nullptr && net->mode == NetBirthRecord::kAdoptHandle) instance->netHandle = net->handle;
  if (StreamComponent* stream = GetStreamComponent(instance)) stream->placementUnitId = stream->currentUnitId = unitId;
  instance->spawner = spawner;
  // Effects and scripts are added as bits to the mode: mode 0x02 with both wanted gives 0x02 |
  // 0x20 | 0x10 = 0x32. This runs before FinishInstanceBirth, so the replica is requested before
  // effects are set up.
  if (net != nullptr && (net->mode & NetBirthRecord::kCreateReplica) != 0)
    steps.CreateNetObject(*instance, net->mode | (runEffects ? kNetRunEffects : 0) | (startScripts ? kNetStartScripts : 0));
  FinishInstanceBirth(*instance, runEffects);
  steps.RunNetCallbacks(*instance);
  // Parameters taken over from a spawner are stored in the intro component but do not run the
  // handler; only a birth without spawner does.
  if (params != nullptr && spawner == nullptr) RunBirthDataHandler(*instance, params);
  Instance::SendMessage(instance, kInstanceBirthed, nullptr);
  steps.StartAnimation(*instance);
  steps.NotifyBirthWaiters(*instance);
  // Scripts start after the birth message, the animation start and the birth waiters, so they run
  // on an instance the others already know.
  if (startScripts) instance->StartScripts(nullptr, nullptr);
  steps.RegisterWithActionGraphs(*instance);
  return instance;
}

Instance* BirthObjectInstanceAt(uint16_t unitId, const Vector3& position, const Euler& rotation,
                                const void* birthParams, const ObjectData* objectData, uint32_t modelIndex,
                                bool runEffects, bool startScripts, const NetBirthRecord* net) {
  return BirthObjectInstance(nullptr, objectData, modelIndex, runEffects, unitId, &position, &rotation, birthParams,
                             startScripts, net);
}

// Unit 0 is only a fallback: the spawner's stream component, if present, supplies the real one. A
// null spawner would birth the object at the origin in unit 0.
Instance* BirthObjectInstanceAttached(Instance* spawner, const ObjectData* objectData, uint32_t modelIndex,
                                      bool runEffects, bool startScripts, const NetBirthRecord* net) {
  return BirthObjectInstance(spawner, objectData, modelIndex, runEffects, 0, nullptr, nullptr, nullptr, startScripts,
                             net);
}

}  // namespace zyn
