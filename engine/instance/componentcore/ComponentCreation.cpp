/*
 * Fills an instance's component block at spawn and creates its components from it. The block comes
 * from a saved copy or from the object data, and must be in place before CreateComponentsFromBlock
 * reads it. That function fixes the order of creation and the conditions, while the work itself is
 * done by the ComponentBlockParts in force.
 */
#include "engine/instance/componentcore/ComponentCreation.h"

#include <cstring>

#include "engine/instance/componentcore/ComponentBlockParts.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceSpawnRequest.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"

namespace zyn {

namespace {

// The default service: its set-up and create steps do nothing, so creation can run through before
// the owning subsystems install their parts.
class LeastComponentBlockParts final : public ComponentBlockParts {
 public:
  void CreateMeshAndDrawable(Instance&, uint32_t, bool) override {}
  void BuildRestPose(Instance&) override {}
  void SetUpPhysical(Instance&, const void*) override {}
  bool HasSoundData(const Instance&) override { return false; }
  bool RunsAiControllers() override { return true; }
  void SetUpAnimation(Instance&, const void*) override {}
  void Create(ComponentWord, Instance&, const void*) override {}
  void MakeLimbLockCompanion(Instance&) override {}
  void FinishSensible(Instance&) override {}
  void ReleaseScriptObject(void*, uint32_t) override {}
};

// The named components after the set-up, in creation order. The first is sound (made only
// when the object has sound data); animated, cloth, portable and the AI controller have
// conditions of their own below; ragdoll, FX, named value, squib and script are made by
// their owners elsewhere.
constexpr ComponentWord kCreationOrder[] = {
    ComponentWord::kSound, ComponentWord::kBark, ComponentWord::kAnimated, ComponentWord::kIK,
    ComponentWord::kCloth, ComponentWord::kPhysicsJoint, ComponentWord::kProxy, ComponentWord::kHealth,
    ComponentWord::kDamage, ComponentWord::kDestructible, ComponentWord::kPortable, ComponentWord::kSpawn,
    ComponentWord::kHardAccessory, ComponentWord::kAiController, ComponentWord::kNpc, ComponentWord::kSquad,
    ComponentWord::kFlammable, ComponentWord::kWeapon, ComponentWord::kProjectile, ComponentWord::kBendie,
    ComponentWord::kCamera, ComponentWord::kMaterialSwap, ComponentWord::kInteract, ComponentWord::kSensible,
    ComponentWord::kDynamicMarkup, ComponentWord::kPingTool, ComponentWord::kFlag, ComponentWord::kTeam,
    ComponentWord::kConsumable, ComponentWord::kNetSync, ComponentWord::kLoot, ComponentWord::kSurvivalInstinct,
    ComponentWord::kAsymmetricSurvivalInstinct, ComponentWord::kAdrenalineMode, ComponentWord::kSeeThrough,
    ComponentWord::kCharacterCustomization, ComponentWord::kStats, ComponentWord::kInventory,
    ComponentWord::kInventoryMember, ComponentWord::kCapabilities,
};

// Copied bytewise because the definition is untyped data whose alignment is not known here.
uint32_t FirstWord(const void* definition) {
  uint32_t word = 0;
  std::memcpy(&word, definition, sizeof(word));
  return word;
}

// No physical definition reads as no flags, so tests for carriable or dynamic simply fail.
uint8_t PhysicalFlags(const void* physical) {
  return physical != nullptr ? static_cast<const uint8_t*>(physical)[kPhysicalFlagsByte] : 0;
}

// The definition a create operation receives, or null when the row's condition fails.
const void* CreationDefinition(ComponentWord word, const void* definition, const Instance& instance,
                               const ComponentBlock& block, ComponentBlockParts& parts) {
  // The definition passed in is never null, as the creation loop skips absent components first;
  // FirstWord depends on that.
  switch (word) {
    case ComponentWord::kSound:
      return parts.HasSoundData(instance) ? definition : nullptr;
    case ComponentWord::kCloth:
      // The cloth's own data follows its first word, which says whether there is any.
      return FirstWord(definition) != 0 ? static_cast<const uint8_t*>(definition) + sizeof(uint32_t) : nullptr;
    case ComponentWord::kPortable:
      // The condition lies in another component's definition: a portable entry is dropped when the
      // physical one is absent or lacks the carriable bit.
      return (PhysicalFlags(block.Definition(ComponentWord::kPhysical)) & kPhysicalCarriable) != 0 ? definition
                                                                                                   : nullptr;
    case ComponentWord::kAiController:
      return parts.RunsAiControllers() ? definition : nullptr;
    default:
      return definition;
  }
}

}  // namespace

ServiceSlot<ComponentBlockParts>& ComponentBlockPartsSlot() {
  // Constructed before the slot that refers to it, and so destroyed after it.
  static LeastComponentBlockParts least;
  static ServiceSlot<ComponentBlockParts> slot(least);
  return slot;
}

// Without an object component there is no block to fill and nothing happens.
void FillComponentBlockForSpawn(Instance& instance, const SpawnRequest& request) {
  ObjectComponent* object = GetObjectComponent(&instance);
  if (object == nullptr) return;
  if (request.savedBlock != nullptr) {
    // A saved block wins over the object data, whatever the family.
    object->block = *request.savedBlock;
    return;
  }
  // A nonzero kind in the request overrides the family of the instance's own record. Only the
  // section family takes its block from the object data here; for others the block stays as it is.
  const uint32_t family = request.kind != 0 ? request.kind : FamilyOfRecord(instance.objectRecord);
  if (family == kSectionFamily) AssignObjectComponentBlock(instance);
}

// On false the block is unchanged: there was no object component, no object data or no entries.
bool AssignObjectComponentBlock(Instance& instance) {
  ObjectComponent* object = GetObjectComponent(&instance);
  const ObjectData* data = instance.objectData;
  if (object == nullptr || data == nullptr || data->componentEntries == nullptr || data->componentEntryCount == 0)
    return false;
  object->block.Assign(data->componentEntryCount, data->componentEntries);
  return true;
}

// Creates the components in a fixed order: mesh and rest pose, physics, the named list, then the
// finishing steps. Later steps may rely on what earlier ones made, so a new component's place in
// the order matters.
void CreateComponentsFromBlock(Instance& instance, void* scriptObject, uint32_t references, uint32_t modelChoice,
                               bool useStoredModel) {
  ComponentBlockParts& parts = ComponentBlockPartsSlot().Get();
  const ObjectComponent* object = GetObjectComponent(&instance);
  // Used when there is no object component, so the steps below need no test of their own; mesh,
  // rest pose and limb-lock companion are still asked for.
  const ComponentBlock empty;
  const ComponentBlock& block = object != nullptr ? object->block : empty;
  parts.CreateMeshAndDrawable(instance, modelChoice, useStoredModel);
  parts.BuildRestPose(instance);
  const void* physical = block.Definition(ComponentWord::kPhysical);
  // Called even with a null definition, which tells the parts there is no collision to set up.
  parts.SetUpPhysical(instance, physical);
  // Only an instance with a physical definition enters the physics world; the dynamic bit is
  // passed as the argument.
  if (physical != nullptr) instance.AddToPhysicsWorldAtBirth((PhysicalFlags(physical) & kPhysicalDynamic) != 0);
  const void* response = block.Definition(ComponentWord::kProjectileResponse);
  if (response != nullptr && instance.gameFlags != nullptr) instance.gameFlags->SetProjectileResponse(response);
  for (ComponentWord word : kCreationOrder) {
    const void* definition = block.Definition(word);
    if (definition == nullptr) continue;
    // May replace the pointer as well as reject it: a cloth definition starting with 0 gives null,
    // while one starting with 1 gives the address 4 bytes further on.
    definition = CreationDefinition(word, definition, instance, block, parts);
    if (definition == nullptr) continue;
    if (word == ComponentWord::kAnimated) {
      // Animated has a set-up step of its own and never reaches Create. A first word of zero means
      // no animation is set up.
      if (FirstWord(definition) != 0) parts.SetUpAnimation(instance, definition);
      continue;
    }
    parts.Create(word, instance, definition);
  }
  parts.MakeLimbLockCompanion(instance);
  // Not in kCreationOrder, because it is made after the limb-lock companion.
  if (const void* aware = block.Definition(ComponentWord::kSpatialAwareness))
    parts.Create(ComponentWord::kSpatialAwareness, instance, aware);
  // Needs the sensible component the loop has created, so it cannot move ahead of it.
  if (block.Definition(ComponentWord::kSensible) != nullptr) parts.FinishSensible(instance);
  // Dropped last, so the spawn's reference on the script object is held through all the creation
  // steps.
  if (scriptObject != nullptr) parts.ReleaseScriptObject(scriptObject, references);
}

}  // namespace zyn
