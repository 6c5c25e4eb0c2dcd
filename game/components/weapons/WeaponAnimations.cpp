// The weapon's own animations: the item definition's base and event entries played on the
// weapon, the timing fields the event entries reset, and the notices that go with them.
#include "engine/core/math/Truncate.h"
#include "engine/instance/Instance.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponParts.h"

namespace zyn {

namespace weapon_animations {

constexpr int kReloadFinishedTransition = 40;
constexpr int kAmmoNameTransition = 41;

/// The item-definition entries the event players play.
enum EventEntry : uint32_t {
  kEnterHolstered = 2,
  kEnterCarried = 3,
  // PlayEventAnimation accepts 6 to 9 as one range, so these four values must stay contiguous; 4
  // and 5 lie outside it and are rejected.
  kEventResetTimes = 6,
  kEventStartTiming = 7,
  kEventPlayOnly = 8,
  kEventStopTiming = 9,
};

}  // namespace weapon_animations

using namespace weapon_animations;

// The word is stored only after the animation has been started, so an entry that fails a check
// leaves lastAnimationWord as it was. The bound is tested before the entry is read, because the
// index comes straight from the caller.
void WeaponComponent::PlayWeaponAnimation(uint32_t entry) {
  const ItemDefinition* item = GetItemDefinition();
  if (item == nullptr || entry >= kWeaponAnimationEntries || item->animations[entry].animation == kNoItemAnimation)
    return;
  // A non-null item definition implies a non-null instance, since GetItemDefinition answers null
  // without one; that is why the instance is dereferenced here without its own test.
  WeaponParts& parts = GetWeaponParts();
  if (!parts.HasLayeredAnimation(*instance)) return;
  parts.PlayLooped(*instance, item->animations[entry].animation);
  lastAnimationWord = item->animations[entry].word;
}

// The timing fields change even when PlayWeaponAnimation finds nothing to play, so the bookkeeping
// does not depend on the item having an animation for the entry.
void WeaponComponent::PlayEventAnimation(uint32_t entry) {
  if (entry != kEnterHolstered && entry != kEnterCarried && (entry < kEventResetTimes || entry > kEventStopTiming))
    return;  // not an event entry
  PlayWeaponAnimation(entry);
  const uint32_t now = GetShellNeighbour().GameClockMs();
  switch (entry) {
    case kEnterHolstered:
    case kEnterCarried:
    case kEventResetTimes:
      eventTimes[0] = eventTimes[1] = 0;
      shotTimeCount = 0;
      // The stamp is an expiry in the future: with recentShotSeconds 0.5 at clock 10000 it is
      // 10500, and ExpireFireTimes keeps it until the clock has passed that. The count was zeroed
      // just above, so it lands in slot 0.
      if (entry == kEnterHolstered) shotTimes[shotTimeCount++] = now + SecondsToMsSaturated(data->recentShotSeconds);
      if (entry == kEnterCarried) RemoveShownAmmo();
      break;
    case kEventStartTiming:
      eventTimes[0] = now;
      break;
    case kEventStopTiming:
      eventTimes[0] = 0;
      break;
    default:
      break;  // kEventPlayOnly: nothing to reset
  }
}

// True means only that a definition exists: the copied entry may still hold kNoItemAnimation,
// which ApplyHoldPair tests for. On false, out is left untouched.
bool WeaponComponent::GetBaseAnimation(ItemAnimationEntry* out) const {
  const ItemDefinition* item = GetItemDefinition();
  if (item == nullptr) return false;
  *out = item->animations[(carryFlags & kCarrySecondHoldPair) != 0 ? 1 : 0];
  return true;
}

// Without an instance the transition is skipped, but the timing reset and the change to the
// carried state still happen.
void WeaponComponent::NotifyReloadFinished() {
  if (instance != nullptr) SendObjectTransition(*instance, kReloadFinishedTransition, nullptr, 0);
  PlayEventAnimation(kEnterCarried);
  EnterState(kWeaponStateCarried);
}

// Stops at the first matching slot, so a name carried by several slots still sends one transition;
// a name in no slot sends none.
void WeaponComponent::NotifyAmmoName(uint32_t inventoryName) {
  const WeaponLoadout* loadout = GetSelectedLoadout();
  if (loadout == nullptr || instance == nullptr) return;
  for (uint32_t i = 0; i < loadout->ammoSlotCount; ++i) {
    if (loadout->ammoSlots[i].inventoryName != inventoryName) continue;
    SendObjectTransition(*instance, kAmmoNameTransition, nullptr, 0);
    return;
  }
}

void WeaponComponent::SendBowDrawAnim() { Instance::SendMessage(instance, kMsgWeaponBowDraw, nullptr); }

int16_t WeaponComponent::GetAnimSetIndex() const {
  const ItemDefinition* item = GetItemDefinition();
  return item != nullptr ? item->animSetIndex : 0;
}

int16_t WeaponComponent::GetItemValueA() const {
  const ItemDefinition* item = GetItemDefinition();
  return item != nullptr ? item->valueA : 0;
}

int16_t WeaponComponent::GetItemValueB() const {
  const ItemDefinition* item = GetItemDefinition();
  return item != nullptr ? item->valueB : 0;
}

}  // namespace zyn
