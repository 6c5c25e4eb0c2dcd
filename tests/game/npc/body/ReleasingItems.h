#pragma once
// What releasing an NPC's items asks of the world, and weapon data with one loadout, for the
// tests that arm an NPC and make it let go of its items.
//
//   test::ReleasingItemWorld items;
//   zyn::ScopedService<NpcHeldItemWorld> use{NpcHeldItemWorldSlot(), items};
//   PlacedLayout weaponData = test::OneLoadoutWeaponData();

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/npc/body/NpcHeldItemWorld.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"

namespace test {

/// Nothing of the world but what releasing asks.
class ReleasingItemWorld final : public NpcHeldItemWorld {
 public:
  int32_t SegmentOfBone(const zyn::Instance&, int32_t bone) override { return bone; }
  void EnableCollisionGroup(zyn::Instance&, int32_t, int32_t) override {}
  zyn::Instance* InstanceOfNetObject(uint32_t) override { return nullptr; }
  zyn::Instance* BirthAttached(zyn::Instance&, uint32_t) override { return nullptr; }
  bool UsableAsHeldItem(const zyn::Instance&) override { return false; }
};

/// Weapon data with one default loadout.
inline PlacedLayout OneLoadoutWeaponData() {
  packer::WeaponDataContents weapon;
  weapon.loadouts.emplace_back();
  packer::ByteLayout layout;
  packer::AppendWeaponData(layout, weapon);
  return PlacedLayout(layout);
}

}  // namespace test
