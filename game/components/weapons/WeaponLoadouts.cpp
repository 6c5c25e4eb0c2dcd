// Loadout selection: by index, by hand, stepping a hand through its usable loadouts, the
// linked weapons that follow a selection, the stat, animation-set and trait modifiers a
// loadout brings, the stow, and the selections and uses the inventory starts on its weapons.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Truncate.h"
#include "engine/core/variables/VariableRecords.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/script/natives/instances/InstanceScriptEvents.h"
#include "game/components/Traits.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/neighbours/InventoryNotices.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/weapons/WeaponChain.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponLaterParts.h"
#include "game/components/weapons/WeaponParts.h"
#include "game/components/weapons/WeaponShotParams.h"

namespace zyn {

namespace weapon_loadouts {

// Keeps the loadout chosen for each hand and the one selected on the weapon, and applies what a
// new selection brings. SelectLoadout stores an index for its hand, SelectHandLoadout takes it
// from there, and SelectLoadoutEntry makes it current. A change then updates ammunition, stat
// factors, the holder's variables and trait effects, and passes along to the linked weapon. One
// walk record is shared during a selection, so linked weapons in a ring are each entered once.
// Loadout pointers lead into the weapon's data table and are not owned here.
constexpr const char* kSelectionEvent = "combat_notify_selected_new_weapon_loadout";
constexpr int kStowTransition = 39;
constexpr const char* kStowScriptEvent = "OnWeaponStowed";
constexpr int kDrawTransition = 40;
constexpr const char* kDrawScriptEvent = "OnWeaponDrawn";
/// Variables whose base value one application of trait modifiers keeps.
constexpr uint32_t kKeptBaseValues = 32;

// The values are matched against the kind stored in modifier records, and 0 to 3 also index
// traitFactors directly, so they must not be renumbered. The fourth stat is kind 5 but lands in
// statMultipliers[3].
enum ModifierKind : uint16_t {
  kStatFirst = 0, kStatSecond = 1, kStatThird = 2, kLoadoutScale = 3, kLoadoutSet = 4, kStatFourth = 5,
  kTraitScale = 6, kTraitSet = 7, kCapacityBonus = 8, kHitTestTrait = 9, kTraitTime = 10, kReloadFactor = 11,
  kOverrideValue = 12, kStickyTrait = 13, kSingleReload = 14,
};

// The bits are reinterpreted, not converted: the word 0x3F800000 gives 1.0, whereas the integer 1
// would give a value close to zero. The copy avoids reading an integer through a float pointer.
float AsFloat(uint32_t word) {
  float value = 0.0f;
  std::memcpy(&value, &word, sizeof(value));
  return value;
}

bool IsPlayerHolder(const Instance* holder) { return holder != nullptr && GetPlayerNeighbour().IsPlayer(*holder); }

// The base values of the variables one application changes: a factor scales the value the
// variable had before this application, so factors do not compound.
class BaseValues {
 public:
  explicit BaseValues(const Instance& holder) : holder_(holder) {}
  // The first request for a variable reads and keeps its value; later ones return the kept value
  // even after Apply has written a new one.
  int32_t Of(uint16_t variable) {
    for (uint32_t i = 0; i < count_; ++i)
      if (names_[i] == variable) return values_[i];
    const int32_t value = VariableRef(holder_, Symbol(variable)).GetInt();
    // Once the table is full, a further variable is not kept and is read afresh on every call.
    if (count_ < kKeptBaseValues) {
      names_[count_] = variable;
      values_[count_++] = value;
    }
    return value;
  }
  void Apply(const WeaponModifier& modifier, bool scale) {
    const auto variable = static_cast<uint16_t>(modifier.a & 0xFFFF);
    // With a base of 100, factors 1.5 and 2 write 150 and then 200, not 300. A plain set records
    // no base, so a factor that comes after it, on a variable not yet kept, scales the value just
    // set.
    const int32_t value = scale ? TruncateSaturated(AsFloat(modifier.b) * static_cast<float>(Of(variable)))
                                : static_cast<int32_t>(modifier.b);
    VariableRef(holder_, Symbol(variable)).SetInt(value);
  }

 private:
  // Held by reference, so this object must not outlive the holder; it is made for one application
  // and dropped.
  const Instance& holder_;
  uint16_t names_[kKeptBaseValues] = {};
  int32_t values_[kKeptBaseValues] = {};
  uint32_t count_ = 0;
};

void SetAnimSetVariables(const Instance& holder, const AnimSetPair* pairs, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const SymbolIntPair pair = {pairs[i].variable, pairs[i].value};
    SetIntVariables(holder, &pair, 1);
  }
}

// The walk of one selection along linked weapons, so data that links weapons in a ring
// selects each of them once.
WeaponChain* g_selectionWalk = nullptr;  // main thread only

}  // namespace weapon_loadouts

using namespace weapon_loadouts;

const WeaponLoadout* WeaponComponent::GetLoadoutClamped(int32_t index) const {
  if (data == nullptr || data->loadoutCount == 0 || index < 0) return nullptr;
  // An index past the end gives the last loadout: with 5 loadouts, index 9 gives entry 4. A
  // negative index is refused above instead of being clamped to the first.
  return &data->loadouts[std::min<uint32_t>(static_cast<uint32_t>(index), data->loadoutCount - 1)];
}

const WeaponLoadout* WeaponComponent::GetSelectedLoadout() const {
  // Unlike GetLoadoutClamped this is strict: a selection outside the table counts as no selection.
  if (data == nullptr || selectedLoadout < 0 || static_cast<uint32_t>(selectedLoadout) >= data->loadoutCount)
    return nullptr;
  return &data->loadouts[selectedLoadout];
}

uint16_t WeaponComponent::GetLoadoutWord(int32_t index, bool second) const {
  // A loadout that requires no trait holds the same word, so a bad index reads as "no
  // requirement".
  if (data == nullptr || index < 0 || static_cast<uint32_t>(index) >= data->loadoutCount) return kNoLoadoutWord;
  return second ? data->loadouts[index].traitB : data->loadouts[index].traitA;
}

uint16_t WeaponComponent::GetLoadoutThirdWord(int32_t index) const {
  if (data == nullptr || index < 0 || static_cast<uint32_t>(index) >= data->loadoutCount) return kNoLoadoutWord;
  return data->loadouts[index].thirdWord;
}

int32_t WeaponComponent::GetLoadoutValue() const {
  // The override counts only while the loadout it was given for is selected; a negative value
  // means there is none.
  if (overrideValue >= 0 && overrideLoadout == selectedLoadout) return overrideValue;
  return TruncateSaturated(data->defaultLoadoutValue);
}

int32_t WeaponComponent::FindLoadoutByRequirements(const uint8_t requested[5]) const {
  if (data == nullptr) return kNoLoadout;
  for (uint32_t i = 0; i < data->loadoutCount; ++i) {
    const uint8_t* has = data->loadouts[i].requirements;
    bool all = true;
    // Zero in the request asks for nothing, and order does not matter. A request of 3, 0, 3, 0, 0
    // is met by 7, 3, 0, 0, 0, since one entry can satisfy a repeated value. The first loadout
    // that meets all five is taken.
    for (int k = 0; k < 5 && all; ++k) all = requested[k] == 0 || std::find(has, has + 5, requested[k]) != has + 5;
    if (all) return static_cast<int32_t>(i);
  }
  return kNoLoadout;
}

bool WeaponComponent::IsLoadoutUsable(int32_t index, bool needAvailable, bool needThird) const {
  // The index is clamped, so one past the end is judged as the last loadout.
  const WeaponLoadout* loadout = GetLoadoutClamped(index);
  if (loadout == nullptr || loadout->usable == 0) return false;
  const Instance* current = GetHolder();
  // For an unheld weapon or a holder that is not a player, the usable flag alone decides; the
  // conditions and traits below bind players only.
  if (!IsPlayerHolder(current)) return true;
  if (needAvailable && loadout->usableWhenAvailable == 0) return false;
  if (needThird && loadout->usableThirdCondition == 0) return false;
  // All three words are tested whatever the two switches say: needThird governs only the
  // thirdCondition flag, not the trait in thirdWord.
  for (const uint16_t trait : {loadout->traitA, loadout->traitB, loadout->thirdWord})
    if (trait != kNoLoadoutWord && !CharacterHasTrait(current, trait)) return false;
  return true;
}

// When several links carry the same kind, the first one is used.
const WeaponAmmoSlot* WeaponComponent::FindAmmoLink(const WeaponLoadout* loadout, int32_t ammoKind) const {
  if (loadout == nullptr) return nullptr;
  for (uint32_t i = 0; i < loadout->ammoSlotCount; ++i)
    if (loadout->ammoSlots[i].ammoKey == ammoKind) return &loadout->ammoSlots[i];
  return nullptr;
}

int32_t WeaponComponent::FindLinkedWeapon(Instance** out, const WeaponLoadout* loadout, int32_t ammoKind) const {
  *out = nullptr;
  const WeaponAmmoSlot* link = FindAmmoLink(loadout, ammoKind);
  // Only a shared link that names a loadout for its section leads to another weapon. A caller gets
  // the instance and the index together, or null and kNoLoadout.
  if (link == nullptr || link->shared == 0 || link->sectionLoadout == kNoLoadoutWord || instance == nullptr)
    return kNoLoadout;
  *out = GetWeaponParts().SectionInstance(*instance, link->sectionIndex);
  return *out != nullptr ? link->sectionLoadout : kNoLoadout;
}

Instance* WeaponComponent::GetLinkedWeaponInstance(int32_t ammoKind) const {
  const WeaponAmmoSlot* link = FindAmmoLink(GetSelectedLoadout(), ammoKind);
  // This lookup asks for a link fed from the inventory and does not need a section loadout, so it
  // can find an instance where FindLinkedWeapon finds none.
  if (link == nullptr || link->usesInventory == 0 || link->shared == 0 || instance == nullptr) return nullptr;
  return GetWeaponParts().SectionInstance(*instance, link->sectionIndex);
}

WeaponComponent* WeaponComponent::AttachedWeapon(uint32_t link) const {
  const WeaponLoadout* loadout = GetSelectedLoadout();
  // The link is a position in the selected loadout's list, not an ammunition kind.
  if (loadout == nullptr || link >= loadout->ammoSlotCount || instance == nullptr) return nullptr;
  const WeaponAmmoSlot& entry = loadout->ammoSlots[link];
  if (entry.usesInventory == 0 || entry.shared == 0) return nullptr;
  return FindWeaponComponent(GetWeaponParts().SectionInstance(*instance, entry.sectionIndex));
}

// Stores the choice for a hand and carries it along the linked weapons. Nothing is selected here;
// that is left to SelectHandLoadout.
void WeaponComponent::SetHandLoadout(int32_t hand, int32_t index) {
  if (hand < 0 || hand >= kWeaponHands) return;
  handLoadouts[hand] = static_cast<int16_t>(index);
  WeaponChain chain(this);
  const WeaponComponent* weapon = this;
  int32_t at = index;
  for (;;) {
    // The index was stored before this test, so kNoLoadout can be used to clear a hand. The walk
    // then ends at once and linked weapons keep their own choice.
    if (weapon->data == nullptr || at < 0 || static_cast<uint32_t>(at) >= weapon->data->loadoutCount) return;
    Instance* linked = nullptr;
    // Each weapon's link is looked up with its own ammoKey, not with that of the weapon the walk
    // began at.
    const int32_t linkedIndex = weapon->FindLinkedWeapon(&linked, &weapon->data->loadouts[at], weapon->ammoKey);
    WeaponComponent* next = FindWeaponComponent(linked);
    // Enter refuses a weapon already walked, which ends the loop when the links form a ring.
    if (next == nullptr || linkedIndex < 0 || !chain.Enter(next)) return;
    next->handLoadouts[hand] = static_cast<int16_t>(linkedIndex);
    weapon = next;
    at = linkedIndex;
  }
}

// Moves a hand to its nearest usable loadout in the given direction. When none is found, the
// stored choices of both hands stay as they were.
bool WeaponComponent::StepUsableForHand(int32_t hand, bool thirdCondition, int32_t direction) {
  if (data == nullptr || hand < 0 || hand >= kWeaponHands) return false;
  const auto count = static_cast<int32_t>(data->loadoutCount);
  if (count == 0) return false;  // nothing to step through (no "mod 0")
  int32_t candidate = handLoadouts[hand];
  int32_t found = kNoLoadout;
  // There are as many steps as loadouts, and the starting one is tried last. With 4 loadouts and 2
  // stored, forwards tries 3, 0, 1, 2, so a hand with a single usable loadout finds it again.
  for (int32_t step = 0; step < count && found == kNoLoadout; ++step) {
    if (direction > 0) {
      candidate = (candidate + 1) % count;
      // The remainder of a negative number is negative in C++, so the index is checked before it
      // is used on the table.
      if (candidate < 0) continue;  // a stored index below -1
    } else if (--candidate < 0 || candidate >= count) {
      // A stored index past the end also lands here, so the step backwards begins at the last
      // loadout.
      candidate = count - 1;  // backwards wraps from below 0 to the last
    }
    if (data->loadouts[candidate].hand == hand && IsLoadoutUsable(candidate, true, thirdCondition)) found = candidate;
  }
  if (found == kNoLoadout) return false;
  SetHandLoadout(hand, found);
  const int32_t partner = data->loadouts[found].partnerLoadout;
  // The partner follows only when it belongs to another hand and is usable itself. It is stored
  // directly and not stepped, so its own partner is not followed in turn.
  if (partner >= 0 && partner < count && data->loadouts[partner].hand != hand &&
      IsLoadoutUsable(partner, true, thirdCondition))
    SetHandLoadout(data->loadouts[partner].hand, partner);
  return true;
}

bool WeaponComponent::FindNextUsableForHand(int32_t hand, bool thirdCondition) {
  return StepUsableForHand(hand, thirdCondition, 1);
}

bool WeaponComponent::FindPreviousUsableForHand(int32_t hand, bool thirdCondition) {
  return StepUsableForHand(hand, thirdCondition, -1);
}

void WeaponComponent::ResetHandLoadouts() {
  // Hand 0 comes last so that its loadout ends up selected. If it finds none, SelectLoadoutEntry
  // refuses kNoLoadout and the selection made for hand 1 stays.
  for (const int32_t hand : {1, 0}) {
    // The old choice is cleared first, so the search does not depend on it, and a hand with
    // nothing usable ends with kNoLoadout.
    SetHandLoadout(hand, kNoLoadout);
    FindNextUsableForHand(hand, false);
    selectionTime = GetShellNeighbour().GameClockMs();
    if (handLoadouts[hand] != selectedLoadout) SelectLoadoutEntry(handLoadouts[hand], false);
  }
}

void WeaponComponent::RepairHandLoadouts() {
  for (const int32_t hand : {1, 0}) {
    const int32_t stored = handLoadouts[hand];
    const WeaponLoadout* entry = GetLoadoutClamped(stored);
    const bool otherHand = entry != nullptr && entry->hand != hand;
    // A hand is left alone when its stored loadout belongs to it, even if that loadout is not
    // usable now. Only an empty hand or one holding the other hand's loadout is searched again.
    if (stored != kNoLoadout && !otherHand) continue;
    SetHandLoadout(hand, kNoLoadout);
    FindNextUsableForHand(hand, false);
  }
}

// The outermost call opens the walk, and a call made while it runs joins it, so a weapon already
// reached is not entered again through its links.
bool WeaponComponent::SelectLoadoutEntry(int32_t index, bool forced) {
  if (g_selectionWalk != nullptr) return SelectLoadoutEntryAlong(index, forced, *g_selectionWalk);
  WeaponChain walk(this);
  g_selectionWalk = &walk;
  const bool selected = SelectLoadoutEntryAlong(index, forced, walk);
  // The walk lives on this call's stack, so the shared pointer must be cleared before returning.
  g_selectionWalk = nullptr;
  return selected;
}

bool WeaponComponent::SelectLoadoutEntryAlong(int32_t index, bool forced, WeaponChain& walk) {
  if (data == nullptr || data->loadoutCount == 0 || index == kNoLoadout) return false;
  WeaponParts& parts = GetWeaponParts();
  Instance* current = GetHolder();
  // The selection is sent only by the holder's network master and only when it is not forced. It
  // goes out before the local change, with the index as asked for and not yet clamped.
  if (!forced && netHandle != 0 && current != nullptr && GetNetworkNeighbour().InSession() && current->IsNetMaster())
    parts.SendSelectLoadout(*this, index);

  const auto count = static_cast<int32_t>(data->loadoutCount);
  // Must be read before selectedLoadout is overwritten, because the change test and the ammunition
  // comparison below both need the old entry.
  const WeaponLoadout* previous = GetSelectedLoadout();
  selectedLoadout = static_cast<int16_t>(std::clamp(index, 0, count - 1));
  const WeaponLoadout* entry = &data->loadouts[selectedLoadout];
  const bool changed = entry != previous;

  // Also runs for an unchanged selection while no ammunition object is set. A player's ammunition
  // comes from the inventory; otherwise the current slot decides, and without a slot the loadout's
  // first link does.
  if (changed || ammoObject == 0) {
    if (IsPlayerHolder(current)) {
      parts.RefreshWeaponProperty(*current);
    } else if (currentSlot != nullptr) {
      SetAmmunitionKind(currentSlot->ammoKey, false);
    } else if (entry->ammoSlotCount != 0) {
      SetAmmunitionKind(entry->ammoSlots[0].ammoKey, false);
    }
  }
  if (instance != nullptr) {
    // The owner's slot value is written even when the loadout did not change.
    if (Instance* owner = parts.FindInventoryOwner(*this)) {
      const uint32_t objectType = instance->objectData != nullptr ? instance->objectData->objectId : 0;
      parts.SetSlotLoadoutValue(*owner, objectType, entry->inventoryValue);
    }
  }
  // Everything below is for a real change. Selecting the same loadout again neither reloads nor
  // announces anything.
  if (!changed) return true;

  ApplyStatModifiers();
  ApplyLoadoutAnimSets();
  if (carryState != kWeaponStateFree && announce) NotifyHolderOfSelection();

  Instance* linked = nullptr;
  // Looked up after the ammunition step above, so that the link matches the kind now in use.
  const int32_t linkedIndex = FindLinkedWeapon(&linked, entry, ammoKey);
  WeaponComponent* linkedWeapon = FindWeaponComponent(linked);
  // The linked weapon is reloaded and then selected on the same walk, which carries the change to
  // its own links in turn.
  if (linkedWeapon != nullptr && linkedIndex >= 0 && walk.Enter(linkedWeapon)) {
    linkedWeapon->Reload(false);
    linkedWeapon->SelectLoadoutEntryAlong(linkedIndex, forced, walk);
  }

  const WeaponAmmoSlot* before = FindAmmoLink(previous, ammoKey);
  const WeaponAmmoSlot* after = FindAmmoLink(entry, ammoKey);
  // Loaded shots are kept only when both loadouts link this kind under the same inventory name.
  // Otherwise the count is cleared before the reload, so old shots do not carry over into the new
  // supply.
  if (before == nullptr || after == nullptr || before->inventoryName != after->inventoryName) {
    loadedShots = 0;
    Reload(false);
  }

  // A hand 0 loadout may bring one for the second hand. It is stored for that hand but not
  // selected, and a forced selection skips its usability test.
  if (entry->hand == 0 && entry->selectsSecondHand != 0 && entry->secondHandLoadout != kNoLoadout &&
      (forced || IsLoadoutUsable(entry->secondHandLoadout, true, false)))
    SetHandLoadout(1, entry->secondHandLoadout);
  return true;
}

void WeaponComponent::NotifyHolderOfSelection() {
  EventManager* events = GetEventManager();
  if (events == nullptr) return;
  if (Instance* current = GetHolder()) events->SendWithoutPayloadByName(kSelectionEvent, current, 0);
  if (instance != nullptr) events->SendWithoutPayloadByName(kSelectionEvent, instance, 0);
}

bool WeaponComponent::SelectHandLoadout(int32_t hand, bool forced) {
  if (hand < 0 || hand >= kWeaponHands) return false;
  // The time is noted even when the hand's loadout is already the selected one.
  selectionTime = GetShellNeighbour().GameClockMs();
  if (handLoadouts[hand] == selectedLoadout) return true;
  return SelectLoadoutEntry(handLoadouts[hand], forced);
}

bool WeaponComponent::SelectLoadout(int32_t index, bool forced) {
  if (data == nullptr || data->loadoutCount == 0 || index < 0 || static_cast<uint32_t>(index) >= data->loadoutCount)
    return false;
  // Forcing skips the usability test but not the range test above, which refuses a bad index
  // instead of clamping it.
  if (!forced && !IsLoadoutUsable(index, true, false)) return false;
  const int32_t hand = data->loadouts[index].hand;
  // Must come first, since SelectHandLoadout takes the index from the hand's stored choice.
  SetHandLoadout(hand, index);
  return SelectHandLoadout(hand, forced);
}

void WeaponComponent::ApplyStatModifiers() {
  // Factors start again from 1 on each call, so nothing is left over from the previous loadout.
  // Two modifiers of one kind do not multiply: the later one replaces the earlier.
  for (float& factor : statMultipliers) factor = 1.0f;
  const WeaponLoadout* loadout = GetSelectedLoadout();
  if (loadout == nullptr) return;
  for (uint32_t i = 0; i < loadout->modifierCount; ++i) {
    const WeaponModifier& modifier = loadout->modifiers[i];
    switch (modifier.kind) {
      case kStatFirst: statMultipliers[0] = AsFloat(modifier.a); break;
      case kStatSecond: statMultipliers[1] = AsFloat(modifier.a); break;
      case kStatThird: statMultipliers[2] = AsFloat(modifier.a); break;
      case kStatFourth: statMultipliers[3] = AsFloat(modifier.a); break;
      default: break;
    }
  }
}

// Sets the item's variables, then the loadout's, then the trait effects, so the loadout wins where
// both name the same variable. Without a holder nothing is touched, the trait factors included.
void WeaponComponent::ApplyLoadoutAnimSets() {
  const Instance* current = GetHolder();
  if (current == nullptr) return;
  if (const ItemDefinition* item = GetItemDefinition()) SetAnimSetVariables(*current, item->animSet.Get(), item->animSetCount);
  if (const WeaponLoadout* loadout = GetSelectedLoadout())
    SetAnimSetVariables(*current, loadout->animSet.Get(), loadout->animSetCount);
  ApplyTraitModifiers();
}

void WeaponComponent::ApplyTraitModifiers() {
  // The factors, limits and bonuses below return to their defaults first, so applying the
  // modifiers again does not add them up.
  for (float& factor : traitFactors) factor = 1.0f;
  limits[0] = data->limitA;
  limits[1] = data->limitB;
  extraClip = 0;
  multiplier = 1;
  overrideValue = -1;
  hitTestTrait = false;
  stickyTrait = false;
  const Instance* current = GetHolder();
  // Any other holder keeps the defaults, and the loadout's own variable changes at the end are not
  // applied either.
  if (!IsPlayerHolder(current)) return;
  BaseValues bases(*current);
  for (uint32_t list = 0; list < data->traitModifierCount; ++list) {
    const TraitModifierList& traits = data->traitModifiers[list];
    if (!CharacterHasTrait(current, traits.trait)) continue;
    for (uint32_t i = 0; i < traits.modifierCount; ++i) {
      const WeaponModifier& modifier = traits.modifiers[i];
      const float value = AsFloat(modifier.a);
      switch (modifier.kind) {
        // The strongest trait wins and factors do not multiply: 1.2 and 1.5 give 1.5. Starting
        // from 1, a value below 1 has no effect here.
        case kStatFirst: case kStatSecond: traitFactors[modifier.kind] = std::max(traitFactors[modifier.kind], value); break;
        // Here the smallest wins, so 0.9 and 0.8 give 0.8, and a value above 1 has no effect.
        case kStatThird: case kLoadoutScale: traitFactors[modifier.kind] = std::min(traitFactors[modifier.kind], value); break;
        case kTraitScale: bases.Apply(modifier, true); break;
        case kTraitSet: bases.Apply(modifier, false); break;
        // Bonuses add up in 64 bits and are then limited to the 32-bit range, so a large sum stops
        // at the limit and does not wrap.
        case kCapacityBonus: extraClip = SaturateToInt32(int64_t{extraClip} + static_cast<int32_t>(modifier.a)); break;
        // The word is read as an integer, not as float bits, and the starting 1 is also the upper
        // limit.
        case kReloadFactor: multiplier = std::min(multiplier, static_cast<int32_t>(modifier.a)); break;
        case kOverrideValue:
          // The smallest override wins and takes its loadout with it: 40 for loadout 2 followed by
          // 25 for loadout 3 leaves 25, which then applies to loadout 3 only.
          if (overrideValue < 0 || static_cast<int32_t>(modifier.a) < overrideValue) {
            overrideValue = static_cast<int32_t>(modifier.a);
            overrideLoadout = static_cast<int32_t>(modifier.b);
          }
          break;
        case kHitTestTrait: hitTestTrait = true; break;
        case kTraitTime:
          // Converts thirtieths of a second to milliseconds: 45 gives 45 * 1000 / 30 = 1500. The
          // product is taken in 64 bits so it cannot overflow, and a negative count becomes 0.
          traitTimeMs = static_cast<uint32_t>(
              std::clamp<int64_t>(int64_t{static_cast<int32_t>(modifier.a)} * 1000 / 30, 0, UINT32_MAX));
          traitTimeWord = modifier.b;
          break;
        case kStickyTrait:
          stickyTrait = true;
          stickyTraitWord = 0;
          if (instance != nullptr) ResetStickyBombState(*instance);
          break;
        // The sense is inverted: a low byte of zero turns single reload on, and any other value
        // turns it off. The higher bits are ignored.
        case kSingleReload: singleReload = (modifier.a & 0xFFu) == 0; break;
        default: break;
      }
    }
  }
  // The loadout's changes come after the traits' but share their base values. With 100 at first, a
  // trait factor of 1.5 writes 150 and a loadout factor of 0.5 then writes 50, not 75.
  if (const WeaponLoadout* loadout = GetSelectedLoadout()) {
    for (uint32_t i = 0; i < loadout->modifierCount; ++i) {
      const WeaponModifier& modifier = loadout->modifiers[i];
      if (modifier.kind == kLoadoutScale) bases.Apply(modifier, true);
      if (modifier.kind == kLoadoutSet) bases.Apply(modifier, false);
    }
  }
}

void WeaponComponent::Stow(bool applyAnimSets) {
  if (instance != nullptr) {
    // The event and the transition go out before the state changes, so a handler that runs at once
    // still finds the weapon in its earlier state and loadout.
    RaiseInstanceScriptEvent(*instance, kStowScriptEvent);
    SendObjectTransition(*instance, kStowTransition, nullptr, 0);
  }
  ResetFireTimes();
  EnterState(kWeaponStateHolstered);
  if (applyAnimSets) ApplyLoadoutAnimSets();
  const WeaponLoadout* loadout = GetSelectedLoadout();
  // A loadout marked to be kept stays selected, and both hands keep their choices; otherwise the
  // hands are searched afresh.
  if (loadout != nullptr && loadout->keepWhenStowed != 0) return;
  ResetHandLoadouts();
}

// Mirrors Stow but leaves the loadouts alone, so the weapon is drawn with whatever selection it
// had.
void WeaponComponent::Unstow() {
  if (instance != nullptr) {
    RaiseInstanceScriptEvent(*instance, kDrawScriptEvent);
    SendObjectTransition(*instance, kDrawTransition, nullptr, 0);
  }
  ResetFireTimes();
  EnterState(kWeaponStateCarried);
}

// ---- Selections and uses the inventory starts -------------------------------------------------

bool InventoryComponent::SelectLoadoutOfItemType(int32_t itemType, int32_t index) {
  WeaponComponent* weapon = FindWeaponComponent(FindItemInstanceOfType(itemType));
  // Not forced, so a loadout the holder cannot use is refused and the selection stays.
  return weapon != nullptr && weapon->SelectLoadout(index, false);
}

bool InventoryComponent::SelectSlotLoadout(uint32_t slotKey, int32_t index) {
  WeaponComponent* weapon = FindWeaponComponent(GetSlotInstance(slotKey));
  return weapon != nullptr && weapon->SelectLoadout(index, false);
}

// Sends the use message to the admitted items of the current slot and answers whether at least one
// was sent.
bool InventoryComponent::NotifyEquippedSlotItems(bool secondHand) {
  InventorySlotItems* slot = FindSlot(currentSlotKey);
  if (slot == nullptr || slot->Representative() == nullptr) return false;
  bool sent = false;
  uint32_t position = 0;  // counts the items whose member counts, used or not
  for (uint32_t i = 0; i < slot->itemCount && i < kSlotItemCapacity; ++i) {
    Instance* item = slot->ItemInstance(i);
    const InventoryMemberComponent* member = FindInventoryMemberComponent(item);
    if (member == nullptr || member->definition == nullptr || !MemberAllowed(*item, *member->definition)) continue;
    // The position is taken before the holder and admission tests, so an item that is skipped by
    // them still holds its place and the later items keep their numbers.
    const uint32_t at = position++;
    Instance* holder = member->GetHolderInstance();
    if (holder == nullptr || !slot->AdmitsPosition(at)) continue;
    const bool player = IsPlayerInstance(holder);
    Instance* used = item;
    if (WeaponComponent* weapon = FindWeaponComponent(item)) {
      if (player) {
        // A weapon with nothing chosen for the second hand takes no part in a second-hand use. For
        // the others the hand's loadout is selected first, because the linked instance below
        // depends on the selection.
        if (secondHand && weapon->handLoadouts[1] == kNoLoadout) continue;
        weapon->SelectHandLoadout(secondHand ? 1 : 0, false);
      }
      // The instance loaded for the current kind (its sub-weapon), as the use message looks it
      // up; an arrow nocked on the string is no such instance and takes no use: the bow fires it.
      if (Instance* loaded = weapon->GetLinkedWeaponInstance(weapon->ammoKey)) used = loaded;
    }
    WeaponShotParams request;
    // Only a player's use is prepared and sent. An item whose request cannot be prepared is passed
    // over, and in turn mode the next admitted item is then tried.
    if (!player || !GetInventoryNotices().PrepareUseRequest(*holder, *used, request)) continue;
    Instance::SendMessage(used, kMsgUseItem, &request);
    sent = true;
    // In turn mode one sent message ends the call after the position has moved on and been
    // published; in other modes the loop goes on to every admitted item.
    if (slot->useMode == kUseInTurn) {
      ++slot->usePosition;
      slot->PublishPosition(holder);
      break;
    }
  }
  return sent;
}

}  // namespace zyn
