/*
 * Draws an object's loot from weighted tables, holds it as a list and hands it to a player entry
 * by entry. Generate fills the list, either from Init or on the first GiveTo, and the generated
 * flag stops GiveTo from drawing again. GiveTo passes entries to GiveEntry, where the ammunition
 * kinds end in GiveAmmo, and erases those reported as given. In a session, a call without replay
 * only tests and sends a request; a call with replay does the giving. Init must run first, since
 * it sets the block and owner the other steps read.
 */
#include "game/components/interact/LootComponent.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"
#include "engine/core/random/RuntimeRand.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StateStreams.h"
#include "game/components/ComponentArrayAccess.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/LootQueries.h"
#include "game/components/StatsComponent.h"
#include "game/components/SurvivalInstinctComponent.h"
#include "game/components/Traits.h"
#include "game/components/interact/InteractServices.h"
#include "game/components/interact/PlayerInteractState.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/neighbours/NetComponentNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"

namespace zyn {

namespace loot_component {

/// The object header's flag (second word) of objects whose births may create replicated objects.
constexpr uint32_t kReplicatedObjectFlag = 0x4000000;

// A multiplier truncated toward zero to a whole factor. Loaded data may hold any float: one
// beyond the 32-bit range is held at its end and a NaN counts as 0, so the conversion is
// always defined.
int64_t WholeFactor(float multiplier) {
  constexpr float kLargest = 2147483520.0f;  // the largest float below 2^31
  // Only a NaN differs from itself; std::clamp would let it through to an undefined integer
  // conversion.
  if (!(multiplier == multiplier)) return 0;
  // 2.9 gives 2, 0.5 gives 0 and 3e9 gives 2147483520.
  return static_cast<int64_t>(std::trunc(std::clamp(multiplier, -kLargest, kLargest)));
}

/// The draw's denominator: the generator's largest value.
constexpr float kDrawRange = 32767.0f;
/// The capacity of a key the inventory has no maximum for.
constexpr int32_t kDefaultMaximum = 100;
/// Weapon item types searched for ammunition by use, in order, and the statistics counters
/// that count each one's use.
constexpr int32_t kWeaponTypes[] = {14, 0, 1, 2};
// Paired by index with kWeaponTypes: type 14 is counted in counter 6, type 0 in 10, type 1 in 14
// and type 2 in 18.
constexpr uint32_t kWeaponUsageCounters[] = {6, 10, 14, 18};
static_assert(sizeof kWeaponTypes / sizeof kWeaponTypes[0] == sizeof kWeaponUsageCounters / sizeof kWeaponUsageCounters[0]);
constexpr int32_t kBowItemType = 14;
enum : uint32_t { kMostUsed = 0, kLeastUsed = 1, kRetrievedArrows = 2 };
/// The region's reward kinds by the item's reference (3: experience, 6: an item).
constexpr uint32_t kRegionExperience = 3;
constexpr uint32_t kRegionItem = 6;
// Indexed by references 0 to 5, so reference 3 asks for kind 5; reference 6 lies just past the end
// and takes its own path in GiveRegionLoot.
constexpr int32_t kRegionRewardKinds[] = {0, 1, 2, 5, 3, 4};

bool IsNoticedKey(uint32_t key) {
  return key == kLootSalvageKey || key == kLootBrokenShotgunKey || key == kLootBrokenMachinegunKey ||
         key == kLootBrokenPistolKey || key == kLootBrokenBowKey;
}

bool Online() { return GetNetworkNeighbour().InSession(); }

// Without an inventory the count is 0 and the maximum 100, so the below-maximum test in
// DrawFromTable lets such a receiver through.
int32_t AmmoCount(const InventoryComponent* inventory, uint32_t key) {
  return inventory != nullptr ? inventory->GetAmmoCount(key) : 0;
}
int32_t AmmoMaximum(const InventoryComponent* inventory, uint32_t key) {
  return inventory != nullptr ? inventory->GetAmmoMax(key) : kDefaultMaximum;
}

// Both ends are included: 2 and 5 give 2 plus a remainder of 4. A maximum not above the minimum
// yields the minimum. The span needs 64 bits, as 0 to 0xFFFFFFFF would wrap to a zero divisor in
// 32. The result keeps the low 16 bits, the width of Item::count.
uint16_t DrawCount(const LootTableEntry& entry) {
  uint64_t count = entry.minimum;
  if (entry.maximum > entry.minimum)
    count += static_cast<uint64_t>(RuntimeRand()) % (uint64_t{entry.maximum} - entry.minimum + 1);
  return static_cast<uint16_t>(count);
}

// The item's ammunition key of the weapon item, or 0 without a weapon.
uint32_t WeaponAmmoKey(const Instance* item) {
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  return item != nullptr && weapons.HasWeapon(*item) ? weapons.AmmoKey(*item) : 0;
}

class ComponentLootQueries final : public LootQueries {
 public:
  // An object without a loot component has nothing to give, while one whose loot is not drawn yet
  // counts as having some.
  bool HasLootToGive(const Instance& instance) override {
    const LootComponent* loot = FindLootComponent(&instance);
    return loot != nullptr && loot->HasLoot();
  }
};

}  // namespace loot_component

// Block and owner are stored first because Generate reads the block. A session station that is not
// the host draws nothing here, so HasLoot answers true until GiveTo or a loaded state settles it.
void LootComponent::Init(const LootBlock* lootBlock, Instance& ownerInstance) {
  block = lootBlock;
  owner = &ownerInstance;
  NetworkNeighbour& net = GetNetworkNeighbour();
  // Offline this station is the master of everything, as a host is.
  if (!net.InSession() || net.IsHost()) {
    // No receiver is known at birth, so the inventory and trait conditions of the entries are not
    // applied.
    Generate(nullptr);
    const ObjectData* object = ownerInstance.objectData;
    if (net.InSession() && object != nullptr && (object->flagWord & loot_component::kReplicatedObjectFlag) != 0)
      net.QueueInstanceCallback(ownerInstance, *this);
  }
}

void LootComponent::CreateNetObject() {
  if (!GetNetworkNeighbour().IsHost() || owner == nullptr) return;
  StoreNetObjectHandle(*this, GetNetComponentNeighbour().CreateNetLoot(owner->netHandle));
}

// Lands one random point on a line made of the accepted weights followed by a stretch that stands
// for nothing, then walks the entries again to see whose part it hit. Both walks must accept the
// same entries, hence the shared lambda.
const LootTableEntry* LootComponent::DrawFromTable(Instance* receiver, const LootTable& table) const {
  InventoryComponent* inventory = receiver != nullptr ? FindInventoryComponent(receiver) : nullptr;
  const bool playerReceiver = receiver != nullptr && (receiver->flags & Instance::kPlayerFlag) != 0;
  float total = 0.0f;
  float acceptedSum = 0.0f;
  for (uint32_t i = 0; i < table.count; ++i) total += static_cast<float>(table.entries[i].weight);
  // Room and maximum are tested only for item entries with a receiver, traits only for receivers
  // flagged as players. Whatever is not tested passes.
  auto accepted = [&](const LootTableEntry& entry) {
    if (entry.weight <= 0) return false;
    if (receiver != nullptr && entry.kind == static_cast<uint32_t>(LootKind::kItem)) {
      if (block->needsRoom != 0 && !CanReceive(receiver, entry.key)) return false;
      if (block->belowMax != 0 &&
          loot_component::AmmoCount(inventory, entry.key) >= loot_component::AmmoMaximum(inventory, entry.key))
        return false;
    }
    const LootTraitCondition* trait = entry.trait;
    if (playerReceiver && trait != nullptr && trait->trait != LootTraitCondition::kNoTrait)
      return CharacterHasTrait(receiver, trait->trait) == (trait->negate == 0);
    return true;
  };
  for (uint32_t i = 0; i < table.count; ++i)
    if (accepted(table.entries[i])) acceptedSum += static_cast<float>(table.entries[i].weight);
  // Shrinks the nothing stretch along with the accepted weights, so refused entries do not make an
  // empty draw likelier. With kPercent at 100 and weights 30 and 20, of which only the 30 is
  // accepted, it is 50 * 30 / 50 = 30: nothing keeps its half of the line. The first branch also
  // avoids dividing by a zero total.
  const float nothing =
      table.count == 0 || total == 0.0f ? kPercent : (kPercent - total) * acceptedSum / total;
  const float t = (nothing + acceptedSum) * static_cast<float>(StepRandomLcg()) / loot_component::kDrawRange;
  float running = 0.0f;
  for (uint32_t i = 0; i < table.count; ++i) {
    const LootTableEntry& entry = table.entries[i];
    if (!accepted(entry)) continue;
    running += static_cast<float>(entry.weight);
    // With accepted weights 30 and 20, a point of 35 passes the first entry and takes the second,
    // whose running sum is 50. A point of 50 or more falls through to null.
    if (running > t) return &entry;
  }
  return nullptr;
}

void LootComponent::Generate(Instance* receiver) {
  items.SetCount(0);
  if (block != nullptr) {
    for (uint32_t i = 0; i < block->tableCount; ++i) {
      const LootTableEntry* entry = DrawFromTable(receiver, block->tables[i]);
      if (entry == nullptr) continue;
      const uint16_t count = loot_component::DrawCount(*entry);
      // An entry drawn with a zero count adds no item, so the fallback may still apply.
      if (count == 0) continue;
      const bool keyed = entry->kind == static_cast<uint32_t>(LootKind::kItem);
      // These kinds keep the entry's reference; experience and unknown kinds store 0.
      const bool referenced = entry->kind >= static_cast<uint32_t>(LootKind::kAmmoByWeaponUse) &&
                              entry->kind <= static_cast<uint32_t>(LootKind::kNetworkReward);
      items.PushBack(Item{entry->kind, keyed ? entry->key : referenced ? entry->reference : 0, count});
    }
    if (items.IsEmpty() && block->hasFallback != 0) {
      const bool keyed = block->fallbackKind == static_cast<uint32_t>(LootKind::kItem);
      items.PushBack(Item{block->fallbackKind, keyed ? block->fallbackKey : block->fallbackReference, block->fallbackCount});
    }
  }
  // Set even when nothing was drawn, so HasLoot reports an empty object and GiveTo does not draw
  // again.
  generated = true;
}

bool LootComponent::CanReceive(Instance* receiver, uint32_t key) const {
  if (receiver == nullptr || key == kLootSalvageKey) return true;
  const InventoryComponent* inventory = FindInventoryComponent(receiver);
  return inventory != nullptr && inventory->HasWeaponTakingAmmo(key);
}

// A give may be partial: entries the player cannot take stay in the list for a later call.
bool LootComponent::GiveTo(Instance* player, bool testOnly, bool replay, bool notice) {
  if (player == nullptr) return false;
  // A test draws too, so the give that follows works on the same list the test saw.
  if (!generated) Generate(player);
  if (items.IsEmpty()) return false;
  if (loot_component::Online() && !replay) {
    if (netHandle == 0) return false;
    for (const Item& item : items) {
      // Tested even for a real give: the list stays as it is here, and one entry that would work
      // is enough to send the request.
      if (!GiveEntry(*player, item, true, false)) continue;
      if (!testOnly) GetNetComponentNeighbour().RequestLoot(*this, *player);
      return true;
    }
    return false;
  }
  bool given = false;
  // The index moves on only when the entry stays; after an erase, stepping on would skip the entry
  // now at i.
  for (uint32_t i = 0; i < items.Count();) {
    if (GiveEntry(*player, items[i], testOnly, notice)) {
      given = true;
      if (!testOnly) {
        items.EraseAt(i);
        continue;
      }
    }
    ++i;
  }
  // A test erases nothing and an empty list has returned above, so this branch follows only a real
  // give that took the last entry.
  if (items.IsEmpty()) {
    if (!loot_component::Online()) {
      PlayerInteractState* state = GetPlayerNeighbour().InteractStateOf(*player);
      if (state != nullptr && state->hasProfile && given && block != nullptr && block->countsEmptied != 0) {
        ++state->emptiedContainers;
        state->profileChanged = true;
      }
    }
    if (block != nullptr && block->instinctOffWhenEmpty != 0)
      if (SurvivalInstinctComponent* instinct = FindSurvivalInstinctComponent(owner)) instinct->enabled = 0;
    // HasLoot is false by now, which hides the full parts and shows the empty ones.
    ApplyPartVisibility();
  } else if (netHandle != 0) {
    GetNetComponentNeighbour().UpdateNetLootList(*this);
  }
  return given;
}

// Matching multipliers compound, and fractions survive until GiveEntry cuts the finished product:
// 1.5 twice is 2.25 and counts as 2, where cutting each first would leave 1.
float LootComponent::GetLootMultiplier(const Instance& player, uint32_t key) const {
  float product = 1.0f;
  if (block == nullptr) return product;
  for (uint32_t i = 0; i < block->multiplierCount; ++i) {
    const LootMultiplier& multiplier = block->multipliers[i];
    if (multiplier.trait != LootTraitCondition::kNoTrait && !CharacterHasTrait(&player, multiplier.trait)) continue;
    if (multiplier.keyCondition != 0 && multiplier.key != key) continue;
    product *= multiplier.factor;
  }
  return product;
}

// True lets GiveTo erase the entry. Experience and network rewards succeed without a capacity
// check, while unknown kinds or references return false and stay listed.
bool LootComponent::GiveEntry(Instance& player, const Item& item, bool testOnly, bool notice) {
  InteractServices& services = GetInteractServices();
  switch (static_cast<LootKind>(item.kind)) {
    case LootKind::kItem: {
      if (loot_component::Online() && !CanReceive(&player, item.reference)) return false;
      const int64_t factor = loot_component::WholeFactor(GetLootMultiplier(player, item.reference));
      // The factor is cut before multiplying, so 2.5 with a count of 4 gives 8, not 10. The 64-bit
      // product cannot overflow, being below 2^31 times at most 65535; the cast keeps its low 16
      // bits.
      const auto count = static_cast<uint16_t>(factor * item.count);
      return GiveAmmo(player, item.reference, count, testOnly, notice);
    }
    case LootKind::kExperience:
      if (!testOnly) services.AwardExperience(player, item.count, "LootComponent GiveLootItem");
      return true;
    case LootKind::kAmmoByWeaponUse:
      switch (item.reference) {
        case loot_component::kMostUsed: return GiveAmmoForMostUsedWeapon(player, item.count, testOnly);
        case loot_component::kLeastUsed: return GiveAmmoForLeastUsedWeapon(player, item.count, testOnly);
        // The item's own count is not used here; GiveRetrievedArrows asks the object how many
        // there are.
        case loot_component::kRetrievedArrows: return GiveRetrievedArrows(player, testOnly);
        default: return false;
      }
    case LootKind::kRegion: return GiveRegionLoot(player, item, testOnly, notice);
    case LootKind::kNetworkReward:
      if (!testOnly) GetNetComponentNeighbour().GrantNetworkReward(player, item.reference);
      return true;
    default: return false;
  }
}

bool LootComponent::GiveAmmo(Instance& player, uint32_t key, int32_t count, bool testOnly, bool notice) {
  InventoryComponent* inventory = FindInventoryComponent(&player);
  if (inventory == nullptr) return false;  // nothing could take it
  // Read before the add, so the result and the arrow counter describe the inventory as it was.
  const int32_t total = loot_component::AmmoCount(inventory, key);
  const int32_t maximum = loot_component::AmmoMaximum(inventory, key);
  const bool full = total == maximum;
  const int32_t room = maximum - total;
  if (testOnly) return !full;
  inventory->RequestAddAmmo(key, count, notice, 1);
  InteractServices& services = GetInteractServices();
  if (notice && loot_component::IsNoticedKey(key)) services.ShowSalvagePickup(player, key, count);
  if (loot_component::Online()) {
    if (key == kLootSalvageKey) GetNetComponentNeighbour().AddNetSalvage(player, count);
    // In a session a real give reports success even for a full inventory, so GiveTo removes the
    // entry.
    return true;
  }
  PlayerInteractState* state = GetPlayerNeighbour().InteractStateOf(player);
  if (state != nullptr && state->hasProfile && key == kLootArrowNormalKey) {
    // Counts only the arrows that fit: holding 18 of 20, a find of 5 adds 2. Above the maximum,
    // room is negative and adds 0.
    state->collectedArrows += static_cast<uint32_t>(room < count ? (room > 0 ? room : 0) : count);
    state->profileChanged = true;
  }
  return !full;
}

bool LootComponent::GiveAmmoForWeaponUse(Instance& player, int32_t count, bool testOnly, bool most) {
  const InventoryComponent* inventory = FindInventoryComponent(&player);
  if (inventory == nullptr) return false;
  const StatsComponent* stats = FindStatsComponent(&player);
  const Instance* chosen = nullptr;
  uint32_t chosenUsage = 0;
  for (size_t i = 0; i < std::size(loot_component::kWeaponTypes); ++i) {
    const Instance* item = inventory->FindItemInstanceOfType(loot_component::kWeaponTypes[i]);
    if (item == nullptr) continue;
    const uint32_t usage = stats != nullptr ? stats->counters[loot_component::kWeaponUsageCounters[i]] : 0;
    // Only a strictly better use replaces the choice, so ties go to the earlier type: uses of 5, 9
    // and 9 pick the second for most used. Without stats every use is 0 and the first weapon found
    // wins either way.
    if (chosen == nullptr || (most ? usage > chosenUsage : usage < chosenUsage)) {
      chosen = item;
      chosenUsage = usage;
    }
  }
  if (chosen == nullptr) return false;
  return GiveAmmo(player, loot_component::WeaponAmmoKey(chosen), count, testOnly, false);
}

bool LootComponent::GiveAmmoForMostUsedWeapon(Instance& player, int32_t count, bool testOnly) {
  return GiveAmmoForWeaponUse(player, count, testOnly, true);
}

bool LootComponent::GiveAmmoForLeastUsedWeapon(Instance& player, int32_t count, bool testOnly) {
  return GiveAmmoForWeaponUse(player, count, testOnly, false);
}

bool LootComponent::GiveRetrievedArrows(Instance& player, bool testOnly) {
  if (owner == nullptr) return false;
  int32_t count = GetInteractServices().EmbeddedArrows(*owner);
  // A negative answer hands the decision to the object's variable; 0 stands as an answer and gives
  // nothing.
  if (count < 0) count = VariableRef(owner->handle, "arrow_retrieval_count").GetInt();
  if (count <= 0) return false;
  const InventoryComponent* inventory = FindInventoryComponent(&player);
  const Instance* bow = inventory != nullptr ? inventory->FindItemInstanceOfType(loot_component::kBowItemType) : nullptr;
  // The carried bow decides which arrows come back; without one the key is 0 and the give is
  // refused.
  const uint32_t key = loot_component::WeaponAmmoKey(bow);
  if (key == 0) return false;
  return GiveAmmo(player, key, count, testOnly, false);
}

bool LootComponent::GiveRegionLoot(Instance& player, const Item& item, bool testOnly, bool notice) {
  InteractServices& services = GetInteractServices();
  uint32_t key = kLootSalvageKey;
  int32_t amount = 0;
  if (item.reference == loot_component::kRegionItem) {
    key = services.TakeRegionItem(player, testOnly);
    amount = key == kLootNoneKey ? 0 : 1;
  } else if (item.reference < loot_component::kRegionItem) {
    // References 0 to 2 ask with a count of 0, while 3 to 5 pass the item's count.
    const int32_t count = item.reference < loot_component::kRegionExperience ? 0 : item.count;
    amount = services.TakeRegionReward(player, loot_component::kRegionRewardKinds[item.reference], count, testOnly);
  }
  // Also catches references above 6, for which amount is still 0.
  if (amount <= 0) return false;
  if (item.reference == loot_component::kRegionExperience) {
    if (!testOnly) services.AwardExperience(player, amount, "LootComponent GiveRegionLootItem");
    return true;
  }
  return GiveAmmo(player, key, amount, testOnly, notice);
}

void LootComponent::ApplyPartVisibility() {
  if (block == nullptr || owner == nullptr) return;
  const bool available = HasLoot();
  InteractServices& services = GetInteractServices();
  // Listed numbers start at 1: a 3 addresses part 2, and 0 or less is skipped.
  for (uint32_t i = 0; i < block->fullPartCount; ++i)
    if (block->fullParts[i] > 0) services.SetModelPartVisible(*owner, block->fullParts[i] - 1, available);
  for (uint32_t i = 0; i < block->emptyPartCount; ++i)
    if (block->emptyParts[i] > 0) services.SetModelPartVisible(*owner, block->emptyParts[i] - 1, !available);
}

// Order and widths must match LoadState. Two items take 1 + 4 + 2 * 12 = 29 bytes.
void LootComponent::SaveState(StateWriter& writer) {
  writer.WriteU8(generated ? 1 : 0);
  writer.WriteU32(items.Count());
  for (const Item& item : items) {
    writer.WriteU32(item.kind);
    writer.WriteU32(item.reference);
    writer.WriteU16(item.count);
    writer.WriteU16(0);
  }
}

void LootComponent::LoadState(StateReader& reader) {
  uint8_t flag = 0;
  if (!reader.ReadU8(flag)) return;
  generated = flag != 0;
  uint32_t count = 0;
  // Without a readable count the flag is already taken over, but the present items are kept.
  if (reader.Remaining() < sizeof(uint32_t) || !reader.ReadU32(count)) return;
  items.SetCount(0);
  // The count comes from the save: items stop where the stream ends.
  for (uint32_t i = 0; i < count && reader.Remaining() >= kSavedItemBytes; ++i) {
    Item item{};
    uint16_t pad = 0;
    reader.ReadU32(item.kind);
    reader.ReadU32(item.reference);
    reader.ReadU16(item.count);
    // Reading the padding keeps the reader on the 12-byte step; with 30 bytes left and a count of
    // 3, two items are read.
    reader.ReadU16(pad);
    items.PushBack(item);
  }
}

LootComponentStore& LootComponentArray() {
  static LootComponentStore array;
  return array;
}

LootComponent* CreateLootComponent(Instance& instance, const LootBlock* block) {
  if (block == nullptr) return nullptr;
  LootComponent* component = AddFor(LootComponentArray(), instance);
  if (component != nullptr) component->Init(block, instance);
  return component;
}

LootComponent* FindLootComponent(const Instance* instance) { return FindFor(LootComponentArray(), instance); }

void RemoveLootComponent(const Instance& instance) { RemoveFor(LootComponentArray(), instance); }

void InstallLootQueries() {
  // Static storage keeps the object alive after this function returns, for as long as the slot may
  // refer to it.
  static loot_component::ComponentLootQueries queries;
  LootQueriesSlot().Install(queries);
}

}  // namespace zyn
