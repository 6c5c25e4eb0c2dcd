// The crafting-recipe value: the recipe's texts, the tests a script makes before crafting
// and the crafting itself, on the inventory of the player's instance.

#include <algorithm>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/hash/NameHash.h"
#include "engine/core/symbols/SymbolManager.h"
#include "engine/file/LocalizedText.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/variables/PersistentVariableStore.h"
#include "game/components/Traits.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/player/progression/CraftRecipeRecord.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/script/ProgressionValueTypes.h"

namespace zyn {

namespace recipe_values {
namespace {

/// Craft status codes, in the order the tests are made.
enum CraftStatus : int32_t {
  // Also the status when the crafter has no inventory, so a script cannot tell that case from a
  // value without a recipe.
  kNoRecipe = 0,
  kNoRequirements = 1,
  kMissingTrait = 2,
  kMissingItem = 3,
  kMissingVariable = 4,
  kNoRoom = 5,
  kTooLittleSalvage = 6,
  kTooFewIngredients = 7,
  kCraftable = 8,
};

// Salvage is counted as a kind of ammunition, so its cost is tested and paid through the
// inventory's ammo calls.
constexpr NameHash kSalvageKey("Ammo", "Salvage");
constexpr NameHash kDefaultEventKey("event", nullptr);
constexpr PersistentTable kPersistentTables[] = {PersistentTable::kBool, PersistentTable::kInt, PersistentTable::kFloat};

// The value's recipe, copied out of the data (false when the value names none).
bool RecipeOf(const void* value, CraftRecipeRecord* recipe) {
  if (value == nullptr) return false;
  const auto* bytes = Ptr32<const uint8_t>::FromWord(LoadWord(static_cast<const uint8_t*>(value))).Get();
  // A value made before the data was reloaded names nothing it can still read.
  if (!ProgressionData::Current().Holds(bytes, sizeof(CraftRecipeRecord))) return false;
  // The copy covers the record's own fields only. The pointers in it still lead into the data, so
  // each is checked again where it is followed.
  memcpy(recipe, bytes, sizeof *recipe);
  return true;
}

// A word the recipe points at, 0 when the address is not inside the data.
uint32_t PointedWord(Ptr32<const uint32_t> pointer) {
  const auto* at = reinterpret_cast<const uint8_t*>(pointer.Get());
  return ProgressionData::Current().Holds(at, sizeof(uint32_t)) ? LoadWord(at) : 0;
}

// The instance named by a native's first argument and its inventory. Either may be null, and
// neither is owned.
struct Crafter {
  Instance* instance = nullptr;
  InventoryComponent* inventory = nullptr;
};

Crafter CrafterOf(uint32_t n, const uint32_t* a) {
  Crafter crafter;
  crafter.instance = InstanceOfObjectWord(WordArgument(n, a, 0));
  crafter.inventory = InventoryOf(crafter.instance);
  return crafter;
}

// Room means at least one free unit: 9 of 10 passes and 10 of 10 fails, whatever amount the recipe
// produces. A recipe that uses no ammunition needs no room.
bool HasRoom(const CraftRecipeRecord& recipe, const InventoryComponent& inventory) {
  if (recipe.usesAmmunition == 0) return true;
  const uint32_t key = PointedWord(recipe.producedAmmoKey);
  return inventory.GetAmmoCount(key) < inventory.GetAmmoMax(key);
}

// The count is widened to a signed 32-bit integer before it is compared. Holding exactly the
// consumed amount is enough.
bool HasIngredients(const CraftRecipeRecord& recipe, const InventoryComponent& inventory) {
  if (recipe.usesAmmunition == 0) return true;
  return int32_t{inventory.GetAmmoCount(PointedWord(recipe.consumedAmmoKey))} >= recipe.consumedAmount;
}

// Reads one entry of a packed list whose elements are kElement bytes wide; index 2 of a 16-bit
// list lies at byte offset 4. False means the entry is outside the data, and the output is then
// left as it was.
template <uint32_t kElement>
bool ListEntry(Ptr32<const uint8_t> list, uint32_t index, uint32_t* entry) {
  const uint8_t* at = list.Get() + static_cast<size_t>(index) * kElement;
  if (!ProgressionData::Current().Holds(at, kElement)) return false;
  *entry = 0;
  // The word was cleared first, so a 16-bit entry fills its low half on a little-endian machine
  // and the high half stays 0.
  memcpy(entry, at, kElement);
  return true;
}

// An entry that cannot be read counts as a missing trait, so a bad list blocks crafting instead of
// allowing it. With a count of 0 the list is not touched and nothing is lacking.
bool LacksTrait(const CraftRecipeRecord& recipe, const Instance* character) {
  const auto list = Ptr32<const uint8_t>::FromWord(Ptr32<const uint16_t>(recipe.requiredTraits).Word());
  uint32_t trait = 0;
  for (uint32_t i = 0; i < recipe.requiredTraitCount; ++i)
    if (!ListEntry<sizeof(uint16_t)>(list, i, &trait) || !CharacterHasTrait(character, trait)) return true;
  return false;
}

// Works as the trait test does, with 32-bit entries. Each passes through an unsigned word and is
// cast back, so a negative type keeps its value.
bool LacksItem(const CraftRecipeRecord& recipe, const InventoryComponent& inventory) {
  const auto list = Ptr32<const uint8_t>::FromWord(Ptr32<const int32_t>(recipe.requiredItems).Word());
  uint32_t type = 0;
  for (uint32_t i = 0; i < recipe.requiredItemCount; ++i)
    if (!ListEntry<sizeof(int32_t)>(list, i, &type) || inventory.FindItemInstanceOfType(static_cast<int32_t>(type)) == nullptr)
      return true;
  return false;
}

// Tests that the global variable exists in one of the three tables, not what it holds: a stored
// false or 0 still satisfies the recipe. No name means no requirement, while a name that is
// unreadable or has no symbol counts as lacking.
bool LacksVariable(const CraftRecipeRecord& recipe) {
  const char* name = recipe.requiredVariable.Get();
  if (name == nullptr) return false;
  const SymbolManager* symbols = FindSymbolManager();
  const uint16_t symbol = ProgressionData::Current().HoldsText(name) && symbols != nullptr ? symbols->Find(name) : 0;
  if (symbol == 0) return true;
  const PersistentVariableKey key = PersistentVariableKey::Global(symbol);
  PersistentVariableStore& store = GetPersistentVariableStore();
  return std::none_of(std::begin(kPersistentTables), std::end(kPersistentTables),
                      [&](PersistentTable table) { return store.Contains(table, key); });
}

// The first test that fails decides the answer, so a player short of both a trait and salvage gets
// 2, not 6. A recipe flagged as having no requirements answers 1 before the inventory is even
// looked at.
int32_t Status(const CraftRecipeRecord& recipe, const Crafter& crafter) {
  if (recipe.noRequirements != 0) return kNoRequirements;
  if (crafter.inventory == nullptr) return kNoRecipe;
  const InventoryComponent& inventory = *crafter.inventory;
  if (LacksTrait(recipe, crafter.instance)) return kMissingTrait;
  if (LacksItem(recipe, inventory)) return kMissingItem;
  if (LacksVariable(recipe)) return kMissingVariable;
  if (!HasRoom(recipe, inventory)) return kNoRoom;
  if (int32_t{inventory.GetAmmoCount(kSalvageKey.Value())} < recipe.salvageCost) return kTooLittleSalvage;
  if (!HasIngredients(recipe, inventory)) return kTooFewIngredients;
  return kCraftable;
}

// Raises the recipe's event, if it has one, then trades ammunition. Of the tests in Status only
// the salvage cost is repeated here; a script that depends on the others must ask for the status
// first.
void Craft(const CraftRecipeRecord& recipe, const Crafter& crafter) {
  if (recipe.craftEvent != 0) {
    const uint32_t id = PointedWord(recipe.craftEventId);
    const AGValue payload = AGValue::Float(recipe.craftEventValue);
    // The event does not depend on the ammunition part below, so a recipe that uses no ammunition
    // can consist of its event alone. An id of 0 selects the default key.
    if (EventManager* events = GetEventManager())
      events->Broadcast(id != 0 ? id : kDefaultEventKey.Value(), crafter.instance, static_cast<int32_t>(sizeof payload), &payload, 0);
  }
  InventoryComponent* inventory = crafter.inventory;
  if (recipe.usesAmmunition == 0 || inventory == nullptr) return;
  const int32_t salvage = inventory->GetAmmoCount(kSalvageKey.Value());
  if (salvage < recipe.salvageCost) return;
  const uint32_t consumed = PointedWord(recipe.consumedAmmoKey);
  inventory->RequestAddAmmo(PointedWord(recipe.producedAmmoKey), recipe.producedAmount, false, 0);
  // Computed as signed and held at 0 or above: 3 held with 5 consumed leaves 0, where 16-bit
  // arithmetic would wrap to 65534. The upper limit keeps the cast to 16 bits from cutting the
  // number.
  const int32_t left = std::max(0, int32_t{inventory->GetAmmoCount(consumed)} - recipe.consumedAmount);
  inventory->SetAmmoCount(consumed, static_cast<uint16_t>(std::min<int32_t>(left, UINT16_MAX)), true);
  inventory->SetAmmoCount(kSalvageKey.Value(), static_cast<uint16_t>(std::max(0, salvage - recipe.salvageCost)), true);
}

// The field is a template argument, so each text gets a plain function that the table below can
// point to. A value without a readable recipe gives the empty text.
template <uint16_t CraftRecipeRecord::*kText>
void Text(void* self, uint32_t, const uint32_t*, void* result) {
  CraftRecipeRecord recipe;
  StoreTextResult(result, RecipeOf(self, &recipe) ? GetLocalizedString(recipe.*kText) : "");
}

void SalvageCost(void* self, uint32_t, const uint32_t*, void* result) {
  CraftRecipeRecord recipe;
  StoreIntResult(result, RecipeOf(self, &recipe) ? recipe.salvageCost : 0);
}

// Wraps one of the inventory tests as a native. The checks run left to right, so the inventory is
// dereferenced only once it is known to exist; without a recipe or an inventory the answer is
// false.
template <bool (*kTest)(const CraftRecipeRecord&, const InventoryComponent&)>
void InventoryTest(void* self, uint32_t n, const uint32_t* a, void* result) {
  CraftRecipeRecord recipe;
  const Crafter crafter = CrafterOf(n, a);
  StoreBoolResult(result, RecipeOf(self, &recipe) && crafter.inventory != nullptr && kTest(recipe, *crafter.inventory));
}

// Hands over the raw byte, which is not reduced to 0 or 1.
template <uint8_t CraftRecipeRecord::*kFlag>
void Flag(void* self, uint32_t, const uint32_t*, void* result) {
  CraftRecipeRecord recipe;
  StoreByteResult(result, RecipeOf(self, &recipe) ? recipe.*kFlag : 0);
}

void CraftNative(void* self, uint32_t n, const uint32_t* a, void*) {
  CraftRecipeRecord recipe;
  if (RecipeOf(self, &recipe)) Craft(recipe, CrafterOf(n, a));
}

void StatusNative(void* self, uint32_t n, const uint32_t* a, void* result) {
  CraftRecipeRecord recipe;
  StoreIntResult(result, RecipeOf(self, &recipe) ? Status(recipe, CrafterOf(n, a)) : kNoRecipe);
}

// Natives 3 and 4 ask single questions and ignore the noRequirements flag, which only the status
// of native 8 takes into account.
constexpr BuiltNative kNatives[] = {
    {0, &Text<&CraftRecipeRecord::nameId>},
    {1, &Text<&CraftRecipeRecord::descriptionId>},
    {2, &SalvageCost},
    {3, &InventoryTest<&HasRoom>},
    {4, &InventoryTest<&HasIngredients>},
    {5, &Flag<&CraftRecipeRecord::usesAmmunition>},
    {6, &Flag<&CraftRecipeRecord::craftEvent>},
    {7, &CraftNative},
    {8, &StatusNative},
};

}  // namespace
}  // namespace recipe_values

// Writes two words: the recipe's address, which RecipeOf reads back and checks, then its number.
// The value must have room for both. The number that means no recipe stores a null address but is
// itself still kept.
void StoreCraftRecipe(void* value, uint32_t n) {
  if (value == nullptr) return;
  auto* bytes = static_cast<uint8_t*>(value);
  const uint8_t* recipe = n != kNoRecipeNumber ? ProgressionData::Current().GetRecipe(static_cast<int32_t>(n)) : nullptr;
  StoreWord(bytes, Ptr32<const uint8_t>(recipe).Word());
  StoreWord(bytes + sizeof(uint32_t), n);
}

// The initial value is a 16-bit recipe number, widened without sign. The base constructs first,
// because the store then writes over what it left; with no initial value the base's result stands.
void CraftRecipeNativeType::Construct(uint8_t* value, const void* initialValue) {
  TableNativeType::Construct(value, initialValue);
  uint16_t n = 0;
  if (initialValue == nullptr) return;
  memcpy(&n, initialValue, sizeof n);
  StoreCraftRecipe(value, n);
}

std::span<const BuiltNative> CraftRecipeNatives() { return recipe_values::kNatives; }

}  // namespace zyn
