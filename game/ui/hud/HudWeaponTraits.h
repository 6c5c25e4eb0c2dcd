#pragma once
// The weapon HUD's traits: the entries of the global UI information's trait-number list that
// the reticle, the ammunition counter and the weapon select ask about, and the answers they
// take from a player. An entry the list does not hold is a trait nobody has.
//
//   zyn::HudTraitNumbers numbers{info.TraitNumbers(), info.TraitNumberCount()};
//   reticle.Update(frame, online, zyn::ShootThroughOf(player.instance, numbers));

#include <cstdint>

#include "game/ui/hud/AmmoCounterElement.h"
#include "game/ui/hud/ReticleElement.h"

namespace zyn {

class Instance;
class PlayerTraitSet;

/// Entries of the trait-number list, by their use.
enum HudTraitEntry : uint32_t {
  kHudTraitMachinegunAltFire1 = 188,
  kHudTraitMachinegunAltFire2 = 189,
  kHudTraitMachinegunAltAmmo = 190,
  kHudTraitBowAltFire = 191,
  kHudTraitFireArrows = 192,
  kHudTraitNapalmArrows = 193,
  kHudTraitExplosiveArrows = 194,
  kHudTraitShotgunAltFire1 = 195,
  kHudTraitShotgunAltFire2 = 196,
  kHudTraitHandgunAltFire = 197,
  kHudTraitHandgunAltAmmo = 198,
  kHudTraitBowShootThrough = 199,
  kHudTraitHandgunShootThrough = 200,
};

/// The trait-number list, by entry (empty without the global UI information).
struct HudTraitNumbers {
  const uint16_t* numbers = nullptr;
  uint32_t count = 0;
};

/// Whether the character has the trait of the entry (CharacterHasTrait).
bool HasHudTrait(const Instance* player, const HudTraitNumbers& numbers, uint32_t entry);
/// Whether the player's own trait table holds the trait of the entry.
bool HasHudTrait(const PlayerTraitSet& traits, const HudTraitNumbers& numbers, uint32_t entry);

/// The shoot-through upgrades the reticle shows (entries 199 and 200).
ReticleShootThrough ShootThroughOf(const Instance* player, const HudTraitNumbers& numbers);
/// The alternate-fire upgrades of the reticle's globals, from the trait table (188-197).
AltFireTraits AltFireTraitsOf(const PlayerTraitSet& traits, const HudTraitNumbers& numbers);
/// The counter's alternate-fire icons (191, 195, 197) in a game online or not; the health
/// warning is the caller's.
AmmoCounterFacts AmmoCounterFactsOf(const Instance* player, const HudTraitNumbers& numbers, bool online);

}  // namespace zyn
