#pragma once
// The component registry: object data names each of its components by a ComponentKey (the
// case-insensitive hash of ":" and the component's name); the registry turns those keys
// into words of the object's ComponentBlock, one word per known component type.
//
//   zyn::ComponentBlock block;
//   block.Assign(count, entries);                        // the object's definition entries
//   if (const void* health = block.Definition(zyn::ComponentWord::kHealth)) ...
//   const void* anim = zyn::FindEntryByNameHash(entries, count, "AnimatedComponent");

#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/hash/NameHash.h"

namespace zyn {

/// The key of a component name: the name hashed under the empty scope, as event ids are.
constexpr uint32_t ComponentKey(const char* name) { return NameHash("", name).Value(); }

/// One component definition of an object, as loaded: its key and its definition data.
struct ComponentDefinitionEntry {
  uint32_t key;
  uint32_t unused;
  Ptr32<const void> data;
};
static_assert(sizeof(ComponentDefinitionEntry) == 12, "loaded component definition entry");

/// Words of a ComponentBlock, one per component type (byte offset / 4 in object data).
enum class ComponentWord : uint32_t {
  kPhysical = 0, kProxy, kDrawable, kCloth, kBendie, kAnimated, kIK, kSound, kBark, kRagdoll,
  kFlammable, kHealth, kPortable, kSpawn, kAiController, kNpc, kSquad, kFX, kWeapon, kProjectile,
  kCamera, kDamage, kDestructible, kNamedValue, kProjectileResponse, kHardAccessory, kMaterialSwap,
  kInteract, kSensible, kSurvivalInstinct, kAsymmetricSurvivalInstinct, kAdrenalineMode, kSeeThrough,
  kDynamicMarkup, kPhysicsJoint,
  kStats,  ///< read by position; no registered name
  kInventory, kInventoryMember,
  kCapabilities,  ///< read by position; no registered name
  kPingTool, kSpatialAwareness, kFlag, kTeam, kConsumable, kNetSync, kLoot, kCharacterCustomization,
  kSquib, kScript,
  kCount
};
static_assert(static_cast<uint32_t>(ComponentWord::kScript) == 192 / 4, "the script word is the last");

/// Component names the registry knows.
inline constexpr uint32_t kRegisteredComponentTypes = 47;

/// One row of the type table: a name's key and its block word.
struct ComponentTypeRow {
  uint32_t key;
  uint32_t word;
};

/// Builds the type table sorted by key; runs once (later calls do nothing).
void RegisterComponentTypes();
/// The type table's rows, sorted by key (registered on first use).
const ComponentTypeRow* ComponentTypeRows();

/// The component definitions of one object, by component type.
struct ComponentBlock {
  const void* words[static_cast<uint32_t>(ComponentWord::kCount)] = {};
  uint32_t count = 0;  ///< definition entries that filled the block

  /// Stores `count`, then each entry's data in the word of its key; keys that name no
  /// registered component are ignored, and a repeated key keeps the later entry. Returns 0.
  uint32_t Assign(uint32_t entryCount, const ComponentDefinitionEntry* entries);
  /// The definition data of a component type, or null.
  const void* Definition(ComponentWord word) const { return words[static_cast<uint32_t>(word)]; }
};

/// The data of the first of `count` entries whose key is the name's, or null.
const void* FindEntryByNameHash(const ComponentDefinitionEntry* entries, uint32_t count, const char* name);

}  // namespace zyn
