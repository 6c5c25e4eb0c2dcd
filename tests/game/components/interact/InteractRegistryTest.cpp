// The interact profile registry and the advertise table: entries follow the components' birth
// and removal in profile order, the list head goes with the last entry, a reset keeps the
// storage, a stale entry met first is the one removed, players hear of removed profiles, and
// enabling follows the host, the client and offline rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "tests/game/components/interact/InteractFixtures.h"

namespace interact_test {

// Builds objects with two interact profiles and one advertise profile and follows their entries
// through birth, enabling, removal and reset. The same entry is seen from two sides, in the
// registry's list and in the component's own entries, and a change on one side has to be reflected
// on the other. Names walks the registry side in list order, while door.entries shows the
// component side. Advertisements sit in a table of their own that is filled and emptied by the
// same component birth and removal.
class InteractRegistry : public InteractWorld {
 protected:
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    Registry().ForEachEntry([&](const zyn::InteractProfileEntry& entry) { names.push_back(entry.profile->name.Get()); });
    return names;
  }
  static packer::InteractBlockContents TwoProfiles() {
    packer::InteractBlockContents contents;
    contents.profiles = {Profile("open"), Profile("lock")};
    contents.profiles[1].startsEnabled = false;
    // Wider than a byte on purpose: 0x105 is 261, and the entry keeps 0x05, so its kind reads 5.
    contents.profiles[1].kind = 0x105;
    packer::AdvertiseProfileContents ad;
    ad.name = "door";
    ad.volume = packer::SphereVolume(100.0f);
    ad.keys = {9};
    contents.advertises = {ad};
    return contents;
  }
};

TEST_F(InteractRegistry, ObjectWithoutProfilesGetsAComponentAndNoEntries) {
  zyn::InteractComponent& component = Object(1, 0.0f, 0.0f, {});
  EXPECT_TRUE(component.entries.IsEmpty());
  EXPECT_EQ(Registry().EntryCount(), 0u);
  EXPECT_FALSE(Registry().HasListHead());
  EXPECT_TRUE(zyn::InteractComponentManager::AdvertiseTable()->Entries().IsEmpty());
}

TEST_F(InteractRegistry, EntriesKeepProfileOrderWithTheirIndexFlagsAndKind) {
  zyn::InteractComponent& door = Object(1, 0.0f, 0.0f, TwoProfiles());
  ASSERT_EQ(door.entries.Count(), 2u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"open", "lock"}));
  EXPECT_EQ(door.entries[0]->index, 0);
  EXPECT_EQ(door.entries[1]->index, 1);
  EXPECT_EQ(door.entries[0]->flags, zyn::InteractProfileEntry::kEnabled);
  EXPECT_EQ(door.entries[1]->flags, 0) << "starts disabled";
  EXPECT_EQ(door.entries[1]->kind, 5) << "the kind's low byte";
  EXPECT_EQ(door.entries[0]->owner, door.owner->handle);
  const auto& ads = zyn::InteractComponentManager::AdvertiseTable()->Entries();
  ASSERT_EQ(ads.Count(), 1u);
  EXPECT_EQ(ads[0].advertiser, door.owner);
  EXPECT_EQ(ads[0].enabled, 1);
}

TEST_F(InteractRegistry, RemovingTheLastEntryDropsTheHeadAndTheNextAddMakesOne) {
  zyn::InteractComponent& door = Object(1, 0.0f, 0.0f, TwoProfiles());
  // The owner and the block are taken out before the removal, because the component that leads to
  // them is gone afterwards. The block's profile addresses are then still needed to compare with
  // what the players were told.
  Instance& owner = *door.owner;
  const zyn::InteractBlock& block = *door.block;
  zyn::RemoveInteractComponent(owner);
  EXPECT_EQ(Registry().EntryCount(), 0u);
  EXPECT_FALSE(Registry().HasListHead());
  EXPECT_TRUE(zyn::InteractComponentManager::AdvertiseTable()->Entries().IsEmpty());
  // The order counts too: the interact profiles are reported first, in profile order at 0 and 1,
  // and the advertise profile follows at 2.
  ASSERT_EQ(players.removed.size(), 3u) << "two interact profiles and one advertise profile";
  EXPECT_EQ(players.removed[0].second, &block.profiles[0]);
  EXPECT_EQ(players.removed[2].second, &block.advertises[0]);
  Object(2, 0.0f, 0.0f, TwoProfiles());
  EXPECT_TRUE(Registry().HasListHead());
  EXPECT_EQ(Registry().EntryCount(), 2u);
}

TEST_F(InteractRegistry, ResetEmptiesEverythingAndKeepsStorage) {
  Instance& hero = Player(1, 0.0f, 0.0f);
  zyn::InteractComponent& door = Object(2, 50.0f, 0.0f, TwoProfiles());
  zyn::InteractCandidatePick pick;
  // Called only to fill the in-volume list. The hero stands 50 from the door, and one entry is
  // counted instead of two because "lock" starts disabled.
  Registry().SelectInteract(&hero, 0, pick);
  ASSERT_EQ(Registry().InVolume().Count(), 1u);
  const uint32_t inVolumeCapacity = Registry().InVolume().Capacity();
  zyn::InteractComponentManager::Reset();
  EXPECT_EQ(Registry().EntryCount(), 0u);
  EXPECT_FALSE(Registry().HasListHead());
  EXPECT_EQ(Registry().InVolume().Count(), 0u);
  EXPECT_EQ(Registry().InVolume().Capacity(), inVolumeCapacity);
  EXPECT_EQ(Registry().ShownPrompts(0).Count() + Registry().ShownPrompts(1).Count(), 0u);
  EXPECT_EQ(zyn::InteractComponentManager::AdvertiseTable()->Entries().Count(), 0u);
  EXPECT_EQ(zyn::InteractComponentManager::ProfileEntries(), zyn::AdvertiseProfileTable::kReserve);
  // Reset frees the entries but not the component, which stays usable through this reference, so
  // its list has to be emptied in the same step.
  EXPECT_TRUE(door.entries.IsEmpty()) << "a live component keeps no pointer to a freed entry";
}

TEST_F(InteractRegistry, AStaleEntryAheadOfTheMatchIsTheOneRemoved) {
  zyn::InteractComponent& first = Object(1, 0.0f, 0.0f, TwoProfiles());
  zyn::InteractComponent& second = Object(2, 0.0f, 0.0f, TwoProfiles());
  Instance& gone = *first.owner;
  // The first object leaves without its removal step: its entries go stale.
  zyn::InteractComponentArray().Remove(gone.handle.slotIndex);
  zyn::FreeInstanceSlot(gone.handle.slotIndex);
  // The registry now holds open and lock of the first object, both stale, then open and lock of
  // the second. The request names the second object's "open", but the walk meets the stale "open"
  // first and takes that one out, leaving lock, open, lock. The second component still drops its
  // own pointer, so its list counts 1 although its "open" entry is still in the registry.
  Registry().RemoveInteractProfile(*second.owner, &second.block->profiles[0]);
  EXPECT_EQ(Registry().EntryCount(), 3u);
  EXPECT_EQ(second.entries.Count(), 1u) << "its own pointer left the component's list";
  EXPECT_EQ(Names(), (std::vector<std::string>{"lock", "open", "lock"})) << "the stale first entry went";
}

// Every advertisement of the instance goes, whichever profile it names and wherever it sits;
// the others keep their order.
TEST_F(InteractRegistry, RemovingAnAdvertiserTakesAllItsEntries) {
  zyn::AdvertiseProfileTable table;
  zyn::AdvertiseProfile profiles[2] = {};
  Instance& leaving = Thing(1, 0.0f, 0.0f);
  Instance& staying = Thing(2, 0.0f, 0.0f);
  // The leaving instance sits at places 0, 2 and 3, so two of its entries are neighbours: a
  // removal that steps on after closing a gap would miss the second of them.
  table.Add(leaving, &profiles[0]);
  table.Add(staying, &profiles[0]);
  table.Add(leaving, &profiles[1]);
  table.Add(leaving, &profiles[0]);
  table.Add(staying, &profiles[1]);
  table.RemoveAdvertiser(leaving);
  ASSERT_EQ(table.Entries().Count(), 2u);
  EXPECT_EQ(table.Entries()[0].advertiser, &staying);
  EXPECT_EQ(table.Entries()[0].profile, &profiles[0]);
  EXPECT_EQ(table.Entries()[1].profile, &profiles[1]);
  // Removing an advertiser that has no entries left changes nothing.
  table.RemoveAdvertiser(leaving);
  EXPECT_EQ(table.Entries().Count(), 2u);
}

TEST_F(InteractRegistry, EnablingOfflineOnTheHostAndOnAClient) {
  zyn::InteractComponent& door = Object(1, 0.0f, 0.0f, TwoProfiles());
  Instance& owner = *door.owner;
  zyn::InteractProfileEntry& lock = *door.entries[1];
  EXPECT_TRUE(Registry().SetProfileEnabledByName(true, owner, "lock"));
  EXPECT_NE(lock.flags & zyn::InteractProfileEntry::kEnabled, 0) << "offline: at once";
  EXPECT_FALSE(Registry().SetProfileEnabledByName(true, owner, "unknown")) << "an unknown profile changes nothing";

  // In a session without the host flag this station is a client. Its own call leaves the bit alone
  // and only sends a request with profile index 1; the bit changes when the same value arrives
  // with fromNetwork set.
  network.inSession = true;
  Registry().SetProfileEnabledByName(false, owner, "lock");
  EXPECT_NE(lock.flags & zyn::InteractProfileEntry::kEnabled, 0) << "a client waits for the host";
  EXPECT_EQ(netComponents.profileRequests, (std::vector<std::pair<int16_t, bool>>{{1, false}}));
  Registry().SetProfileEnabledByIndex(false, owner, 1, /*fromNetwork=*/true);
  EXPECT_EQ(lock.flags & zyn::InteractProfileEntry::kEnabled, 0) << "the host's answer applies";

  network.host = true;
  Registry().SetAllProfilesEnabled(false, owner);
  // "lock" was already switched off by the host's answer above, so of the two profiles only index
  // 0 changes and one relay goes out.
  EXPECT_EQ(netComponents.profileRelays, (std::vector<std::pair<int16_t, bool>>{{0, false}})) << "only a changed bit is relayed";
  EXPECT_EQ(door.entries[0]->flags & zyn::InteractProfileEntry::kEnabled, 0);
}

TEST_F(InteractRegistry, InstanceListsAddOnceRemoveAndClear) {
  zyn::InteractComponent& door = Object(1, 0.0f, 0.0f, TwoProfiles());
  Instance& a = Thing(2, 0.0f, 0.0f);
  Instance& b = Thing(3, 0.0f, 0.0f);
  Registry().SetInstanceInProfileList(true, "open", *door.owner, a);
  // The same instance a second time is ignored: after a, a, b the list counts 2.
  Registry().SetInstanceInProfileList(true, "open", *door.owner, a);
  Registry().SetInstanceInProfileList(true, "open", *door.owner, b);
  EXPECT_EQ(door.entries[0]->instances.Count(), 2u);
  Registry().SetInstanceInProfileList(false, "open", *door.owner, a);
  ASSERT_EQ(door.entries[0]->instances.Count(), 1u);
  EXPECT_EQ(door.entries[0]->instances[0], b.handle);
  Registry().ClearProfileList("open", *door.owner);
  EXPECT_TRUE(door.entries[0]->instances.IsEmpty());
}

}  // namespace interact_test
