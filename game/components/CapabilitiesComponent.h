#pragma once
// The progression items (skills and upgrades, "traits") an instance owns for the length of
// its life, as a set of item numbers, with the capability settings of its object data.
// Gaining and losing a trait relays the change through the owner's replicated player object
// and refreshes what depends on traits (inventory capacities, weapon modifiers and loadouts,
// maximum health); the trait queries are in Traits.h.
//
//   zyn::CapabilitiesComponent* caps = zyn::CreateCapabilitiesComponent(*npc, settings);
//   caps->GainTrait(item, /*fromNetwork=*/false);   // "GainedTrait" sent to the owner once
//   if (caps->Has(item)) ...

#include <cstdint>

#include "engine/core/containers/HashTable.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;

class CapabilitiesComponent final : public ISavableComponent {
 public:
  CapabilitiesComponent(Instance* newOwner, const void* newSettings) : owner(newOwner), settings(newSettings) {}
  /// Clears the owner and settings and empties the set (its storage goes with it).
  ~CapabilitiesComponent() override {
    owner = nullptr;
    settings = nullptr;
    items.Clear();
  }

  /// True when the set holds the item number.
  bool Has(uint32_t item) const { return items.Contains(item); }
  /// Adds a trait not yet held: a networked owner's local request goes to its settled master
  /// (dropped when the master is elsewhere); the owner hears "GainedTrait"; its inventory's
  /// capacities, weapon modifiers and loadouts and its maximum health follow.
  void GainTrait(uint32_t trait, bool fromNetwork);
  /// Removes a held trait the same way (no event); false when it was not held or the request
  /// was dropped.
  bool LoseTrait(uint32_t trait, bool fromNetwork);

  Instance* owner = nullptr;
  HashSet<uint32_t> items;        ///< progression item numbers owned
  const void* settings = nullptr;  ///< the owner's capability settings (not owned)
};

/// What depends on an instance's traits follows a change of one: its inventory's capacities
/// of the trait, its weapons' modifiers and hand loadouts, and its maximum health.
void RefreshAfterTraitChange(Instance& owner, uint32_t trait, bool gained);

}  // namespace zyn
