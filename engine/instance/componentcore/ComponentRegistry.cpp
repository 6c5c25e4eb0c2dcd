/*
 * Turns the constant list of component names into rows of hashed key and block word, sorted by
 * key, and fills component blocks by searching those rows. Assign gets the rows through
 * ComponentTypeRows, which builds them on first use, so it needs no earlier registration call.
 * FindEntryByNameHash bypasses the rows and compares keys in the entries directly, so it also
 * finds names that are not registered.
 */
#include "engine/instance/componentcore/ComponentRegistry.h"

#include <algorithm>
#include <iterator>

namespace zyn {

namespace {

struct NamedWord {
  const char* name;
  ComponentWord word;
};

// In the order the types are registered; only the sorted order matters afterwards.
constexpr NamedWord kRegisteredComponents[kRegisteredComponentTypes] = {
    {"DrawableComponent", ComponentWord::kDrawable},
    {"HardAccessoryComponent", ComponentWord::kHardAccessory},
    {"BendieComponent", ComponentWord::kBendie},
    {"ClothComponent", ComponentWord::kCloth},
    {"PhysicalComponent", ComponentWord::kPhysical},
    {"ProxyComponent", ComponentWord::kProxy},
    {"AnimatedComponent", ComponentWord::kAnimated},
    {"ScriptComponent", ComponentWord::kScript},
    {"IKComponent", ComponentWord::kIK},
    {"FXComponent", ComponentWord::kFX},
    {"PhysicsJointComponent", ComponentWord::kPhysicsJoint},
    {"SoundComponent", ComponentWord::kSound},
    {"BarkComponent", ComponentWord::kBark},
    {"RagdollComponent", ComponentWord::kRagdoll},
    {"FlammableComponent", ComponentWord::kFlammable},
    {"HealthComponent", ComponentWord::kHealth},
    {"PortableComponent", ComponentWord::kPortable},
    {"SpawnComponent", ComponentWord::kSpawn},
    {"AiControllerComponent", ComponentWord::kAiController},
    {"NpcComponent", ComponentWord::kNpc},
    {"SquadComponent", ComponentWord::kSquad},
    {"WeaponComponent", ComponentWord::kWeapon},
    {"ProjectileComponent", ComponentWord::kProjectile},
    {"DamageComponent", ComponentWord::kDamage},
    {"NamedValueComponent", ComponentWord::kNamedValue},
    {"CameraComponent", ComponentWord::kCamera},
    {"DestructibleComponent", ComponentWord::kDestructible},
    {"SquibComponent", ComponentWord::kSquib},
    {"ProjectileResponseComponent", ComponentWord::kProjectileResponse},
    {"MaterialSwapComponent", ComponentWord::kMaterialSwap},
    {"InteractComponent", ComponentWord::kInteract},
    {"SensibleComponent", ComponentWord::kSensible},
    {"InventoryComponent", ComponentWord::kInventory},
    {"InventoryMemberComponent", ComponentWord::kInventoryMember},
    {"PingToolComponent", ComponentWord::kPingTool},
    {"FlagComponent", ComponentWord::kFlag},
    {"TeamComponent", ComponentWord::kTeam},
    {"ConsumableComponent", ComponentWord::kConsumable},
    {"NetSyncComponent", ComponentWord::kNetSync},
    {"LootComponent", ComponentWord::kLoot},
    {"SurvivalInstinctComponent", ComponentWord::kSurvivalInstinct},
    {"AsymmetricSurvivalInstinctComponent", ComponentWord::kAsymmetricSurvivalInstinct},
    {"AdrenalineModeComponent", ComponentWord::kAdrenalineMode},
    {"SeeThroughComponent", ComponentWord::kSeeThrough},
    {"DynamicMarkupComponent", ComponentWord::kDynamicMarkup},
    {"SpatialAwarenessComponent", ComponentWord::kSpatialAwareness},
    {"CharacterCustomizationComponent", ComponentWord::kCharacterCustomization},
};

// Holds zeroes until RegisterComponentTypes has run; readers go through ComponentTypeRows, which
// makes sure of that.
ComponentTypeRow g_rows[kRegisteredComponentTypes];
bool g_registered = false;

}  // namespace

void RegisterComponentTypes() {
  if (g_registered) return;
  g_registered = true;
  for (uint32_t i = 0; i < kRegisteredComponentTypes; ++i)
    g_rows[i] = {ComponentKey(kRegisteredComponents[i].name), static_cast<uint32_t>(kRegisteredComponents[i].word)};
  // Assign's binary search depends on this ascending, unsigned order of keys.
  std::sort(std::begin(g_rows), std::end(g_rows),
            [](const ComponentTypeRow& a, const ComponentTypeRow& b) { return a.key < b.key; });
}

const ComponentTypeRow* ComponentTypeRows() {
  RegisterComponentTypes();
  return g_rows;
}

// Only words named by an entry are written; the others keep what they held, so a block filled
// twice still has definitions from the first fill. The count is the raw number of entries: two
// entries of one key plus one unknown key give a count of 3 but set a single word.
uint32_t ComponentBlock::Assign(uint32_t entryCount, const ComponentDefinitionEntry* entries) {
  const ComponentTypeRow* rows = ComponentTypeRows();
  count = entryCount;
  for (uint32_t i = 0; i < entryCount; ++i) {
    const uint32_t key = entries[i].key;
    uint32_t lo = 0;
    uint32_t hi = kRegisteredComponentTypes;
    // Narrows to the first row whose key is not below the wanted one. With 47 rows the first probe
    // is row 23; if its key is smaller, the search goes on in rows 24 to 46.
    while (lo < hi) {
      const uint32_t mid = (lo + hi) / 2;
      if (rows[mid].key < key) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    // A key above every row's leaves lo at 47, one past the end, so the bound is tested before the
    // row is read.
    if (lo < kRegisteredComponentTypes && rows[lo].key == key) words[rows[lo].word] = entries[i].data.Get();
  }
  return 0;
}

// The first match wins here while Assign keeps the last, so the two can differ for a repeated key.
const void* FindEntryByNameHash(const ComponentDefinitionEntry* entries, uint32_t count, const char* name) {
  const uint32_t key = ComponentKey(name);
  for (uint32_t i = 0; i < count; ++i)
    if (entries[i].key == key) return entries[i].data.Get();
  return nullptr;
}

}  // namespace zyn
