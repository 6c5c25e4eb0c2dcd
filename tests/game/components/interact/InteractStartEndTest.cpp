// The start and end of an interaction on the object: events and transitions, slot keys lent
// and released (only references still naming the user), the user variables and the
// keep-items variable, the done event, end actions on the host, a client and offline, the
// physics switch of an object moved into place, and the held-items registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/graph/components/NamedValueComponent.h"
#include "engine/core/symbols/Symbol.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryData.h"
#include "tests/game/components/interact/InteractFixtures.h"

namespace interact_test {

// Drives OnInteractStart and OnInteractEnd directly on a component, without a selection before
// them, and checks what they leave on the object, on the user's inventory and in the network and
// script doubles. A start sets the current user and may lend the profile's slot keys by pointing
// the user's slot references at the user; the matching end undoes this. Several tests change state
// between the two calls to see what the end still respects.
class InteractStartEnd : public InteractWorld {
 protected:
  // The fixture builds these arrays itself, before User creates an inventory component in one of
  // them, and the destructor resets them so that no component is carried into the next test.
  InteractStartEnd() {
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    zyn::CapabilitiesComponentArray().Construct("CapabilitiesComponentArray");
    zyn::NamedValueComponentArray().Construct("NamedValueComponentArray");
  }
  ~InteractStartEnd() override {
    zyn::InventoryComponentArray().Reset();
    zyn::InventoryMemberComponentArray().Reset();
    zyn::CapabilitiesComponentArray().Reset();
    zyn::NamedValueComponentArray().Reset();
  }
  /// A user with an empty inventory.
  zyn::InventoryComponent& User(uint32_t id) {
    Instance& user = Thing(id, 0.0f, 0.0f);
    user.objectData = &userObject_;
    zyn::InventoryComponent* inventory = zyn::CreateInventoryComponent(user, &emptyInventory_);
    EXPECT_NE(inventory, nullptr);
    return *inventory;
  }
  static packer::InteractBlockContents Lending(uint8_t atStart, uint8_t atEnd) {
    packer::InteractBlockContents contents;
    contents.profiles = {Profile("carry")};
    // Keys 0 and 1 are the places in the user's slotReferences that a lending start or end writes;
    // the tests read the same two.
    contents.profiles[0].slotKeys = {0, 1};
    contents.profiles[0].lendAtStart = atStart;
    contents.profiles[0].lendAtEnd = atEnd;
    return contents;
  }
  static const zyn::InteractProfile& ProfileOf(const zyn::InteractComponent& component) {
    return component.block->profiles[0];
  }

  zyn::ObjectData userObject_;
  zyn::InventoryData emptyInventory_ = {};
};

TEST_F(InteractStartEnd, EventsAndTransitionsOnTheObject) {
  zyn::InteractComponent& door = Object(1, 0.0f, 0.0f, Lending(0, 0));
  zyn::InventoryComponent& user = User(2);
  HeardEvents started("OnInteractStart", *door.owner);
  HeardEvents ended("OnInteractEnd", *door.owner);
  HeardEvents held("ObjTrans_25", *door.owner);
  HeardEvents released("ObjTrans_28", *door.owner);
  HeardEvents done("OnInteractDoneWithInventory", *user.owner);
  services.scripted = {door.owner};
  door.OnInteractStart(*user.owner, ProfileOf(door));
  EXPECT_EQ(door.currentUser, user.owner->handle);
  EXPECT_EQ(started.profiles, (std::vector<std::string>{"carry"}));
  EXPECT_EQ(held.profiles.size(), 1u);
  door.OnInteractEnd(*user.owner, ProfileOf(door));
  EXPECT_FALSE(door.currentUser.IsSet());
  EXPECT_EQ(ended.profiles, (std::vector<std::string>{"carry"}));
  EXPECT_EQ(released.profiles.size(), 1u);
  EXPECT_TRUE(done.profiles.empty()) << "neither lending byte: no done event";
  EXPECT_FALSE(user.slotReferences[0].IsSet()) << "slot keys untouched";
  EXPECT_EQ(services.calls, (std::vector<std::string>{"6:1:carry", "7:1:carry"})) << "script start, then end";
}

TEST_F(InteractStartEnd, KeysLentAtTheStartAreReleasedOnlyWhereTheyStillNameTheUser) {
  zyn::InteractComponent& crate = Object(1, 0.0f, 0.0f, Lending(1, 0));
  zyn::InventoryComponent& user = User(2);
  Instance& other = Thing(3, 0.0f, 0.0f);
  HeardEvents done("OnInteractDoneWithInventory", *user.owner);
  crate.OnInteractStart(*user.owner, ProfileOf(crate));
  EXPECT_EQ(user.slotReferences[0], user.owner->handle);
  EXPECT_EQ(user.slotReferences[1], user.owner->handle);
  // The end compares each lent reference with the user. Slot 0 still names the user and is
  // cleared; slot 1 names another instance by now and is left as it is.
  user.slotReferences[1] = other.handle;  // taken over meanwhile
  crate.OnInteractEnd(*user.owner, ProfileOf(crate));
  EXPECT_FALSE(user.slotReferences[0].IsSet());
  EXPECT_EQ(user.slotReferences[1], other.handle);
  EXPECT_EQ(done.profiles.size(), 1u);
}

TEST_F(InteractStartEnd, TheKeepItemsVariableStopsTheLendingAtTheEndButNotTheRelease) {
  zyn::Symbol keep;
  // The variable is found by the symbol of this exact text, so the spelling has to stay as it is
  // for the end to see it.
  zyn::Symbol::FromName(keep, "player_do_not_force_away_items_after_iteract", true);
  packer::InteractBlockContents contents = Lending(0, 1);
  // The end reads the variable from the user, so it takes effect only because the start has run
  // first and written the value 1 there.
  contents.userVariables = {{keep.Id(), 0, 1}};  // the start sets it on the user
  zyn::InteractComponent& bag = Object(1, 0.0f, 0.0f, contents);
  zyn::InventoryComponent& user = User(2);
  HeardEvents done("OnInteractDoneWithInventory", *user.owner);
  bag.OnInteractStart(*user.owner, ProfileOf(bag));
  EXPECT_FALSE(user.slotReferences[0].IsSet()) << "nothing lent at the start";
  bag.OnInteractEnd(*user.owner, ProfileOf(bag));
  EXPECT_FALSE(user.slotReferences[0].IsSet()) << "the variable keeps the items";
  EXPECT_EQ(done.profiles.size(), 1u);

  zyn::InteractComponent& chest = Object(3, 0.0f, 0.0f, Lending(0, 1));
  zyn::InventoryComponent& fresh = User(4);
  // No start ran for this user, so the variable is not set and the end does lend. It releases
  // within the same call, which is why the reference reads unset here just as in the case above.
  chest.OnInteractEnd(*fresh.owner, ProfileOf(chest));
  EXPECT_FALSE(fresh.slotReferences[0].IsSet()) << "lent, then released at once";
}

TEST_F(InteractStartEnd, EndActionsApplyOfflineAndOnTheHostOnly) {
  packer::InteractBlockContents contents;
  contents.profiles = {Profile("use"), Profile("other")};
  contents.profiles[0].endAction = zyn::InteractProfile::kEndDisablesProfile;
  zyn::InteractComponent& lever = Object(1, 0.0f, 0.0f, contents);
  Instance& user = Thing(2, 0.0f, 0.0f);
  const auto enabled = [&](uint32_t i) { return (lever.entries[i]->flags & zyn::InteractProfileEntry::kEnabled) != 0; };

  network.inSession = true;  // a client: the host's replication decides
  // Asking for a change through the registry as a client would send a request. The empty request
  // list shows that the end action is skipped before it gets that far.
  lever.OnInteractEnd(user, lever.block->profiles[0]);
  EXPECT_TRUE(enabled(0));
  EXPECT_TRUE(netComponents.profileRequests.empty()) << "a client does not even ask";

  network.host = true;
  lever.OnInteractEnd(user, lever.block->profiles[0]);
  EXPECT_FALSE(enabled(0));
  EXPECT_TRUE(enabled(1));
  EXPECT_EQ(netComponents.profileRelays.size(), 1u);

  // Profile 0 is already off from the host's round, so the check that follows looks at profile 1,
  // which was still on.
  network.inSession = network.host = false;
  // The component reads its profiles from the shared, constant block, so the end action is changed
  // there in place instead of building a second object.
  const_cast<zyn::InteractProfile&>(lever.block->profiles[1]).endAction = zyn::InteractProfile::kEndDisablesAll;
  lever.OnInteractEnd(user, lever.block->profiles[1]);
  EXPECT_FALSE(enabled(1));
}

TEST_F(InteractStartEnd, PhysicsSwitchAndHeldItems) {
  zyn::InteractComponent& cart = Object(1, 0.0f, 0.0f, Lending(0, 0));
  Instance& user = Thing(2, 0.0f, 0.0f);
  cart.movingIntoPlace = 1;
  services.held.insert(&user);
  // One start covers two separate effects: movingIntoPlace switches the physics, and the user
  // being in the held set adds the object to that set. The end takes back both.
  cart.OnInteractStart(user, ProfileOf(cart));
  EXPECT_EQ(cart.physicsSwitched, 1) << "switched even without a rigid body";
  EXPECT_EQ(services.held.count(cart.owner), 1u) << "a user kept in step brings the object in";
  cart.OnInteractEnd(user, ProfileOf(cart));
  EXPECT_EQ(cart.physicsSwitched, 0);
  EXPECT_EQ(services.held.count(cart.owner), 0u);

  // The opposite case: the object is held and the user is not. The start brings the object in line
  // with its user, so it is taken out without waiting for an end.
  services.held.insert(cart.owner);
  services.held.erase(&user);
  cart.OnInteractStart(user, ProfileOf(cart));
  EXPECT_EQ(services.held.count(cart.owner), 0u) << "any other user takes it out";
}

}  // namespace interact_test
