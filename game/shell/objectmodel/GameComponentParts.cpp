/*
 * Turns the words of an instance's component block into components and takes them down again at
 * removal. Creation is reached through one installed object, whose Create picks a creation
 * function by word and hands it that word's definition. Removal is a plain function that walks a
 * fixed list, because some components still need others while they go. The two lists are kept by
 * hand: a word added to Create also needs its removal, or the component stays behind in its slot.
 * Removal covers more than Create makes, such as the collision, the markups and the modifiable
 * component.
 */
#include "game/shell/objectmodel/GameComponentParts.h"

#include <cstring>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraData.h"
#include "engine/instance/componentcore/ComponentBlockParts.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/components/MarkupComponent.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/core/log/Log.h"
#include "game/components/CharacterCustomizationComponent.h"
#include "game/components/DynamicMarkupComponent.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/markups/DynamicMarkupDataChecks.h"
#include "game/components/ModifiableComponent.h"
#include "game/components/ModifiableStateCore.h"
#include "game/components/SurvivalInstinctComponent.h"
#include "game/components/flags/FlagComponent.h"
#include "game/components/Traits.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/LootComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/components/projectiles/ImpaleComponent.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/net/session/NetManagerBase.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/components/weapons/WeaponData.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/cloth/HardAccessoryComponentArray.h"
#include "game/physics/collision/InstanceCollision.h"
#include "game/physics/components/JointChain.h"
#include "game/physics/components/JointDefs.h"
#include "game/physics/components/PhysicsJointComponentArray.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/shell/objectmodel/GameClothParts.h"
#include "game/shell/startup/Benchmark.h"
#include "game/sound/BarkComponent.h"
#include "game/sound/SoundComponent.h"
#include "game/net/components/AdrenalineModeComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/squads/SquadComponent.h"

namespace zyn {

namespace {

// Reads the leading four bytes of a definition as a number in the machine's byte order: on a
// little-endian machine the bytes 05 01 00 00 give 0x105, or 261. Copying works at any alignment,
// which reading through a cast pointer would not promise. The definition must be non-null and hold
// at least four bytes.
uint32_t FirstWordOf(const void* definition) {
  uint32_t word = 0;
  std::memcpy(&word, definition, sizeof(word));
  return word;
}

// A joint table is checked before its component takes it; a broken one makes no component.
void CreateJointComponent(Instance& instance, const JointDefTable* table) {
  const char* why = nullptr;
  // The table is dereferenced without a test, so the caller must pass a real one. The check hands
  // its reason back through why for the log line.
  if (!ValidateJointDefTable(*table, &why)) {
    Log("[Objects] Instance %u: its joint table is refused (%s)", instance.uniqueId, why);
    // Leaving here skips the chain step as well, so a refused table never sets off a join.
    return;
  }
  // Has to come before the join below, which takes no argument and so can find this instance's
  // joints only if its component already exists.
  CreatePhysicsJointComponent(instance, table);
  // The benchmark's jointed props hang as one chain, each joined as it is born (its body is
  // in the world by now).
  if (IsBenchmarkActive()) {
    // The count is both tested and logged: 0 new joints stays silent, while 2 writes a line under
    // the instance whose birth led to them.
    if (const uint32_t made = JoinJointedInstancesIntoChain())
      Log("[Objects] Instance %u: %u chain joint(s) made", instance.uniqueId, made);
  }
}

// Holds no data of its own, so one object can serve any number of instances. Its empty overrides
// are steps that have no effect here.
class GameComponentParts final : public ComponentBlockParts {
 public:
  void CreateMeshAndDrawable(Instance&, uint32_t, bool) override {}
  void BuildRestPose(Instance&) override {}
  // Ignores the definition, since the collision is made from the instance alone. Its counterpart
  // is RemoveInstanceCollision in DestroyBlockComponents.
  void SetUpPhysical(Instance& instance, const void*) override { CreateInstanceCollision(instance); }
  // True only when the instance has an object component, its block holds a sound definition, and
  // that definition's count is not zero. A count of 0 therefore answers the same as no definition.
  // The tests run in this order because each one reads through the pointer before it.
  bool HasSoundData(const Instance& instance) override {
    const ObjectComponent* object = GetObjectComponent(&instance);
    const auto* entry = object != nullptr ? static_cast<const SoundComponentEntry*>(object->block.Definition(ComponentWord::kSound)) : nullptr;
    return entry != nullptr && entry->count != 0;
  }
  // Asked afresh at each call, so the answer follows the network role at that moment: a client
  // gets false, anything else true.
  bool RunsAiControllers() override { return !NetManagerBase::IsClient(); }
  void SetUpAnimation(Instance&, const void*) override {}
  // The word alone decides how the definition is read. The casts check nothing at run time, so
  // word and definition must belong together. Nothing is returned, so a caller that needs to know
  // whether a component was made has to look it up afterwards.
  void Create(ComponentWord word, Instance& instance, const void* definition) override {
    switch (word) {
      case ComponentWord::kSound:
        // Sound takes the slot and id instead of the instance, and its definition stays untyped
        // here; HasSoundData reads the same definition as a SoundComponentEntry.
        CreateSoundComponent(instance.handle.slotIndex, instance.handle.uniqueId, definition);
        break;
      case ComponentWord::kBark:  // checked when its object was loaded
        CreateBarkComponent(instance.handle.slotIndex, instance.handle.uniqueId,
                            static_cast<const VocalData*>(definition));
        break;
      case ComponentWord::kHealth:
        CreateHealthComponent(instance, static_cast<const HealthData*>(definition));
        break;
      case ComponentWord::kDamage:
        CreateDamageComponent(instance, static_cast<const DamageDefinition*>(definition));
        break;
      case ComponentWord::kFlammable:
        CreateFlammableComponent(instance, static_cast<const FlammableData*>(definition));
        break;
      case ComponentWord::kPortable:
        CreatePortableComponent(instance, definition);
        break;
      case ComponentWord::kPhysicsJoint:
        // Goes through the local helper rather than straight to the creation function, since this
        // table gets its check at birth.
        CreateJointComponent(instance, static_cast<const JointDefTable*>(definition));
        break;
      case ComponentWord::kCloth:  // the cloth's own data, after the word that says there is some
        CreateInstanceCloth(instance, static_cast<const ClothData*>(definition));
        break;
      case ComponentWord::kHardAccessory:
        CreateHardAccessoryComponent(instance, definition);
        break;
      case ComponentWord::kSensible:
        CreateSensibleComponent(instance, definition);
        break;
      case ComponentWord::kSpatialAwareness:
        CreateSpatialAwarenessComponent(instance, definition);
        break;
      case ComponentWord::kStats:
        // The definition goes unused: the word by itself asks for the component.
        CreateStatsComponent(instance);
        break;
      case ComponentWord::kTeam:
        CreateTeamComponent(instance, definition);
        break;
      case ComponentWord::kNetSync:
        // Passes a copied number, not the pointer, so this component is given nothing that points
        // into the definition.
        CreateNetSyncComponent(instance, FirstWordOf(definition));
        break;
      case ComponentWord::kConsumable:
        CreateConsumableComponent(instance, definition);
        break;
      case ComponentWord::kCapabilities:
        CreateCapabilitiesComponent(instance, definition);
        break;
      case ComponentWord::kInteract:  // checked when its object was loaded
        CreateInteractComponent(instance, static_cast<const InteractBlock*>(definition));
        break;
      case ComponentWord::kLoot:  // checked when its object was loaded
        CreateLootComponent(instance, static_cast<const LootBlock*>(definition));
        break;
      // This word, the asymmetric one and the see-through one share a single record type,
      // SurvivalInstinctBlock, so only the word tells which component to make.
      case ComponentWord::kSurvivalInstinct:
        CreateSurvivalInstinctComponent(instance, static_cast<const SurvivalInstinctBlock*>(definition));
        break;
      case ComponentWord::kAsymmetricSurvivalInstinct:
        CreateAsymmetricSurvivalInstinctComponent(instance, static_cast<const SurvivalInstinctBlock*>(definition));
        break;
      case ComponentWord::kAdrenalineMode:
        CreateAdrenalineModeComponent(instance, static_cast<const AdrenalineModeData*>(definition));
        break;
      case ComponentWord::kSeeThrough:
        CreateSeeThroughComponent(instance, static_cast<const SurvivalInstinctBlock*>(definition));
        break;
      case ComponentWord::kFlag:  // the word of the flag's settings record
        CreateFlagComponent(instance.handle.slotIndex, instance.handle.uniqueId, FirstWordOf(definition));
        break;
      case ComponentWord::kCharacterCustomization:  // checked when its object was loaded
        CreateCharacterCustomizationComponent(instance.handle.slotIndex, instance.handle.uniqueId, instance,
                                              static_cast<const CharacterCustomizationData*>(definition));
        break;
      case ComponentWord::kDynamicMarkup:  // checked when its object was loaded
        CreateDynamicMarkupComponent(instance.handle.slotIndex, instance.handle.uniqueId, &instance,
                                     static_cast<const DynamicMarkupData*>(definition));
        break;
      case ComponentWord::kPingTool:
        CreatePingToolComponent(instance, FirstWordOf(definition));
        break;
      case ComponentWord::kWeapon:  // checked against its section when the object loaded
        CreateWeaponComponent(instance.handle.slotIndex, instance.handle.uniqueId,
                              static_cast<const WeaponData*>(definition));
        break;
      case ComponentWord::kProjectile:  // checked against its section when the object loaded
        // A streaming-only frame makes no projectiles; one without a rigid body gets none.
        if ((GetGameFlowState().flagsA & kFlagsAStreamingOnly) == 0) CreateProjectileComponent(instance, definition);
        break;
      case ComponentWord::kInventory:  // checked when its object was loaded
        CreateInventoryComponent(instance, static_cast<const InventoryData*>(definition));
        break;
      case ComponentWord::kCamera:  // checked when its object was loaded
        // Registered under the whole handle; DestroyBlockComponents hands the handle back to the
        // same array to end it.
        CameraComponentArray::Get().RegisterCameraData(instance.handle,
                                                       static_cast<const CameraDataHeader*>(definition));
        break;
      case ComponentWord::kAiController:  // checked when its object was loaded; made before the NPC
        // Each call makes one word's component, so the order rests with the caller: the
        // controller's word has to be handed in ahead of the NPC's.
        CreateAiControllerComponentAtBirth(instance, definition);
        break;
      case ComponentWord::kNpc:  // checked against its section before a component is made
        CreateNpcComponentAtBirth(instance, definition);
        break;
      case ComponentWord::kSquad:  // checked against its object's section before a component is made
        CreateSquadComponentAtBirth(instance, definition);
        break;
      case ComponentWord::kInventoryMember:
        CreateInventoryMemberComponent(instance, static_cast<const ItemDefinition*>(definition));
        break;
      // A word without a case makes nothing and logs nothing, so a forgotten case shows only as an
      // instance lacking its component.
      default:
        break;
    }
  }
  void MakeLimbLockCompanion(Instance&) override {}
  void FinishSensible(Instance&) override {}
  void ReleaseScriptObject(void*, uint32_t) override {}
};

}  // namespace

// Runs from InstallGameInstanceSteps, and has to be done before the first instance with a block is
// born, since creation goes through the slot filled here.
void InstallGameComponentParts() {
  // Built on the first call and kept until the program ends, so its address stays valid after this
  // function returns.
  static GameComponentParts parts;
  ComponentBlockPartsSlot().Install(parts);
  InstallModifiableStateHost();
  InstallModifiableStateCore();
  InstallTraitDamageServices();
  InstallWeaponDataHooks();
  InstallWeaponRoutines();
  InstallProjectileRoutines();
  InstallInventoryDataHooks();
  InstallInteractDataHooks();
  InstallInteractRoutines();
  InstallLootDataHooks();
  InstallDynamicMarkupDataHooks();
  InstallCharacterCustomizationDataHooks();
  InstallLootQueries();
  InstallItemDefinitionHooks();
  InstallNpcComponentRoutines();
  InstallAiControllerRoutines();
}

// GameRemovalSteps calls this after the script component, physics bodies, lights and trigger links
// have gone, and before the animated component, IK, soft body and effects go. Removals here may
// therefore still use the animation side, but must not expect bodies in the world. No call is
// guarded, so each one has to accept an instance that never had the component.
void DestroyBlockComponents(Instance& instance) {
  RemoveClothComponent(instance);  // first: it waits for its piece jobs
  RemoveAiControllerComponent(instance);  // before its NPC, which it ends
  RemoveNpcComponent(instance);    // it puts its items away while its instance's parts still exist
  RemoveSquadComponent(instance);
  RemoveHardAccessoryComponent(instance);
  RemoveHealthComponent(instance);
  // Bark and sound are found by slot alone, so this must run while the slot still belongs to this
  // instance.
  RemoveBarkComponent(instance.handle.slotIndex);
  RemoveSoundComponent(instance.handle.slotIndex);
  RemovePortableComponent(instance);
  RemoveDamageComponent(instance);
  RemoveFlammableComponent(instance);
  // Create has no case for markups: the world gives them to the instance, yet they end with it.
  RemoveMarkupComponent(instance);
  RemovePhysicsJointComponent(instance);
  RemoveInstanceCollision(instance);
  // Covers gameplay components without a line of their own in this list, among them sensible,
  // stats and team.
  RemoveGameplayComponents(instance);
  RemoveInteractComponent(instance);
  RemoveLootComponent(instance);
  RemoveFlagComponent(instance.handle.slotIndex);
  RemoveDynamicMarkupComponent(instance.handle.slotIndex);
  DestroyCharacterCustomizationComponent(instance.handle.slotIndex);
  RemoveSurvivalInstinctComponents(instance);
  RemoveAdrenalineModeComponent(instance);
  // Takes the id along with the slot, the same pair the weapon was created with.
  RemoveWeaponComponent(instance.handle.slotIndex, instance.handle.uniqueId);
  RemoveProjectileComponent(instance);
  RemoveImpaleComponent(instance);
  // The inventory pair must stay below the NPC's removal, which still puts its items away.
  RemoveInventoryMemberComponent(instance);
  RemoveInventoryComponent(instance);
  // Also without a case in Create, so its removal is easy to miss when comparing the two lists.
  DestroyModifiableComponent(instance);
  CameraComponentArray::Get().DestroyComponent(instance.handle);
  // Its bodies have left the world: left behind, the component would hold the slot against
  // the next instance's rigid body and be walked every frame with a freed owner.
  RemoveRigidbodyComponent(instance);
}

}  // namespace zyn
