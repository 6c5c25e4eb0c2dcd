/*
 * Builds the registry of component arrays from one fixed table. ConstructGameComponentArrays
 * empties the registry, then constructs and registers the table's arrays one after another, so the
 * table's order is the registration order. Most arrays belong to their own subsystems and are
 * reached through accessor functions; two placeholder arrays are defined here. After the loop come
 * the steps outside the registry: the survival instinct survey's reset, the object family probe
 * records and the object state components.
 */
#include "game/shell/objectmodel/GameComponentArrays.h"

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/anim/graph/components/NamedValueComponent.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/components/MarkupComponent.h"
#include "engine/instance/components/MaterialSwap.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/components/SpawnComponent.h"
#include "game/physics/components/BendieComponentArray.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/components/DestructibleComponentArray.h"
#include "game/physics/cloth/HardAccessoryComponentArray.h"
#include "game/physics/components/PhysicsJointComponentArray.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/components/RagdollComponentArray.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/components/CharacterCustomizationComponent.h"
#include "game/components/DynamicMarkupComponent.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/SurvivalInstinctComponent.h"
#include "game/components/flags/FlagComponent.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/LootComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/components/projectiles/ImpaleComponent.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/inventory/InventoryArrays.h"
#include "engine/core/log/Log.h"
#include "engine/fx/FXComponent.h"
#include "game/shell/objectmodel/ObjectStateComponents.h"
#include "game/shell/probes/ObjectFamilyInstances.h"
#include "game/sound/BarkComponent.h"
#include "game/sound/SoundComponent.h"
#include "game/net/components/AdrenalineModeComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/squads/SquadComponent.h"
#include "game/npc/controller/AiControllerComponentArray.h"

namespace zyn {

namespace {

// The record of a component whose subsystem has not brought its own yet.
class PlaceholderComponent final : public ISavableComponent {};

// Both aliases store the same empty record and differ in the container: Sparse takes its capacity
// as a template argument, while Dense takes none here.
template <uint32_t Capacity>
using Sparse = SparseArray<PlaceholderComponent, Capacity>;
using Dense = ComponentTable<PlaceholderComponent>;

// Stands in the table as ScriptComponentArray. When a subsystem brings its own array, its accessor
// replaces this pointer in the table, and the entry should keep its place and name.
Dense g_script;
// Stands in the table as IKComponentArray, with a capacity of 50.
Sparse<50> g_ik;

// One row of the table. The array is pointed to, not owned, and must outlive the registry's use of
// it. The name is handed to Construct and need not be unique: SurvivalInstinctComponentArray
// appears on two rows, so a search by name alone cannot tell those two arrays apart.
struct NamedArray {
  ComponentArrayBase* array;
  const char* name;
  // Read only for the count in the log line; it changes neither how an array is constructed nor
  // how it is registered.
  bool gameplay;  ///< one of the gameplay components' arrays
};

// Names for the table's last column, so that a row reads as a kind and not as a bare true or
// false. A new row should pick one with care, since a wrong choice shows up only as a wrong number
// in the log.
constexpr bool kGameplay = true;
constexpr bool kOther = false;

// In the start-up's order: the instance layer's and the engine's arrays, then the game's.
const NamedArray kArrays[] = {
    {&ObjectComponentTable(), "ObjectComponentArray", kOther},
    {&StreamComponentTable(), "StreamComponentArray", kOther},
    {&AnimatedComponents(), "AnimatedComponentArray", kOther},
    {&CollideComponentArray(), "CollideComponentArray", kOther},
    {&DrawableTable(), "DrawableArray", kOther},
    {&MeshComponentTable(), "MeshComponentArray", kOther},
    {&IntroComponentTable(), "IntroComponentArray", kOther},
    {&g_script, "ScriptComponentArray", kOther},
    {&TransformComponentTable(), "TransformComponentArray", kOther},
    {&RigidbodyComponentArray(), "RigidbodyComponentArray", kOther},
    {&HierarchyComponentTable(), "HierarchyComponentArray", kOther},
    {&g_ik, "IKComponentArray", kOther},
    {&ClothComponentArray(), "ClothComponentArray", kOther},
    {&SoundComponentArray(), "SoundComponentArray", kOther},
    {&BarkComponentArray(), "BarkComponentArray", kOther},
    {&FXComponentTable(), "FXComponentArray", kOther},
    {&FlammableComponentArray(), "FlammableComponentArray", kOther},
    {&FlagComponentArray(), "FlagComponentArray", kGameplay},
    {&TeamComponentArray(), "TeamComponentArray", kGameplay},
    {&ConsumableComponentArray(), "ConsumableComponentArray", kGameplay},
    {&NetSyncComponentArray(), "NetSyncComponentArray", kGameplay},
    {&LootComponentArray(), "LootComponentArray", kGameplay},
    {&RagdollComponentArray(), "RagdollComponentArray", kOther},
    {&MarkupComponentArray(), "MarkupComponentArray", kOther},
    {&HealthComponentArray(), "HealthComponentArray", kOther},
    {&PortableComponentArray(), "PortableComponentArray", kOther},
    {&SpawnComponentArray(), "SpawnComponentArray", kOther},
    {&AiControllerComponentArray(), "AiControllerComponentArray", kOther},
    {&NpcComponentArray(), "NpcComponentArray", kOther},
    {&SquadComponentArray(), "SquadComponentArray", kOther},
    {&WeaponComponentArray(), "WeaponComponentArray", kGameplay},
    {&ProjectileComponentArray(), "ProjectileComponentArray", kGameplay},
    {&BendieComponentArray(), "BendieComponentArray", kGameplay},
    {&DamageComponentArray(), "DamageComponentArray", kOther},
    {&DestructibleComponentArray(), "DestructibleComponentArray", kOther},
    {&NamedValueComponentArray(), "NamedValueComponentArray", kGameplay},
    {&ImpaleComponentArray(), "ImpaleComponentArray", kGameplay},
    {&SensibleComponentArray(), "SensibleComponentArray", kGameplay},
    {&WaterVolumeArray(), "WaterVolumeArray", kGameplay},
    {&HardAccessoryComponentArray(), "HardAccessoryComponentArray", kOther},
    {&MaterialSwapComponentArray(), "MaterialSwapComponentArray", kOther},
    {&InteractComponentArray(), "InteractComponentArray", kGameplay},
    {&SurvivalInstinctComponentArray(), "SurvivalInstinctComponentArray", kGameplay},
    {&AsymmetricSurvivalInstinctComponentArray(), "AsymmetricSurvivalInstinctComponentArray", kGameplay},
    {&AdrenalineModeComponentArray(), "AdrenalineModeComponentArray", kOther},
    {&SeeThroughComponentArray(), "SeeThroughComponentArray", kGameplay},
    {&DynamicMarkupComponentArray(), "DynamicMarkupComponentArray", kGameplay},
    {&PhysicsJointComponentArray(), "PhysicsJointComponentArray", kGameplay},
    {&ProxyComponentArray(), "ProxyComponentArray", kOther},
    {&StatsComponentArray(), "SurvivalInstinctComponentArray", kGameplay},  // the stats records carry that name too
    {&InventoryComponentArray(), "InventoryComponentArray", kGameplay},
    {&InventoryMemberComponentArray(), "InventoryMemberComponentArray", kGameplay},
    {&CapabilitiesComponentArray(), "CapabilitiesComponentArray", kGameplay},
    {&SpatialAwarenessComponentArray(), "SpatialAwarenessComponentArray", kGameplay},
    {&CharacterCustomizationComponentArray(), "CharacterCustomizationComponentArray", kOther},
};

}  // namespace

// Takes its whole list from kArrays, so a new component array needs only a row there. Where the
// row goes matters, because the loop follows the table from top to bottom.
void ConstructGameComponentArrays() {
  // Empties the registry before anything is added, so that a repeated call starts a new list
  // instead of adding the same arrays to the old one.
  ClearComponentArrays();
  uint32_t gameplayArrays = 0;
  // The entries are read by reference and stay constant; the work is done on the arrays they point
  // to. With the present table the loop runs 55 times, from ObjectComponentArray to
  // CharacterCustomizationComponentArray.
  for (const NamedArray& entry : kArrays) {
    // Constructed before it is registered, so the registry never lists an array that has not yet
    // been given its name.
    entry.array->Construct(entry.name);
    RegisterComponentArray(*entry.array);
    // Counts the rows marked kGameplay: 23 of the 55 at present, so the log line below reads 23
    // arrays named. Comparing that number with the table is a quick check after adding or removing
    // a gameplay row.
    if (entry.gameplay) ++gameplayArrays;
  }
  Log("Gameplay components: %u arrays named", gameplayArrays);
  ResetSurvivalInstinctSurvey();
  // The object-family system's probe records: not a component array of the registry.
  ObjectFamilyInstancesArray().Construct("ObjectFamilyInstances");
  // Comes last, when the table's arrays are already constructed and registered.
  SetUpObjectStateComponents();
}

}  // namespace zyn
