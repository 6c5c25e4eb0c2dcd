#pragma once
// The trait queries every gameplay component uses: whether a character has a progression
// item (skill or upgrade), whether it meets a list of requirements, and where it stands on an
// upgrade chain. An item is looked up by its class: class 2 items exist only as capabilities
// (the instance's CapabilitiesComponent); classes 4 and 5 are capabilities while online and
// gained traits offline; every other class is a gained trait, held only by players in their
// trait table. The progression data (item classes, chains) and the trait tables are the
// player code's, reached through the player neighbour.
//
//   if (zyn::CharacterHasTrait(player, kTraitSilentTakedown)) ...
//   if (!zyn::CharacterMeetsTraitRequirements(*player, entries, count)) return;   // locked
//   int32_t level = zyn::GetUpgradeChainLevel(kChainBow, player);

#include <cstdint>

namespace zyn {

class Instance;

/// Item number of none (also what a chain answers out of range).
inline constexpr uint16_t kNoTraitItem = 0xFFFF;

/// One requirement of object or item data: the item must be held (negate: must not be).
struct TraitRequirement {
  uint32_t item;
  uint8_t negate;
};

/// True when the character (or null) has progression item `item` (classes as above).
bool CharacterHasTrait(const Instance* instance, uint32_t item);
/// True when `count` is 0, when the instance is not a player, or when every entry holds
/// (negated entries inverted); the first failing entry answers false.
bool CharacterMeetsTraitRequirements(const Instance& instance, const TraitRequirement* entries, uint32_t count);
/// The item after the highest item of the chain the character has (the chain's first when it
/// has none); kNoTraitItem when the chain is empty or the character has its last item.
uint16_t GetNextUpgradeInChain(const Instance* instance, uint32_t chainKind);
/// One more than the position of the highest chain item the character has; 0 with none or a
/// null instance.
int32_t GetUpgradeChainLevel(uint32_t chainKind, const Instance* instance);

}  // namespace zyn

namespace zyn {

/// Makes the damage services in force answer trait questions with CharacterHasTrait; their
/// other answers stay those of the services installed before (start-up, once).
void InstallTraitDamageServices();

}  // namespace zyn
