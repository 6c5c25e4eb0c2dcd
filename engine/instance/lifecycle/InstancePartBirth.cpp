/*
 * Builds a piece instance from a small request. CreatePartInstance takes a slot and an id, then
 * alternates between the general birth steps and the light ones, so the instance is filled in
 * stages that later steps read. PieceRequestOf prepares such a request from an existing owner.
 * Both step sets are reached through service slots, so the order of calls here is fixed while the
 * work behind them can be replaced.
 */
#include "engine/instance/lifecycle/InstancePartBirth.h"

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceBirthSteps.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceLightBirthSteps.h"

namespace zyn {

namespace {

// With these in force CreatePartInstance still yields an instance with a slot, an id and its
// stream, intro and object components.
class LeastLightBirthSteps final : public InstanceLightBirthSteps {
 public:
  void CreateStaticComponents(Instance&, const Vector3&) override {}
  void CreatePartComponents(Instance&, uint32_t, uint32_t, const Vector3&) override {}
  void CreateSound(Instance&) override {}
  void SetUpCollision(Instance&, bool) override {}
  void RunFragmentCommands(Instance&) override {}
  void HoldFirstAnimation(Instance&) override {}
  void CreateMarkup(Instance&) override {}
};

}  // namespace

ServiceSlot<InstanceLightBirthSteps>& InstanceLightBirthStepsSlot() {
  static LeastLightBirthSteps least;
  static ServiceSlot<InstanceLightBirthSteps> slot(least);
  return slot;
}

PartInstanceRequest PieceRequestOf(const Instance& owner) {
  // An owner without a stream component gives unit 0. Fields not set here keep their defaults, so
  // the piece uses model 0 and runs no fragment commands unless the caller changes the request.
  const StreamComponent* stream = GetStreamComponent(&owner);
  PartInstanceRequest request;
  request.unitId = stream != nullptr ? stream->currentUnitId : 0;
  request.position = owner.position;
  request.rotation = owner.rotation;
  request.objectData = owner.objectData;
  return request;
}

Instance* CreatePartInstance(const PartInstanceRequest& request) {
  Instance* instance = AllocateInstance();
  if (instance == nullptr) return nullptr;
  InstanceBirthSteps& steps = InstanceBirthStepsSlot().Get();
  InstanceLightBirthSteps& light = InstanceLightBirthStepsSlot().Get();
  const ObjectData* data = request.objectData;
  // TakeObjectUse and InsertUniqueId receive just the instance, so the object data and the id must
  // be stored in it before each call.
  instance->objectData = data;
  instance->objectRecord = data != nullptr ? data->familyRecord : nullptr;
  steps.TakeObjectUse(*instance);
  instance->uniqueId = steps.NextGeneratedId();
  InsertUniqueId(*instance);
  CreateStreamComponent(*instance);
  CreateIntroComponent(*instance);
  ObjectComponent* object = CreateObjectComponent(*instance);
  light.CreatePartComponents(*instance, request.modelIndex, request.boneCount, kUnscaled);
  instance->position = instance->previousPosition = request.position;
  instance->rotation = instance->previousRotation = request.rotation;
  if (IntroComponent* intro = GetIntroComponent(instance)) intro->position = request.position;
  if (StreamComponent* stream = GetStreamComponent(instance))
    stream->placementUnitId = stream->currentUnitId = request.unitId;
  light.CreateSound(*instance);
  if (object != nullptr) {
    // Set before the birth callback runs. On removal this flag makes RemoveFoundInstance skip
    // DropSavedRecords.
    object->stateFlags |= ObjectComponent::kKeepsState;
    object->InstallObjectFamilyHandlers();
    if (object->handlers.birth != nullptr) object->handlers.birth(instance, GetFrameTimeScale().Record());
  }
  light.SetUpCollision(*instance, request.collisionVariant);
  if (request.runFragments) light.RunFragmentCommands(*instance);
  if (data != nullptr && (data->headerFlags & kHeaderPieceHoldsAnimation) != 0) light.HoldFirstAnimation(*instance);
  if (!request.skipMarkup) light.CreateMarkup(*instance);
  steps.RegisterWithActionGraphs(*instance);
  return instance;
}

}  // namespace zyn
