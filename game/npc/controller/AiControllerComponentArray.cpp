/*
 * Keeps the AI controllers in one array and ties them to instance birth, removal, messages and the
 * update passes. Lookups by instance use the slot index together with the owner id, so a handle
 * whose slot has passed to another instance finds no controller. Planning in the second pass reads
 * the NPC pointer that the update pass stores, so the update pass has to come first for that
 * pointer to be current. Installation also registers the load check that creation relies on when
 * it casts the untyped definition.
 */
#include "game/npc/controller/AiControllerComponentArray.h"

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/controller/AiControllerData.h"

namespace {

// The array's update pass: the controller learns the NPC of its instance; its second pass:
// the planning step, while AI runs.
class AiControllerUpdater final : public zyn::ComponentUpdater {
 public:
  void UpdateComponent(zyn::ComponentArrayBase&, uint16_t slot, zyn::ComponentPass pass, float step, void*) override {
    AiControllerStore& controllers = AiControllerComponentArray();
    AiControllerComponent* controller = controllers.Find(slot, controllers.OwnerOf(slot));
    if (controller == nullptr) return;
    // Fetched anew on each update pass, because the NPC component is made after the controller.
    // Null is a valid result: the planning step then goes by the instance's disabled flag.
    if (pass == zyn::ComponentPass::kUpdate) controller->npc = GetInstanceNpcComponent(controller->instance);
    if (pass == zyn::ComponentPass::kSecond && !GetNpcShell().AiSuppressed()) controller->Update(step);
  }
};

// The word a message's data pointer carries.
uint32_t DataWordOf(const void* data) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data)); }

}  // namespace

AiControllerStore& AiControllerComponentArray() {
  static AiControllerStore& array = []() -> AiControllerStore& {
    static AiControllerStore store;
    static AiControllerUpdater updater;
    // The updater is attached inside the initialiser, so no caller can obtain the store without
    // it.
    store.updater = &updater;
    return store;
  }();
  return array;
}

AiControllerComponent* CreateAiControllerComponent(uint32_t slot, uint32_t ownerId, const AiControllerData* data,
                                                   const GoapSettings* placementSettings) {
  if (GetNpcShell().AiSuppressed() || data == nullptr) return nullptr;
  zyn::Instance* instance = zyn::FindInstance(slot, ownerId);
  if (instance == nullptr) return nullptr;
  AiControllerComponent* controller = AiControllerComponentArray().Add(slot, ownerId);
  if (controller == nullptr) return nullptr;
  // Init comes last, so a refusal above leaves no half-initialised controller behind.
  controller->Init(data, instance, placementSettings);
  return controller;
}

AiControllerComponent* CreateAiControllerComponentAtBirth(zyn::Instance& instance, const void* definition) {
  const char* why = nullptr;
  // A reason left in `why` is only logged. The controller is still created, and a null placement
  // simply means that no placement settings are passed on.
  const NpcPlacementOverride* placement = CheckedNpcPlacement(instance, &why);
  if (why != nullptr)
    zyn::Log("[NPC] Instance %u: its placement's planner settings are not used (%s)", instance.uniqueId, why);
  return CreateAiControllerComponent(instance.handle.slotIndex, instance.handle.uniqueId,
                                     static_cast<const AiControllerData*>(definition),
                                     placement != nullptr ? placement->goapSettings.Get() : nullptr);
}

void RemoveAiControllerComponent(zyn::Instance& instance) {
  AiControllerStore& array = AiControllerComponentArray();
  // Remove takes the slot alone, so ownership is tested first; otherwise a late call for an old
  // instance would destroy the controller of the slot's new owner.
  if (array.Find(instance.handle.slotIndex, instance.handle.uniqueId) == nullptr) return;
  array.Remove(instance.handle.slotIndex);
}

AiControllerComponent* GetInstanceAiController(const zyn::Instance* instance) {
  if (instance == nullptr) return nullptr;
  return AiControllerComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

AiControllerComponent* AiControllerOfScriptObject(const zyn::ScriptObject* object) {
  if (object == nullptr) return nullptr;
  AiControllerStore& controllers = AiControllerComponentArray();
  // The walk visits used slots only, which is why the lookup inside it needs no owner and its
  // result is not tested for null.
  for (uint16_t slot = controllers.FirstUsedSlot(); slot != zyn::kNoLink; slot = controllers.NextUsedSlot(slot)) {
    AiControllerComponent* controller = controllers.FindUnchecked(slot);
    if (controller->ScriptObject() == object) return controller;
  }
  return nullptr;
}

void DispatchAiControllerMessage(uint32_t slot, uint32_t ownerId, uint32_t messageId, uint32_t dataWord) {
  if (AiControllerComponent* controller = AiControllerComponentArray().Find(slot, ownerId))
    controller->HandleMessage(messageId, dataWord);
}

void RefreshAiControllerNpcs() {
  zyn::RunComponentPass(&AiControllerComponentArray(), zyn::ComponentPass::kUpdate);
}

void InstallAiControllerRoutines() {
  InstallAiControllerDataHooks();
  zyn::SetDefaultMessageRoutine(zyn::DefaultMessageSlot::kAiController, [](zyn::Instance* instance,
                                                                           uint32_t messageId, const void* data) {
    // The data pointer is not dereferenced: its low 32 bits are the word, so on a 64-bit build
    // 0x100000005 arrives as 5.
    if (instance != nullptr)
      DispatchAiControllerMessage(instance->handle.slotIndex, instance->handle.uniqueId, messageId, DataWordOf(data));
  });
}
