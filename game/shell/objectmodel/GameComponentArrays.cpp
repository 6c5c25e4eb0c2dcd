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
#include "engine/instance/components/HealthComponentArray.h"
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
#include "game/shell/objectmodel/ObjectStateComponents.h"
#include "game/shell/probes/ObjectFamilyInstances.h"

namespace zyn {

namespace {

// The record of a component whose subsystem has not brought its own yet.
class PlaceholderComponent final : public ISavableComponent {};

template <uint32_t Capacity>
using Sparse = SparseArray<PlaceholderComponent, Capacity>;
using Dense = ComponentTable<PlaceholderComponent>;

Dense g_fx, g_script, g_sound;
Sparse<10> g_consumable, g_flag, g_impale, g_inventory;
Sparse<20> g_netSync, g_stats;
Sparse<50> g_ik;
Sparse<60> g_dynamicMarkup;
Sparse<100> g_adrenalineMode, g_aiController, g_capabilities, g_squad, g_seeThrough, g_team,
    g_spatialAwareness, g_npc;
Sparse<200> g_bark, g_characterCustomization, g_inventoryMember, g_interact, g_loot, g_projectile,
    g_sensible, g_weapon;
Sparse<300> g_asymmetricSurvivalInstinct, g_survivalInstinct;

struct NamedArray {
  ComponentArrayBase* array;
  const char* name;
};

// In the start-up's order: the instance layer's and the engine's arrays, then the game's.
const NamedArray kArrays[] = {
    {&ObjectComponentTable(), "ObjectComponentArray"},
    {&StreamComponentTable(), "StreamComponentArray"},
    {&AnimatedComponents(), "AnimatedComponentArray"},
    {&CollideComponentArray(), "CollideComponentArray"},
    {&DrawableTable(), "DrawableArray"},
    {&MeshComponentTable(), "MeshComponentArray"},
    {&IntroComponentTable(), "IntroComponentArray"},
    {&g_script, "ScriptComponentArray"},
    {&TransformComponentTable(), "TransformComponentArray"},
    {&RigidbodyComponentArray(), "RigidbodyComponentArray"},
    {&HierarchyComponentTable(), "HierarchyComponentArray"},
    {&g_ik, "IKComponentArray"},
    {&ClothComponentArray(), "ClothComponentArray"},
    {&g_sound, "SoundComponentArray"},
    {&g_bark, "BarkComponentArray"},
    {&g_fx, "FXComponentArray"},
    {&FlammableComponentArray(), "FlammableComponentArray"},
    {&g_flag, "FlagComponentArray"},
    {&g_team, "TeamComponentArray"},
    {&g_consumable, "ConsumableComponentArray"},
    {&g_netSync, "NetSyncComponentArray"},
    {&g_loot, "LootComponentArray"},
    {&RagdollComponentArray(), "RagdollComponentArray"},
    {&MarkupComponentArray(), "MarkupComponentArray"},
    {&HealthComponentArray(), "HealthComponentArray"},
    {&PortableComponentArray(), "PortableComponentArray"},
    {&SpawnComponentArray(), "SpawnComponentArray"},
    {&g_aiController, "AiControllerComponentArray"},
    {&g_npc, "NpcComponentArray"},
    {&g_squad, "SquadComponentArray"},
    {&g_weapon, "WeaponComponentArray"},
    {&g_projectile, "ProjectileComponentArray"},
    {&BendieComponentArray(), "BendieComponentArray"},
    {&DamageComponentArray(), "DamageComponentArray"},
    {&DestructibleComponentArray(), "DestructibleComponentArray"},
    {&NamedValueComponentArray(), "NamedValueComponentArray"},
    {&g_impale, "ImpaleComponentArray"},
    {&g_sensible, "SensibleComponentArray"},
    {&WaterVolumeArray(), "WaterVolumeArray"},
    {&HardAccessoryComponentArray(), "HardAccessoryComponentArray"},
    {&MaterialSwapComponentArray(), "MaterialSwapComponentArray"},
    {&g_interact, "InteractComponentArray"},
    {&g_survivalInstinct, "SurvivalInstinctComponentArray"},
    {&g_asymmetricSurvivalInstinct, "AsymmetricSurvivalInstinctComponentArray"},
    {&g_adrenalineMode, "AdrenalineModeComponentArray"},
    {&g_seeThrough, "SeeThroughComponentArray"},
    {&g_dynamicMarkup, "DynamicMarkupComponentArray"},
    {&PhysicsJointComponentArray(), "PhysicsJointComponentArray"},
    {&ProxyComponentArray(), "ProxyComponentArray"},
    {&g_stats, "SurvivalInstinctComponentArray"},  // the stats records carry that name too
    {&g_inventory, "InventoryComponentArray"},
    {&g_inventoryMember, "InventoryMemberComponentArray"},
    {&g_capabilities, "CapabilitiesComponentArray"},
    {&g_spatialAwareness, "SpatialAwarenessComponentArray"},
    {&g_characterCustomization, "CharacterCustomizationComponentArray"},
};

}  // namespace

void ConstructGameComponentArrays() {
  ClearComponentArrays();
  for (const NamedArray& entry : kArrays) {
    entry.array->Construct(entry.name);
    RegisterComponentArray(*entry.array);
  }
  // The object-family system's probe records: not a component array of the registry.
  ObjectFamilyInstancesArray().Construct("ObjectFamilyInstances");
  SetUpObjectStateComponents();
}

}  // namespace zyn
