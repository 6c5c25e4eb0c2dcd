#pragma once
// The progression items (skills and upgrades, "traits") an instance owns for the length of
// its life, as a set of item numbers, with the capability settings of its object data.
// Gaining and losing capabilities, with their network relay, belong to the trait code that
// uses this set; the trait queries are in Traits.h.
//
//   zyn::CapabilitiesComponent* caps = zyn::CreateCapabilitiesComponent(*npc, settings);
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

  Instance* owner = nullptr;
  HashSet<uint32_t> items;        ///< progression item numbers owned
  const void* settings = nullptr;  ///< the owner's capability settings (not owned)
};

}  // namespace zyn
