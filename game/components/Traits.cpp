/*
 * Decides whether a character holds a progression item, and builds the requirement and
 * upgrade-chain answers on that one test. The item's class and the session state pick where to
 * look: the instance's capabilities, the player's gained traits, or the first and then the second.
 * The chain functions go by the highest held position, so gaps lower in a chain don't matter.
 */
#include "game/components/Traits.h"

#include "engine/instance/Instance.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"

namespace zyn {

namespace traits {

// Item classes by where they are held.
constexpr int32_t kCapabilityOnlyClass = 2;
constexpr int32_t kSharedClassA = 4;
constexpr int32_t kSharedClassB = 5;

bool IsPlayerInstance(const Instance& instance) { return (instance.flags & Instance::kPlayerFlag) != 0; }

// The position of the highest chain item the character has, scanning from the end; -1 none.
int32_t HighestHeldPosition(const Instance* instance, uint32_t chainKind) {
  PlayerNeighbour& players = GetPlayerNeighbour();
  // The decrement sits in the test, so the unsigned index runs from count - 1 down to 0 and an
  // empty chain skips the body.
  for (uint32_t i = players.UpgradeChainCount(chainKind); i-- > 0;) {
    if (CharacterHasTrait(instance, players.UpgradeChainItem(chainKind, i))) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace traits

bool CharacterHasTrait(const Instance* instance, uint32_t item) {
  PlayerNeighbour& players = GetPlayerNeighbour();
  int32_t itemClass = 0;
  // An item whose class lookup fails counts as not held, whatever the instance.
  if (!players.ProgressionItemClass(item, itemClass)) return false;
  const bool shared = GetNetworkNeighbour().InSession() &&
                      (itemClass == traits::kSharedClassA || itemClass == traits::kSharedClassB);
  if (itemClass == traits::kCapabilityOnlyClass || shared) {
    const CapabilitiesComponent* capabilities = FindCapabilitiesComponent(instance);
    if (capabilities != nullptr && capabilities->Has(item)) return true;
    // A class 2 item ends here; a shared one missing from the capabilities goes on to the gained
    // traits.
    if (!shared) return false;
  }
  if (instance != nullptr && traits::IsPlayerInstance(*instance)) return players.PlayerHasGainedTrait(*instance, item);
  return false;
}

bool CharacterMeetsTraitRequirements(const Instance& instance, const TraitRequirement* entries, uint32_t count) {
  if (count == 0 || !traits::IsPlayerInstance(instance)) return true;
  for (uint32_t i = 0; i < count; ++i) {
    const bool held = CharacterHasTrait(&instance, entries[i].item);
    // Equal values mean failure: held with negate set, or not held with negate clear.
    if (held == (entries[i].negate != 0)) return false;
  }
  return true;
}

uint16_t GetNextUpgradeInChain(const Instance* instance, uint32_t chainKind) {
  PlayerNeighbour& players = GetPlayerNeighbour();
  const uint32_t count = players.UpgradeChainCount(chainKind);
  if (count == 0) return kNoTraitItem;
  const int32_t held = traits::HighestHeldPosition(instance, chainKind);
  // In a chain of 3, held 2 is the end and answers none, while held -1 leads to item 0 and held 0
  // to item 1.
  if (held == static_cast<int32_t>(count) - 1) return kNoTraitItem;
  return players.UpgradeChainItem(chainKind, static_cast<uint32_t>(held + 1));
}

int32_t GetUpgradeChainLevel(uint32_t chainKind, const Instance* instance) {
  if (instance == nullptr) return 0;
  // Adding one turns the -1 of "none held" into level 0; the last of 3 items gives level 3.
  return traits::HighestHeldPosition(instance, chainKind) + 1;
}

}  // namespace zyn
