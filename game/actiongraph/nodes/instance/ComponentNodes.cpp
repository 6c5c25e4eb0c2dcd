// Nodes that test, switch and read the components of an instance: whether it has one of a
// kind, enabling and disabling kinds (some handed to its script by name), and the linked
// instances and values of its weapon, portable, projectile, inventory member or health.
//
//   450 AGObjectHasComponent     444 AGObjectEnableComponent     440 AGObjectDisableComponent
//   449 AGObjectGetComponentProperties

#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/instance/ObjectScriptCalls.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/physics/cloth/ClothComponent.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/components/BendieComponentArray.h"
#include "game/physics/components/RagdollComponentArray.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"

namespace zyn::nodes {

namespace components {

/// The script methods the component kinds 0 to 2 go to, by the names the object's script
/// type binds them under.
inline constexpr const char* kQueryMethods[2] = {"GraphHasComponent0", "GraphHasComponent1"};
inline constexpr const char* kEnableMethods[3] = {"GraphEnableComponent0", "GraphEnableComponent1",
                                                  "GraphEnableComponent2"};
inline constexpr const char* kDisableMethods[3] = {"GraphDisableComponent0", "GraphDisableComponent1",
                                                   "GraphDisableComponent2"};
/// The cloth component's flag bit the enable kind switches.
inline constexpr uint8_t kClothEnabled = 1u << 2;

/// The intro id of a live instance's handle (0: none or gone).
inline uint32_t IdOf(const InstanceHandle& handle) {
  const Instance* instance = handle.IsSet() ? FindInstance(handle.slotIndex, handle.uniqueId) : nullptr;
  return instance != nullptr ? instance->uniqueId : 0;
}

}  // namespace components

/// Whether the instance has a component of a kind: the bool, then "has" or "has not".
class AGObjectHasComponent final : public InstanceCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGObjectHasComponent(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InstanceCommandNode(graph, typeId, 2, 3, Read<uint32_t>(data, 0)), kind_(Read<int32_t>(data, 4)) {}

  void Activate(uint32_t reason, uintptr_t) override {
    Instance* instance = Commanded(reason);
    ScriptObject* script = ScriptObjectOfInstance(instance);
    if (script == nullptr) return;
    const bool has = Has(*instance, *script);
    SendBool(*this, 2, has);
    Signal(*this, has ? 0 : 1);
  }

 private:
  bool Has(const Instance& instance, ScriptObject& script) const {
    switch (kind_) {
      case 0:
      case 1: return (CallObjectScript(script, components::kQueryMethods[kind_], 0, nullptr) & 0xFF) != 0;
      case 2: return FindRagdollComponent(&instance) != nullptr;
      case 3: return FindFlammableComponent(&instance) != nullptr;
      case 4: return false;  // no NPC components exist in this game yet
      case 5: return FindWeaponComponent(&instance) != nullptr;
      case 6: return FindProjectileComponent(&instance) != nullptr;
      case 7: return FindInventoryMemberComponent(&instance) != nullptr;
      case 8: return FindHealthComponent(&instance) != nullptr;
      case 9: return FindDamageComponent(&instance) != nullptr;
      case 10: return FindSensibleComponent(&instance) != nullptr;
      case 11: return FindInteractComponent(&instance) != nullptr;
      case 12: return FindBendieComponent(&instance) != nullptr;
      default: return false;
    }
  }

  int32_t kind_;
};

/// Enables (444) or disables (440) a component kind of an instance that has a script object.
class AGObjectComponentSwitchNode final : public InstanceCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  /// A disable record has no value.
  static constexpr uint32_t kDisableDataBytes = 8;
  static constexpr int32_t kEnableType = 444;
  /// Kinds: the script's three, flammability, cloth, and (disable only) the AI's parts.
  enum Kind : int32_t { kFlammability = 3, kCloth = 4, kArtificialIntelligence = 5 };

  AGObjectComponentSwitchNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InstanceCommandNode(graph, typeId, 2, 1, Read<uint32_t>(data, 0)),
        enable_(typeId == kEnableType),
        kind_(Read<int32_t>(data, 4)),
        value_(enable_ ? Read<uint32_t>(data, 8) : 0) {}

  void Activate(uint32_t reason, uintptr_t) override {
    Instance* instance = Commanded(reason);
    ScriptObject* script = ScriptObjectOfInstance(instance);
    if (script == nullptr) return;
    if (kind_ >= 0 && kind_ < kFlammability) {
      if (enable_ && kind_ == 0 && HierarchyParentOf(instance) != nullptr) {
        if (HierarchyComponent* hierarchy = HierarchyComponent::Of(instance)) hierarchy->Detach();
      }
      const uint32_t count = enable_ && kind_ == 2 ? 1 : 0;
      CallObjectScript(*script, (enable_ ? components::kEnableMethods : components::kDisableMethods)[kind_], count, &value_);
    } else if (kind_ == kFlammability) {
      SwitchFlammability(*instance);
    } else if (kind_ == kCloth) {
      if (ClothComponent* cloth = FindClothComponent(instance)) {
        cloth->flags = enable_ ? static_cast<uint8_t>(cloth->flags | components::kClothEnabled)
                               : static_cast<uint8_t>(cloth->flags & ~components::kClothEnabled);
      }
    }
    // The AI's parts (kind 5) are not in this game yet: nothing to strip.
    Signal(*this, 0);
  }

 private:
  void SwitchFlammability(Instance& instance) const {
    if (!enable_) {
      RemoveFlammableComponent(instance);
      return;
    }
    if (FindFlammableComponent(&instance) != nullptr) return;
    const ObjectComponent* object = GetObjectComponent(&instance);
    const void* data = object != nullptr ? object->block.Definition(ComponentWord::kFlammable) : nullptr;
    CreateFlammableComponent(instance, static_cast<const FlammableData*>(data));
  }

  bool enable_;
  int32_t kind_;
  uint32_t value_;
};

/// The linked instances and values of one component kind; its outputs follow the kind.
class AGObjectGetComponentProperties final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  enum Kind : uint32_t { kWeapon = 0, kPortable = 1, kProjectile = 2, kInventoryMember = 3, kHealth = 4 };

  AGObjectGetComponentProperties(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, OutputsOf(Read<uint32_t>(data, 0))), kind_(Read<uint32_t>(data, 0)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    switch (kind_) {
      case kWeapon: Weapon(*instance); break;
      case kPortable: Portable(*instance); break;
      case kProjectile: Projectile(*instance); break;
      case kInventoryMember: InventoryMember(*instance); break;
      case kHealth: Health(*instance); break;
      default: break;
    }
  }

 private:
  static uint32_t OutputsOf(uint32_t kind) {
    constexpr uint32_t kOutputs[] = {9, 3, 7, 4, 4};
    return kind < sizeof kOutputs / sizeof kOutputs[0] ? kOutputs[kind] : 0;
  }
  // An instance's intro id on `output`, or the "none" signal on the next output.
  void LinkedOrNone(uint32_t output, uint32_t id) {
    if (id != 0) SendUnsigned(*this, output, id);
    else Signal(*this, output + 1);
  }

  // Its holder, its loaded projectile and the instance it hangs from.
  void Weapon(const Instance& instance) {
    const WeaponComponent* weapon = FindWeaponComponent(&instance);
    if (weapon == nullptr) return;
    Signal(*this, 0);
    LinkedOrNone(1, components::IdOf(weapon->holder));
    LinkedOrNone(3, components::IdOf(weapon->loadedProjectile));
    const Instance* parent = HierarchyParentOf(&instance);
    LinkedOrNone(5, parent != nullptr ? parent->uniqueId : 0);
  }
  void Portable(const Instance& instance) {
    const PortableComponent* portable = FindPortableComponent(&instance);
    if (portable == nullptr) return;
    Signal(*this, 0);
    LinkedOrNone(1, components::IdOf(portable->holder));
  }
  // Its launcher (6 when that is its parent), then what it is attached to (5 when that is).
  void Projectile(const Instance& instance) {
    const ProjectileComponent* projectile = FindProjectileComponent(&instance);
    if (projectile == nullptr) return;
    const Instance* parent = HierarchyParentOf(&instance);
    Signal(*this, 0);
    const uint32_t launcher = components::IdOf(projectile->launcher);
    LinkedOrNone(1, launcher);
    if (launcher != 0 && parent != nullptr && parent->uniqueId == launcher) Signal(*this, 6);
    const uint32_t attached = components::IdOf(projectile->attachedTo);
    if (attached == 0) {
      Signal(*this, 4);
      return;
    }
    SendUnsigned(*this, 3, attached);
    if (parent != nullptr && parent->uniqueId == attached) Signal(*this, 5);
  }
  void InventoryMember(const Instance& instance) {
    const InventoryMemberComponent* member = FindInventoryMemberComponent(&instance);
    if (member == nullptr) return;
    Signal(*this, 0);
    const Instance* holder = member->GetHolderInstance();
    LinkedOrNone(1, holder != nullptr ? holder->uniqueId : 0);
  }
  // The instance that last damaged it, and the whole seconds since it last lost health.
  void Health(const Instance& instance) {
    const HealthComponent* health = FindHealthComponent(&instance);
    if (health == nullptr) return;
    Signal(*this, 0);
    LinkedOrNone(1, components::IdOf(health->lastDamage.source));
    constexpr uint32_t kMillisecondsPerSecond = 1000;
    const uint32_t now = DamageServicesSlot().Get().GameTimeMs();
    SendUnsigned(*this, 3, (now - health->lastLossTime) / kMillisecondsPerSecond);
  }

  uint32_t kind_;
  AGInstanceRef ref_;
};

namespace {

const int32_t kComponentNodesRegistered[] = {
    Add<AGObjectHasComponent>(450),
    Add<AGObjectComponentSwitchNode>(444),
    Register<AGObjectComponentSwitchNode>(440, AGObjectComponentSwitchNode::kDisableDataBytes),
    Add<AGObjectGetComponentProperties>(449),
};

}  // namespace

}  // namespace zyn::nodes
