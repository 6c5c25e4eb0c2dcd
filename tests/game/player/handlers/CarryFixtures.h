#pragma once
// The rig of the carried-object and interaction-exit tests: the activity rig's player with an
// inventory whose first carried object the test sets, fakes of her carry reads, and the
// component arrays of the objects she carries (weapon, inventory member, portable, interact),
// made empty for each test and emptied after it. Items with a weapon or an item type come from
// the packer's writers, placed low as loading leaves them.
//
//   test_carry::CarryRig rig;
//   zyn::Instance& crate = rig.Object(5320);
//   rig.Carry(&crate);
//   rig.reads.portables[&crate].kind = 2;

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/services/reads/PlayerCarryReads.h"
#include "game/player/statecontrol/StateControlEntry.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/LowPlacedLayout.h"

namespace test_carry {

class FakeCarryReads final : public zyn::PlayerCarryReads {
 public:
  bool PortableData(const zyn::Instance& object, zyn::CarriedPortableData* out) override {
    const auto found = portables.find(&object);
    if (found == portables.end()) return false;
    *out = found->second;
    return true;
  }
  int32_t OwnKindWord(const zyn::Instance& object) override {
    const auto found = ownKinds.find(&object);
    return found != ownKinds.end() ? found->second : 0;
  }
  zyn::Instance* LinkedItem(const zyn::WeaponComponent& weapon) override {
    const auto found = linked.find(&weapon);
    return found != linked.end() ? found->second : nullptr;
  }
  std::map<const zyn::Instance*, zyn::CarriedPortableData> portables;  ///< objects with a portable component
  std::map<const zyn::Instance*, int32_t> ownKinds;
  std::map<const zyn::WeaponComponent*, zyn::Instance*> linked;
};

class CarryRig : public test_activities::ActivityRig {
 public:
  /// With `animated` her instance has an animated component (her animation goals are readable).
  explicit CarryRig(bool animated = false);
  ~CarryRig();

  /// A live instance of the rig's world.
  zyn::Instance& Object(uint32_t id);
  /// Her first carried object (null: none).
  void Carry(const zyn::Instance* object);
  /// Gives the instance a weapon component.
  zyn::WeaponComponent* MakeWeapon(zyn::Instance& instance);
  /// Gives the instance an inventory member of the item kind, with her first and second attach
  /// segments for it.
  void MakeItem(zyn::Instance& instance, int32_t itemKind, uint16_t firstSegment = 0, uint16_t secondSegment = 0);

  /// Evaluates the handler as controller 0's transition check does, in the current check.
  bool Check(zyn::ConditionHandler handler, const zyn::StateControlCondition& cond);
  /// The next transition check.
  void NextCheck() { ++sc->checkStamp; }

  FakeCarryReads reads;
  zyn::InventoryComponent inventory;  ///< her inventory for the conditions (carried handles only)

 private:
  zyn::ScopedService<zyn::PlayerCarryReads> useReads_;
  std::vector<std::unique_ptr<test::LowPlacedLayout>> placed_;
  std::vector<zyn::ObjectData> objects_;
};

/// A condition record with a test number.
zyn::StateControlCondition Cond(int16_t entry, uint32_t test, bool negate = false);

}  // namespace test_carry
