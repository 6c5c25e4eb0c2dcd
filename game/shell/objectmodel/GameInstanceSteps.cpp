#include "game/shell/objectmodel/GameInstanceSteps.h"

#include <limits>

#include "engine/anim/AnimationRuntime.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/components/AnimatedInstances.h"
#include "engine/anim/graph/components/NamedValueComponent.h"
#include "engine/anim/ik/IKInstances.h"
#include "engine/collision/components/CollideMeshTables.h"
#include "engine/core/log/Log.h"
#include "engine/fx/ComponentInstanceFades.h"
#include "engine/fx/FXComponent.h"
#include "engine/fx/spawn/DefaultEffects.h"
#include "engine/instance/drawing/DrawableBoundsSources.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "game/actiongraph/ActionGraphInstance.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/net/session/NetManagerBase.h"
#include "game/physics/GameDrawableBounds.h"
#include "game/physics/SoftAccessoryComponent.h"
#include "engine/instance/componentcore/FrameComponents.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/BallisticComponent.h"
#include "engine/instance/hierarchy/HierarchyComponentLinks.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstancePhysicsWorld.h"
#include "engine/instance/hierarchy/InstanceHierarchyLinks.h"
#include "engine/instance/lifecycle/InstanceBirthSteps.h"
#include "engine/instance/lifecycle/InstanceRemovalSteps.h"
#include "engine/instance/lifecycle/InstanceRemovalUnitParts.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/objects/FamilyProbeElements.h"
#include "engine/instance/objects/MeshCollisionTables.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/events/GameNotifier.h"
#include "engine/script/ScriptComponent.h"
#include "engine/world/lights/DynamicLights.h"
#include "engine/world/triggers/TriggerLinks.h"
#include "engine/world/triggers/TriggerRegistry.h"
#include "game/shell/objectmodel/GameClothParts.h"
#include "game/shell/objectmodel/GameComponentParts.h"
#include "game/shell/objectmodel/GameHardAccessories.h"
#include "game/shell/objectmodel/GameSavedBirthRecords.h"
#include "game/shell/objectmodel/GameSoundParts.h"
#include "game/shell/objectmodel/GameTransformParts.h"
#include "game/shell/objectmodel/InstanceSaveRecords.h"
#include "game/shell/objectmodel/InstanceSoftBodies.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "game/player/services/world/PlayerSwimWorld.h"
#include "game/shell/objectmodel/GamePlayerLocomotionWorld.h"
#include "game/shell/objectmodel/GamePlayerSwimWorld.h"
#include "game/shell/probes/InstanceProbes.h"
#include "engine/anim/nodes/bones/AnimFamilyProbes.h"
#include "game/shell/save/SaveSystem.h"

namespace zyn {

namespace {

// The first id a birth without placement record gets: placements keep the ids below it (a
// save takes an id from here up for one that no placement holds), so the two never meet.
constexpr uint32_t kFirstGeneratedInstanceId = 0x40000000;
// The activation range births give until they copy the object's own two distances: no
// instance leaves range.
constexpr float kUnboundedActivation = std::numeric_limits<float>::max();

// The resident record of the instance's object; null for object data no record holds.
ObjectRecord* RecordOf(const Instance& instance) {
  if (instance.objectData == nullptr) return nullptr;
  ObjectRecord* record = IsObjectResident(instance.objectData->objectId);
  return record != nullptr && &record->facts == instance.objectData && record->data != nullptr ? record : nullptr;
}

// The effects component comes after the instance's other components. A taken slot or an
// instance without id gets none: every effects call then finds nothing, so say so once here.
void CreateEffectsComponent(Instance& instance, const IntroPlacement* placement) {
  if (CreateFXComponent(instance, placement, instance.objectData) != nullptr) return;
  Log("Instance %u in slot %u: no effects component (slot taken or no id)", instance.handle.uniqueId,
      instance.handle.slotIndex);
}

// A placement that names an action graph gets it, with its panels, for the instance born of
// it; the graph lies in the unit's data, the block its references must stay inside.
void CreatePlacementGraph(Instance& instance) {
  const IntroComponent* intro = GetIntroComponent(&instance);
  const StreamComponent* stream = GetStreamComponent(&instance);
  if (intro == nullptr || intro->placementRecord == nullptr || stream == nullptr) return;
  const auto* header = static_cast<const ActionGraphDataHeader*>(intro->placementRecord->actionGraph.Get());
  const auto unitId = static_cast<int32_t>(stream->currentUnitId);
  const StreamUnit* unit = FindStreamUnit(unitId);
  if (header == nullptr || unit == nullptr || unit->unitData == nullptr) return;
  const auto* begin = reinterpret_cast<const uint8_t*>(unit->unitData);
  ActionGraphManager::Get().CreateGraph({header, {begin, begin + unit->unitDataSize}}, instance.uniqueId, unitId,
                                        ActionGraphInstance::kCreatePanels);
}

class GameBirthSteps final : public InstanceBirthSteps {
 public:
  uint32_t NextGeneratedId() override { return nextId_++; }
  void RaiseNextGeneratedId(uint32_t floor) override { nextId_ = floor > nextId_ ? floor : nextId_; }
  // Each instance holds a use of its object's section, so the object stays loaded under it.
  void TakeObjectUse(Instance& instance) override {
    if (ObjectRecord* record = RecordOf(instance)) AddObjectRef(record->data);
  }
  void OnInstanceCreated(Instance&) override {}
  void CreateEngineComponents(Instance& instance, const IntroPlacement* placement, uint32_t modelIndex) override {
    CreateFrameComponents(instance, {kUnboundedActivation, kUnboundedActivation, static_cast<int32_t>(modelIndex)});
    CreateBallisticComponent(instance);
    CreateEffectsComponent(instance, placement);
  }
  void CreateSpawnEngineComponents(Instance& instance, uint32_t) override { CreateEffectsComponent(instance, nullptr); }
  void OnInstanceBirth(Instance& instance) override { GetGameNotifier().OnInstanceBirth(instance); }
  void CreateDataComponents(Instance& instance) override {
    CreateInstanceSoftBody(instance);
    CreateSoftAccessoryComponent(instance);
    CreateInstanceProbes(instance);
  }
  void EnterCollisionWorld(Instance&) override {}
  void SetUpEffects(Instance& instance) override {
    StartDefaultEffects(FXComponent::Of(&instance), instance.objectData, false);
  }
  void SetUpMarkupAndGraphs(Instance& instance) override { CreatePlacementGraph(instance); }
  void OnInstanceInitialised(Instance&) override {}
  // The network manager makes the host's replicated instance (it knows whether a session
  // runs and who hosts it) and runs what waited for an instance's replicated object.
  void CreateNetObject(Instance& instance, uint32_t) override {
    if (NetManagerBase* manager = NetManagerBase::GetInstance()) manager->CreateInstanceNetObject(&instance, false);
  }
  void RunNetCallbacks(Instance& instance) override {
    if (NetManagerBase* manager = NetManagerBase::GetInstance()) manager->RunInstanceCallbacks(&instance);
  }
  void StartAnimation(Instance& instance) override {
    // The IK component first: the graph's IK nodes look for its chains when they switch on.
    StartIKInstance(GetAnimationRuntime().IKComponents(), instance);
    // Its Fragments decode their frames on the frame's animation jobs.
    if (AnimatedComponent* animated = StartAnimatedInstance(instance)) {
      animated->SetDecodeJobs(GetAnimationRuntime().FrameJobs());
    }
  }
  void NotifyBirthWaiters(Instance& instance) override { OnInstanceBorn(&instance); }
  void RegisterWithActionGraphs(Instance& instance) override {
    ActionGraphManager::Get().OnInstanceBorn(instance.uniqueId, instance);
  }

 private:
  uint32_t nextId_ = kFirstGeneratedInstanceId;
};

class GameRemovalSteps final : public InstanceRemovalSteps {
 public:
  void ReleaseEntries(Instance& instance) override {
    if (instance.spatialEntry != nullptr) DrawableSceneSlot().Get().ReleaseEntity(instance.spatialEntry);
    instance.spatialEntry = nullptr;
    CancelDeferredFor(&instance);
  }
  void Announce(Instance& instance) override {
    GetGameNotifier().OnInstanceRemoved(instance);
    ActionGraphManager::Get().OnInstanceRemoved(instance.uniqueId, instance);
  }
  void DropSavedRecords(Instance&) override {}
  void Detach(Instance& instance) override {
    DetachFromHierarchy(instance);
    instance.lightingCellKey = 0;
  }
  void MarkDead(Instance&) override {}
  void DestroyComponents(Instance& instance) override {
    // First, so the script side lets go of the instance while its components are whole.
    RemoveScriptComponent(instance.handle.slotIndex);
    // Its bodies and static shapes leave the physics world before the components they read.
    InstancePhysicsWorldSlot().Get().ReleaseInstanceBodies(instance);
    RemoveInstanceDynamicLights(&instance, DynamicLight::kAnyId);
    UnregisterTriggerActivator(instance);
    RemoveTriggerComponent(instance);
    DestroyBlockComponents(instance);
    DestroyAnimatedComponent(instance);
    DestroyIKInstance(GetAnimationRuntime().IKComponents(), instance);
    DestroyInstanceSoftBody(instance);
    DestroySoftAccessoryComponent(instance);
    RemoveInstanceProbes(instance);
    RemoveNamedValueComponent(instance);
    DestroyFrameComponents(instance);
    DestroyBallisticComponent(instance);
    DestroyFXComponent(instance);
  }
  void ReleaseObject(Instance& instance) override {
    if (ObjectRecord* record = RecordOf(instance)) RemoveObjectRef(record->data);
  }
};

// A detached instance stays while its unit part goes: its graphs go.
class GameUnitPartUnloadSteps final : public UnitPartUnloadSteps {
 public:
  void CancelPartBirths(int32_t, int32_t) override {}
  void DropActionGraphs(Instance& instance) override { ActionGraphManager::Get().DestroyGraphsOfInstance(instance); }
  void DropFinishedEffects() override {}
};

// The save system's records, once it has them.
class GameSavedIntroState final : public SavedIntroState {
 public:
  bool FindInstanceState(uint32_t uniqueId, SavedInstanceRecord& out) override {
    return ReadSavedInstanceRecord(uniqueId, out);
  }
  bool HasSavedInstanceRecord(uint32_t uniqueId) override {
    return GetActiveRecord() != nullptr && FindInstanceRecord(uniqueId) != nullptr;
  }
  bool IsIntroDead(uint32_t uniqueId) override {
    return GetWorkingRecord() != nullptr && IsInstanceRemoved(uniqueId);
  }
};

}  // namespace

void InstallGameInstanceSteps() {
  static GameBirthSteps birth;
  static GameRemovalSteps removal;
  static GameSavedIntroState savedIntros;
  static GameUnitPartUnloadSteps unitPartUnload;
  UnitPartUnloadStepsSlot().Install(unitPartUnload);
  InstanceBirthStepsSlot().Install(birth);
  InstanceFadesSlot().Install(ComponentInstanceFades());
  InstanceRemovalStepsSlot().Install(removal);
  SavedIntroStateSlot().Install(savedIntros);
  InstallGameSavedBirthRecords();
  InstallGameComponentParts();
  InstallGameClothParts();
  InstallGameSoundParts();
  InstallGameTransformParts();
  InstallGameHardAccessories();
  InstallInstanceSoftBodies();
  static InstanceIKParts ikParts;
  IKInstancePartsSlot().Install(ikParts);
  InstanceHierarchyLinksSlot().Install(HierarchyComponentLinks());
  MeshCollisionTablesSlot().Install(CollideMeshTables());
  DrawableBoundsSourcesSlot().Install(GameDrawableBounds());
  AnimFamilyProbesSlot().Install(GameFamilyProbes());
  PlayerGroundProbesSlot().Install(GamePlayerGroundProbes());
  FamilyProbeElementsSlot().Install(GameFamilyProbeElements());
  PlayerSwimWorldSlot().Install(GamePlayerSwimWorld());
  PlayerLocomotionWorldSlot().Install(GamePlayerLocomotionWorld());
}

}  // namespace zyn
