// What she holds, as the animation graph reads it: a portable in either hand, an item in the
// right or the left hand's held slots, and her torch held, lit and dry.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/symbols/Symbol.h"
#include "engine/instance/components/FlammableComponent.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/player/Player.h"
#include "game/player/statecontrol/PlayerAnimationVariables.h"
#include "game/player/traversal/InventoryVariableGetters.h"
#include "tests/engine/instance/components/FakeFlammableState.h"
#include "tests/game/player/handlers/CarryFixtures.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/combat/FlammableDataWriter.h"

namespace inventory_variable_getters_test {

// Every fire state made while it lives is a fake the test can reach.
struct FakeFires {
  // The component array must exist before Give can create anything in it. With the creator
  // installed, Create supplies the fire state for the components Give makes.
  FakeFires() {
    zyn::ConstructFlammableComponentArray();
    zyn::SetFlammableStateCreator(Create);
  }
  // The creator is cleared first, then the array and its components go. The members are destroyed
  // after this body has run, so the data blocks in placed are still there while the array is torn
  // down.
  ~FakeFires() {
    zyn::SetFlammableStateCreator(nullptr);
    zyn::TearDownFlammableComponentArray();
  }
  static std::unique_ptr<zyn::FlammableState> Create(zyn::Instance&) {
    return std::make_unique<test::FakeFlammableState>();
  }
  // Gives the instance a flammable component; its fake fire state.
  test::FakeFlammableState& Give(zyn::Instance& instance) {
    packer::ByteLayout layout;
    packer::AppendFlammableData(layout, packer::FlammableDataContents{});
    // The layout is a local, so the component is built over the placed block, which lives as long
    // as this fixture.
    placed.push_back(std::make_unique<test::LowPlacedLayout>(layout));
    zyn::FlammableComponent* fire = zyn::CreateFlammableComponent(instance, placed.back()->As<zyn::FlammableData>(0));
    EXPECT_NE(fire, nullptr);
    // The cast holds only while Create is the installed creator, since it makes nothing but
    // FakeFlammableState.
    return *static_cast<test::FakeFlammableState*>(fire->fireState.get());
  }
  // Held through pointers so that a growing vector moves the pointers and not the blocks the
  // components were built from.
  std::vector<std::unique_ptr<test::LowPlacedLayout>> placed;
};

class InventoryFlags : public ::testing::Test {
 protected:
  InventoryFlags() { rig.inventory.owner = rig.hero; }
  // Resolves the name to a symbol and asks the getter with a fresh context, so a change made to
  // the slots or the member between two reads shows in the second one.
  bool Read(const char* name) {
    zyn::Symbol symbol;
    zyn::Symbol::FromName(symbol, name, true);
    zyn::PlayerVariableContext context{rig.hero, symbol.Id(), rig.sc};
    return zyn::InventoryFlagGetter(&context) != 0;
  }
  test_carry::CarryRig rig;
};

TEST_F(InventoryFlags, PortablesAndHands) {
  zyn::Instance& crate = rig.Object(5701);
  zyn::Instance& shield = rig.Object(5702);
  zyn::Instance& pebble = rig.Object(5703);  // neither member nor portable
  rig.MakeItem(shield, 3);
  EXPECT_FALSE(Read("player_inventory_isholdingportable"));
  rig.Carry(&crate);
  EXPECT_TRUE(Read("player_inventory_isholdingportable"));
  EXPECT_FALSE(Read("player_inventory_isholdingoffhandportable"));
  // Slot 1 is the off hand's portable slot: the same crate carried normally left this variable
  // false just above.
  rig.inventory.slotReferences[1] = crate.handle;
  EXPECT_TRUE(Read("player_inventory_isholdingoffhandportable"));
  // The hands hold what has an inventory member (or a portable component).
  rig.inventory.slotReferences[0] = pebble.handle;
  // Slots 1 and 2 are emptied so that the pebble in slot 0 and the shield in slot 3 are all the
  // hands have. An occupied slot is not enough: the pebble leaves the right hand reading false.
  rig.inventory.slotReferences[1] = {0, 0};
  rig.inventory.slotReferences[2] = {0, 0};
  rig.inventory.slotReferences[3] = shield.handle;
  EXPECT_FALSE(Read("player_inventory_hasiteminrighthand"));
  EXPECT_TRUE(Read("player_inventory_hasiteminlefthand"));
  // The shield now sits in slots 2 and 3 at once, which the getter accepts because it looks at
  // each hand's slots by themselves.
  rig.inventory.slotReferences[2] = shield.handle;
  EXPECT_TRUE(Read("player_inventory_hasiteminrighthand"));
  EXPECT_FALSE(Read("player_inventory_isholdingrangedweapon"));
  // An unknown name reads false rather than failing.
  EXPECT_FALSE(Read("player_inventory_nosuchthing"));
  // Slot 2 still names the shield, so the false below comes from the missing inventory alone.
  rig.player->inventory = nullptr;
  EXPECT_FALSE(Read("player_inventory_hasiteminrighthand")) << "no inventory";
}

TEST_F(InventoryFlags, TheTorchHeldLitAndDry) {
  FakeFires fires;
  zyn::Instance& torch = rig.Object(5710);
  rig.MakeItem(torch, 8);
  ASSERT_EQ(rig.inventory.AddItem(&torch, false), &torch);
  ASSERT_EQ(rig.inventory.FindItemInstanceOfType(8), &torch);
  zyn::InventoryMemberComponent& member = *zyn::FindInventoryMemberComponent(&torch);
  // Equipped is state 2, which is not yet held: the plain torch variable wants state 3.
  member.state = zyn::MemberState::kEquipped;
  EXPECT_FALSE(Read("player_inventory_isholdingtorch")) << "state 2";
  EXPECT_FALSE(Read("player_inventory_isholdinglittorch")) << "no flammable component";
  test::FakeFlammableState& fire = fires.Give(torch);
  fire.stateWord = 3;
  EXPECT_TRUE(Read("player_inventory_isholdinglittorch")) << "lit, though not in state 3";
  EXPECT_FALSE(Read("player_inventory_isholdingtorch"));
  EXPECT_FALSE(Read("player_inventory_isholdingdrytorch"));
  // From here the member is in state 3 and the fire is lit and unblocked, so the held, lit and dry
  // variables can all be true. Dry needs the held state too, as the read in state 2 showed.
  member.state = static_cast<zyn::MemberState>(3);
  EXPECT_TRUE(Read("player_inventory_isholdingtorch"));
  EXPECT_TRUE(Read("player_inventory_isholdingdrytorch"));
  fire.fireBlocked = true;  // wet
  EXPECT_FALSE(Read("player_inventory_isholdingdrytorch"));
  // State word 1 reads as unlit, where 3 read as lit.
  fire.stateWord = 1;
  EXPECT_FALSE(Read("player_inventory_isholdinglittorch"));
}

}  // namespace inventory_variable_getters_test
