/*
 * Turns a unit's placement record into an instance in the world. BirthFromIntro first turns away
 * taken, non-resident and never-born records, then sends static and uber objects down their own
 * branches, and takes an ordinary object through allocation, initialization, placement and the
 * finishing steps. The kIntroBorn bit in the record outlives the call, and some refusals set it
 * while others leave it clear. Order matters in the ordinary path: components are created before
 * placement is written into them, and saved state is restored after scripts have started.
 */
#include "engine/instance/lifecycle/IntroBirth.h"

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/lifecycle/BirthDataHandlers.h"
#include "engine/instance/events/GameNotifier.h"
#include "engine/instance/lifecycle/InstanceActivationParts.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceBirthSteps.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/lifecycle/InstanceLightBirthSteps.h"
#include "engine/instance/InstanceSplineParts.h"
#include "engine/instance/uber/InstanceUberObjects.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/units/IntroRecord.h"

namespace zyn {

namespace {

constexpr EventId kInstanceIntroduced = MakeEventId("evInstanceIntroduced");
// The header's first flag word: the object takes the static intro path.
constexpr uint32_t kHeaderStaticIntro = 0x20000000;
// The header's second flag word: the object component keeps flag 0x8000.
constexpr uint32_t kHeaderSetsFlag8000 = 0x200000;
constexpr uint32_t kObjectFlag8000 = 0x8000;
// An intro birth creates its replicated object only in network mode 1, when the object or
// the record allows it.
constexpr uint8_t kNetIntroReplica = 1;
constexpr uint32_t kHeaderIntroReplicas = 0x4000000;
// Tested in the record's networkFlags, whereas kHeaderIntroReplicas is tested in the object's
// flagWord; either one is enough.
constexpr uint8_t kIntroReplicated = 0x01;

Vector3 ScaleOf(const IntroRecord& record) {
  // The stored scale counts only with birthFlags bit 0x04 set: {2, 2, 2} then gives (2, 2, 2, 0),
  // and without the bit the same numbers are ignored in favour of kUnscaled.
  return (record.birthFlags & kIntroHasScale) != 0 ? IntroVector(record.scale) : kUnscaled;
}

// The static intro path: an instance placed by its unit without announcement, family or
// the object's own components.
Instance* BirthStaticIntro(IntroRecord& record, const ObjectData* data, uint16_t unitId) {
  // Checked before allocation, so an unknown unit uses up no instance slot and leaves the born
  // mark clear.
  if (FindStreamUnit(unitId) == nullptr) return nullptr;
  Instance* instance = AllocateInstance();
  if (instance == nullptr) return nullptr;
  InstanceBirthSteps& steps = InstanceBirthStepsSlot().Get();
  // The id must be on the instance before InsertUniqueId, which receives nothing but the instance.
  // For the same reason the object pointers are set before TakeObjectUse.
  instance->uniqueId = record.uniqueId;
  InsertUniqueId(*instance);
  instance->objectData = data;
  instance->objectRecord = data->familyRecord;
  steps.TakeObjectUse(*instance);
  CreateStreamComponent(*instance);
  IntroComponent* intro = CreateIntroComponent(*instance);
  InstanceLightBirthStepsSlot().Get().CreateStaticComponents(*instance, ScaleOf(record));
  // Set once a slot has been obtained; the two null returns above leave the record as it was.
  record.birthFlags |= kIntroBorn;
  const Vector3 position = IntroVector(record.position);
  if (intro != nullptr) {
    intro->placementRecord = &record;
    intro->position = position;
  }
  instance->placementNumber = record.placementNumber;
  instance->position = instance->previousPosition = position;
  instance->rotation = instance->previousRotation = IntroRotation(record);
  // At birth the placement unit and the current unit are the same, here and in the ordinary path.
  if (StreamComponent* stream = GetStreamComponent(instance)) stream->placementUnitId = stream->currentUnitId = unitId;
  steps.RegisterWithActionGraphs(*instance);
  return instance;
}

}  // namespace

Vector3 IntroVector(const float (&v)[4]) { return Vector3{v[0], v[1], v[2], 0}; }

Euler IntroRotation(const IntroRecord& record) {
  // With bit 0x80 set, a stored rotation of {0.1, 0.2, 1.5} becomes {0, 0, 1.5}; without it all
  // three angles are kept. The order is kEulerOrderDefault either way.
  if ((record.introFlags & kIntroYawOnly) != 0) return Euler{0, 0, record.rotation[2], kEulerOrderDefault};
  return Euler{record.rotation[0], record.rotation[1], record.rotation[2], kEulerOrderDefault};
}

void AskIntroVisibility(Instance& instance, const IntroRecord& record) {
  // The notifier is asked only when the record has the bit, so other instances keep the visibility
  // they already have. A refusal changes drawable and collision but leaves the instance alive.
  if ((record.introFlags & kIntroAsksVisibility) == 0 || GetGameNotifier().ShowIntroInstance(instance)) return;
  InstanceActivationParts& parts = InstanceActivationPartsSlot().Get();
  parts.HideDrawable(instance);
  parts.SwitchCollision(instance, false);
}

bool IsIntroRecordTaken(const IntroRecord& record) {
  // The live lookup comes first, and the saved state is consulted only when no live instance is
  // found.
  if (FindInstanceByIntroID(record.uniqueId) != nullptr) return true;
  SavedIntroState& saved = SavedIntroStateSlot().Get();
  return saved.HasSavedInstanceRecord(record.uniqueId) || saved.IsIntroDead(record.uniqueId);
}

Instance* BirthFromIntro(const IntroBirthRequest& request) {
  IntroRecord* record = request.record;
  if (record == nullptr) return nullptr;
  // A forced request skips this test altogether, so it can give birth even though the id has a
  // saved record or a dead mark.
  if (!request.force && IsIntroRecordTaken(*record)) {
    record->birthFlags |= kIntroBorn;
    return nullptr;
  }
  const ObjectRecord* object = IsObjectResident(record->objectId);
  // Unlike the refusals around it, this one leaves the born mark clear: the object may become
  // resident later, and the record can then still be born.
  if (object == nullptr || object->state != kObjectResident) return nullptr;
  const ObjectData* data = &object->facts;
  if ((data->flagWord & ObjectData::kNeverBorn) != 0) {
    record->birthFlags |= kIntroBorn;
    return nullptr;
  }
  InstanceBirthSteps& steps = InstanceBirthStepsSlot().Get();
  // Either the object's header or the record itself can choose the static path. It is tested
  // before the family, so a static object of an uber family never reaches the uber births.
  if ((data->headerFlags & kHeaderStaticIntro) != 0 || (record->birthFlags & kIntroStaticPath) != 0)
    return BirthStaticIntro(*record, data, request.unitId);
  if (IsUberFamily(FamilyOfRecord(data->familyRecord))) {
    Instance* uber = UberObjectsSlot().Get().BirthFromIntro(*record, request.unitId, request.scriptArgument,
                                                            request.force, request.net, nullptr, nullptr);
    // An uber instance is registered here because this branch returns before the common
    // registration at the end.
    if (uber != nullptr) steps.RegisterWithActionGraphs(*uber);
    return uber;
  }

  Instance* instance = AllocateInstance();
  if (instance == nullptr) return nullptr;
  // Marked only after allocation succeeds, so a full instance array leaves the record available
  // for another attempt.
  record->birthFlags |= kIntroBorn;
  const Vector3 placed = IntroVector(record->position);
  const Vector3 position =
      (record->sceneFlags & kIntroUsesAlternativePosition) != 0 ? IntroVector(record->alternativePosition) : placed;
  const Euler rotation = IntroRotation(*record);
  const void* birthParams = record->birthParameters.Get();
  // Initialization gets the placed position, and the assignments further down put the instance at
  // its final one. With position (1, 2, 3), alternative (4, 2, 3) and sceneFlags bit 0x40,
  // InitInstance sees (1, 2, 3) and the instance ends at (4, 2, 3).
  InitInstance(*instance, data, 0, record->uniqueId, nullptr, birthParams, placed, rotation);
  if (TransformComponent* transform = TransformComponent::Of(instance)) {
    const Vector3 scale = ScaleOf(*record);
    transform->SetScale(Vector4{scale.x, scale.y, scale.z, scale.w});
    transform->SetDataFlag((data->headerFlags & kObjectNoAnimationList) != 0);
  }
  if (request.net != nullptr && request.net->mode == NetBirthRecord::kAdoptHandle) instance->netHandle = request.net->handle;

  GetOrCreateUserDataComponent(*instance);
  instance->placementNumber = record->placementNumber;
  if (StreamComponent* stream = GetStreamComponent(instance))
    stream->placementUnitId = stream->currentUnitId = request.unitId;
  instance->position = position;
  // Current and previous values start equal, so a newborn instance shows no movement between them.
  instance->previousPosition = position;
  instance->rotation = rotation;
  if (IntroComponent* intro = GetIntroComponent(instance)) {
    intro->position = position;
    intro->placementRecord = record;
  }
  if (InstanceDrawable* drawable = InstanceDrawable::Of(instance)) drawable->TakePlacement(record, request.unitId);
  if (ObjectComponent* component = GetObjectComponent(instance)) {
    if ((record->birthFlags & kIntroKeepsState) != 0) component->stateFlags |= ObjectComponent::kKeepsState;
    if ((data->flagWord & kHeaderSetsFlag8000) != 0) component->stateFlags |= kObjectFlag8000;
  }
  if ((record->introFlags & kIntroSetsIntroFlagged) != 0) instance->flags |= Instance::kIntroFlagged;
  if ((data->headerFlags & kHeaderIntroHidden) != 0) InstanceActivationPartsSlot().Get().HideDrawable(*instance);
  if ((record->birthFlags & kIntroFollowsSpline) != 0) InstanceSplinePartsSlot().Get().CreateAtBirth(*instance, *record);

  // Placement, flags and the optional spline are in place before the birth is finished;
  // visibility, scripts and saved data come after it.
  FinishInstanceBirth(*instance, true);
  AskIntroVisibility(*instance, *record);
  instance->StartScripts(record->scriptOverride.Get(), request.scriptArgument);
  if (birthParams != nullptr) RunBirthDataHandler(*instance, birthParams);
  // Runs after the scripts and the birth data handler, so saved values land on top of what those
  // set up, and before the introduction is announced.
  RestoreSavedState(*instance);
  if (EventManager* events = GetEventManager()) events->SendMessage(instance, kInstanceIntroduced, 1);
  steps.StartAnimation(*instance);
  steps.NotifyBirthWaiters(*instance);
  steps.RegisterWithActionGraphs(*instance);
  // Needs a net record in mode 1 plus one of the two permissions. The object is created before the
  // net callbacks run.
  if (request.net != nullptr && request.net->mode == kNetIntroReplica &&
      ((data->flagWord & kHeaderIntroReplicas) != 0 || (record->networkFlags & kIntroReplicated) != 0))
    steps.CreateNetObject(*instance, kNetIntroReplica);
  steps.RunNetCallbacks(*instance);
  return instance;
}

Instance* BirthIntroInstance(IntroRecord* record, uint16_t unitId, bool force, const NetBirthRecord* net) {
  IntroBirthRequest request;
  request.record = record;
  request.unitId = unitId;
  request.force = force;
  request.net = net;
  // The request's scriptArgument keeps its null default, so the scripts start without one.
  return BirthFromIntro(request);
}

bool StoreAlternativePosition(IntroRecord& record, const Vector3& at) {
  // The comparison is exact and ignores the fourth word. For a record at (1, 2, 3), a position of
  // (1, 2, 3.5) is stored and its bit set, and the next ordinary birth from this record uses it.
  if (record.position[0] == at.x && record.position[1] == at.y && record.position[2] == at.z) return false;
  record.alternativePosition[0] = at.x;
  record.alternativePosition[1] = at.y;
  record.alternativePosition[2] = at.z;
  record.sceneFlags |= kIntroUsesAlternativePosition;
  return true;
}

}  // namespace zyn
