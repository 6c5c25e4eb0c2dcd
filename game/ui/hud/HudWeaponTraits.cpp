/*
 * Turns entries of the trait-number list into yes-or-no answers about a player and packs them into
 * the small structs the reticle and ammunition counter take. Both HasHudTrait overloads resolve
 * the entry through the same lookup, then ask either the character or the trait table. No answer
 * is kept between calls.
 */
#include "game/ui/hud/HudWeaponTraits.h"

#include "game/components/Traits.h"
#include "game/player/records/PlayerTraitSet.h"

namespace zyn {

namespace {

bool HudTraitNumber(const HudTraitNumbers& numbers, uint32_t entry, uint16_t* number) {
  // A null list, an entry at or past count and a kNoTraitItem number all give false and leave
  // *number untouched. With a count of 195, entry 194 is read and entry 195 is refused.
  if (numbers.numbers == nullptr || entry >= numbers.count || numbers.numbers[entry] == kNoTraitItem) return false;
  *number = numbers.numbers[entry];
  return true;
}

}  // namespace

bool HasHudTrait(const Instance* player, const HudTraitNumbers& numbers, uint32_t entry) {
  uint16_t number = 0;
  // The && matters: after a failed lookup number is still 0, which must not be asked about as a
  // trait.
  return HudTraitNumber(numbers, entry, &number) && CharacterHasTrait(player, number);
}

bool HasHudTrait(const PlayerTraitSet& traits, const HudTraitNumbers& numbers, uint32_t entry) {
  uint16_t number = 0;
  return HudTraitNumber(numbers, entry, &number) && traits.HasTrait(number) != 0;
}

ReticleShootThrough ShootThroughOf(const Instance* player, const HudTraitNumbers& numbers) {
  ReticleShootThrough traits;
  traits.bow = HasHudTrait(player, numbers, kHudTraitBowShootThrough);
  traits.handgun = HasHudTrait(player, numbers, kHudTraitHandgunShootThrough);
  return traits;
}

AltFireTraits AltFireTraitsOf(const PlayerTraitSet& traits, const HudTraitNumbers& numbers) {
  AltFireTraits out;
  out.machinegun1 = HasHudTrait(traits, numbers, kHudTraitMachinegunAltFire1);
  out.machinegun2 = HasHudTrait(traits, numbers, kHudTraitMachinegunAltFire2);
  out.bow = HasHudTrait(traits, numbers, kHudTraitBowAltFire);
  out.shotgun1 = HasHudTrait(traits, numbers, kHudTraitShotgunAltFire1);
  out.shotgun2 = HasHudTrait(traits, numbers, kHudTraitShotgunAltFire2);
  out.handgun = HasHudTrait(traits, numbers, kHudTraitHandgunAltFire);
  return out;
}

AmmoCounterFacts AmmoCounterFactsOf(const Instance* player, const HudTraitNumbers& numbers, bool online) {
  AmmoCounterFacts facts;
  facts.online = online;
  facts.bowAltFire = HasHudTrait(player, numbers, kHudTraitBowAltFire);
  // Entry 195 alone decides this; the second shotgun entry, 196, is not asked.
  facts.shotgunAltFire = HasHudTrait(player, numbers, kHudTraitShotgunAltFire1);
  facts.handgunAltFire = HasHudTrait(player, numbers, kHudTraitHandgunAltFire);
  return facts;
}

}  // namespace zyn
