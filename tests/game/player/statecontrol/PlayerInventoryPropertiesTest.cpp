// The player's inventory property handlers choosing her selected slot, and entry 141's ground
// attach.

#include <gtest/gtest.h>

#include "game/components/inventory/InventoryComponent.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
#include "tests/game/player/statecontrol/StateValues.h"

namespace player_inventory_properties_test {

using namespace test::state_values;

using zyn::StateControlValue;
namespace props = zyn::player_properties;

// Each row: the selected key before, the value, the selected key after.
TEST(PlayerInventoryProperties, SlotKeysAreSelectedOnRequest) {
  // The rows tell two entries apart: 600 selects its payload as the key, while 599 looks at the
  // value's type first.
  struct Case {
    const char* what;
    uint32_t before;
    StateControlValue value;
    uint32_t after;
  };
  // For entry 599, type 65 carries a slot key of which the low 16 bits count, so 0x30011 selects
  // 0x11. Type 40 with payload 5 or 7 leaves key 4 selected.
  const Case cases[] = {
      {"600 another key", 4, Typed(600, StateControlValue::kInt, 9), 9},
      {"600 the selected key", 4, Typed(600, StateControlValue::kInt, 4), 4},
      {"599 a slot key: its low 16 bits", 4, Typed(599, 65, 0x30011), 0x11},
      {"599 the grapple's type is left alone", 4, Typed(599, 40, 5), 4},
      {"599 another type with no such item", 4, Typed(599, 40, 7), 4},
  };
  for (const Case& c : cases) {
    test::PlayerStateControlRig p(kOneController);
    zyn::InventoryComponent inventory;
    inventory.owner = p.hero;
    inventory.selectedSlotKey = c.before;
    p.player->inventory = &inventory;
    props::SelectItem(&p.Controller(0), &c.value);
    EXPECT_EQ(inventory.selectedSlotKey, c.after) << c.what;
    // The inventory is a local declared after the rig, so it is destroyed first; clearing the
    // pointer keeps the rig's destructor from meeting a dangling one.
    p.player->inventory = nullptr;
  }
  // Without an inventory nothing happens.
  test::PlayerStateControlRig p(kOneController);
  const StateControlValue key = Typed(600, StateControlValue::kInt, 9);
  props::SelectItem(&p.Controller(0), &key);
}

// The handler acts on false, not on true: true leaves the pending attach at 0, and the false that
// follows sets it to -1 and commits the heading she faces, here her rotation.z of 0.5.
TEST(PlayerInventoryProperties, EntryFalse141StartsAGroundAttach) {
  test::PlayerStateControlRig p(kOneController);
  const StateControlValue on = Typed(141, StateControlValue::kBool, 1), off = Typed(141, StateControlValue::kBool, 0);
  p.hero->rotation.z = 0.5f;
  props::GroundAttach(&p.Controller(0), &on);
  EXPECT_EQ(p.player->pendingAttach, 0.0f) << "true waits for the markup attach";
  props::GroundAttach(&p.Controller(0), &off);
  EXPECT_EQ(p.player->pendingAttach, -1.0f);
  EXPECT_FLOAT_EQ(p.player->candidateTarget.commitHeading, 0.5f);
}

}  // namespace player_inventory_properties_test
