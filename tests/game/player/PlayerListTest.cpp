/*
 * Births players on the instances of a small test world and checks what the process-wide player
 * list then answers. A test takes its instance from Born, which attaches a record and runs
 * PlayerCreation, then reaches the player through Player::Of and the list through GetPlayerList.
 * That list outlives a test, so the fixture empties it before and after, and list indices and ids
 * start from zero in each test. Birth order matters: it decides the list index, the update slot,
 * the id and which of two equal candidates wins.
 */
#include <gtest/gtest.h>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/player/CineActors.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace player_list_test {

using zyn::Instance;
using zyn::Player;
using zyn::PlayerList;

class PlayerListTest : public testing::Test {
 protected:
  // The list and the construction count outlive a test, so both are put back before the first
  // birth; a player left over would shift the indices the tests expect.
  PlayerListTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    Player::ResetConstructionCount();
  }
  // A destructor body runs before the members are destroyed, so the list is emptied while the
  // instances in world still exist.
  ~PlayerListTest() override { zyn::GetPlayerList().Clear(); }

  // The record is attached before PlayerCreation because birth reads it, for example for the
  // alliance. The result of PlayerCreation is dropped here, so a test that needs the player asks
  // Player::Of.
  Instance& Born(uint32_t id, const test_player::PlayerRecordBytes& record) {
    Instance& instance = world.Add(id, &zyn::PlayerMessage, &zyn::PlayerQuery);
    record.Attach(instance);
    zyn::PlayerCreation(&instance);
    return instance;
  }

  ::test::InstanceWorld world;
};

// Counts "player_instance_removed" while it lives.
class RemovedCount final : public zyn::EventListener {
 public:
  // Registered without a particular instance, so the count does not depend on who leaves. The
  // tests read count straight after Remove, which works only if the event is delivered before
  // Remove returns.
  RemovedCount() : zyn::EventListener("player_instance_removed", static_cast<const Instance*>(nullptr), &Count, 0, 0,
                                      kRegistered | kImmediate) {}
  int count = 0;

 private:
  // The callback is static and receives the base pointer. The downcast holds because the
  // constructor pairs Count with a RemovedCount.
  static void Count(zyn::EventListener* listener, zyn::EventId, zyn::Msg*) { ++static_cast<RemovedCount*>(listener)->count; }
};

// Alliances 0, 4 and 5 have a set of their own, while 1, 2, 3 and 6 have none. The seven players
// stay in the list together, so the sets are already partly filled when the later ones are asked
// about.
TEST_F(PlayerListTest, AlliancesChooseTheirSetAndOnlyTheirOwnJoinIt) {
  struct Case {
    int32_t alliance;
    int32_t set;  // the set it is in; -1: none
  };
  const Case cases[] = {{0, 0}, {1, -1}, {2, -1}, {3, -1}, {4, 4}, {5, 5}, {6, -1}};
  uint32_t id = 10;
  for (const Case& c : cases) {
    test_player::PlayerRecordBytes record;
    record.Set<int32_t>(zyn::PlayerRecordField::kAlliance, c.alliance);
    Instance& instance = Born(id++, record);
    const Player* player = Player::Of(&instance);
    ASSERT_NE(player, nullptr) << c.alliance;
    // Absence is checked as well as presence: the player of alliance 4 must be in set 4 and in no
    // other set of the list, and the player of alliance 1 in none of them.
    for (const int32_t set : PlayerList::kSetAlliances)
      EXPECT_EQ(zyn::GetPlayerList().InAllianceSet(*player, set), set == c.set) << c.alliance << " in set " << set;
  }
}

// View 0 goes to the first player of this machine, unless her instance (or the one she is
// attached to) is being removed; joining assigns it.
TEST_F(PlayerListTest, TheFirstPlayerOfThisMachineIsDrawnInViewZero) {
  // AssignViews returns the list index of the player that got view 0, or -1 when nobody qualifies.
  // The index and the view are different numbers: the hunter below has index 1 and view 0.
  PlayerList& players = zyn::GetPlayerList();
  EXPECT_EQ(players.AssignViews(), -1) << "no player";
  test_player::PlayerRecordBytes record;
  Player& guest = *Player::Of(&Born(40, record));
  EXPECT_EQ(guest.viewIndex, 0) << "joining assigns the views";
  guest.controlKind = Player::kControlRemote;
  // Joining already gave her view 0, so it is taken away by hand; the view checked afterwards then
  // tells what this call did.
  guest.SetView(Player::kNoView);
  EXPECT_EQ(players.AssignViews(), -1) << "a network player";
  EXPECT_EQ(guest.viewIndex, Player::kNoView);

  // Second in the list, behind the remote guest, who is passed over. That is why a successful case
  // below expects the result 1 and not 0.
  Instance& hunter = Born(41, record);
  Player& player = *Player::Of(&hunter);
  EXPECT_EQ(player.viewIndex, 0);
  Instance& horse = world.Add(42);
  struct Case {
    const char* what;
    uint16_t hunterFlags, horseFlags;
    int32_t result, view;
  };
  // The parent counts only while the hunter carries kAttached. In the last case her parent pointer
  // still names the horse and the horse is being removed, yet she gets the view because she is not
  // attached.
  const Case cases[] = {
      {"being removed", Instance::kQueuedForRemoval, 0, -1, Player::kNoView},
      {"riding an instance being removed", Instance::kAttached, Instance::kQueuedForRemoval, -1, Player::kNoView},
      {"riding one that stays", Instance::kAttached, 0, 1, 0},
      {"on foot", 0, Instance::kQueuedForRemoval, 1, 0},
  };
  // Birth has already set flags on the hunter, so the flags of a case are added to the saved words
  // instead of replacing them, and no case inherits flags from the one before.
  const uint16_t hunterFlags = hunter.flags;
  const uint16_t horseFlags = horse.flags;
  hunter.parent = &horse;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before each case, or a view left from the previous case could pass for one assigned
    // now.
    player.SetView(Player::kNoView);
    hunter.flags = hunterFlags | c.hunterFlags;
    horse.flags = horseFlags | c.horseFlags;
    EXPECT_EQ(players.AssignViews(), c.result);
    EXPECT_EQ(player.viewIndex, c.view);
  }
  hunter.parent = nullptr;
  hunter.flags = hunterFlags;
  horse.flags = horseFlags;
}

// Update slots run from 0 to 7 in order of joining and then wrap: the player at index 8 gets 8 % 8
// = 0 and shares the slot of the first.
TEST_F(PlayerListTest, TheNinthPlayerTakesUpdateSlotZeroAgain) {
  test_player::PlayerRecordBytes record;
  for (uint32_t i = 0; i < 9; ++i) Born(20 + i, record);
  PlayerList& players = zyn::GetPlayerList();
  ASSERT_EQ(players.Count(), 9u);
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(players.At(i).updateSlot, static_cast<int32_t>(i % 8)) << i;
}

TEST_F(PlayerListTest, RemovingTheMiddlePlayerKeepsTheOrderAndAnnouncesOnce) {
  test_player::PlayerRecordBytes record;
  Instance& first = Born(30, record);
  Instance& middle = Born(31, record);
  Instance& last = Born(32, record);
  // Created after the three births and before the removal, so it listens just while players leave.
  RemovedCount removed;
  zyn::GetPlayerList().Remove(&middle);
  PlayerList& players = zyn::GetPlayerList();
  ASSERT_EQ(players.Count(), 2u);
  EXPECT_EQ(players.At(0).instance, &first);
  // The last player moves up from index 2 to index 1. Filling the gap this way keeps the order of
  // joining, which lookups by index rely on.
  EXPECT_EQ(players.At(1).instance, &last);
  EXPECT_EQ(Player::Of(&middle), nullptr) << "the instance no longer leads to the player";
  EXPECT_EQ(removed.count, 1);
  zyn::GetPlayerList().Remove(&middle);  // no player: nothing
  EXPECT_EQ(removed.count, 1);
}

// Sense targets are handles held by other players, so removal has to go through those who stay. It
// clears a handle that names the leaver and leaves the rest: the bystander keeps the hunter as her
// target.
TEST_F(PlayerListTest, ARemovedPlayerIsNoLongerAnotherPlayersSenseTarget) {
  test_player::PlayerRecordBytes record;
  Instance& hunter = Born(33, record);
  Instance& prey = Born(34, record);
  Instance& bystander = Born(35, record);
  Player::Of(&hunter)->senseTarget = prey.handle;
  Player::Of(&bystander)->senseTarget = hunter.handle;
  zyn::GetPlayerList().Remove(&prey);
  EXPECT_FALSE(Player::Of(&hunter)->senseTarget.IsSet());
  EXPECT_EQ(Player::Of(&bystander)->senseTarget, hunter.handle);
}

// PlayerCreation serves both ends of a player's life. Without kBeingRemoved it makes a player if
// the instance has none; with that flag it tears the player down.
TEST_F(PlayerListTest, BirthStartsThePlayerAndTheRemovalFlagTearsItDown) {
  test_player::PlayerRecordBytes record;
  Instance& hero = Born(40, record);
  Player* player = Player::Of(&hero);
  ASSERT_NE(player, nullptr);
  EXPECT_NE(hero.flags & Instance::kPlayerFlag, 0);
  EXPECT_NE(zyn::GetObjectComponent(&hero)->stateFlags & zyn::ObjectComponent::kRunsOnRemove, 0u);
  EXPECT_EQ(zyn::GetPlayerList().FindPlayerOf(hero), player);
  EXPECT_EQ(zyn::PlayerCreation(&hero), nullptr) << "a second birth makes no second player";

  // Both calls return null, so the return value cannot tell a refused birth from a teardown. The
  // empty list and the null from Player::Of show which one happened.
  zyn::GetObjectComponent(&hero)->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  EXPECT_EQ(zyn::PlayerCreation(&hero), nullptr);
  EXPECT_EQ(zyn::GetPlayerList().Count(), 0u);
  EXPECT_EQ(Player::Of(&hero), nullptr);
}

TEST_F(PlayerListTest, TheInstanceCellReadsNullOnceThePlayerIsGone) {
  test_player::PlayerRecordBytes record;
  Instance& hero = Born(50, record);
  // The cell is taken while the player lives. The instance itself outlasts Remove, so the null
  // read later reflects the end of the player and not of the instance.
  zyn::WeakRefProxy* cell = Player::Of(&hero)->AcquireInstanceCell();
  EXPECT_EQ(Player::ResolveInstanceCell(cell), &hero);
  zyn::GetPlayerList().Remove(&hero);
  // Resolving changes the caller's pointer: on a dead cell it gives up the reference and nulls the
  // variable, so the holder must not use the old value again. The check of cell has to follow this
  // call.
  EXPECT_EQ(Player::ResolveInstanceCell(cell), nullptr);
  EXPECT_EQ(cell, nullptr) << "the holder's reference is let go once it reads null";
}

TEST_F(PlayerListTest, APlayerDestroyedWithItsInstanceLeavesTheList) {
  test_player::PlayerRecordBytes record;
  Instance& hero = Born(60, record);
  // Destroys the player through the component of the instance and not through Remove. The list
  // must drop her on this path too, or it would keep a pointer to a destroyed player.
  zyn::DestroyUserDataComponent(hero);
  EXPECT_EQ(zyn::GetPlayerList().Count(), 0u);
}

TEST_F(PlayerListTest, ARecordThatIsNotAFullPlayerRecordReadsAsZero) {
  // One byte short of a full record. Alliance 4 is written into it, yet the player reads alliance
  // 0, which shows that a refused record is not read even for fields that lie inside it.
  test_player::PlayerRecordBytes shortRecord(zyn::kPlayerRecordSize - 1);
  shortRecord.Set<int32_t>(zyn::PlayerRecordField::kAlliance, 4);
  Instance& hero = Born(70, shortRecord);
  const Player* player = Player::Of(&hero);
  ASSERT_NE(player, nullptr) << "the player is made; its record is not read";
  EXPECT_FALSE(player->data.Valid());
  EXPECT_EQ(player->record, nullptr);
  EXPECT_EQ(player->alliance, 0);

  test_player::PlayerRecordBytes untagged;
  // The size is right here, but clearing the 16-bit value at offset 4 is enough for a refusal.
  // CheckPlayerRecord returns null for a good record and non-null for a refused one.
  untagged.Set<uint16_t>(4, 0);
  EXPECT_NE(zyn::CheckPlayerRecord(untagged.Bytes(), zyn::kPlayerRecordSize), nullptr);
  EXPECT_NE(zyn::CheckPlayerRecord(nullptr, zyn::kPlayerRecordSize), nullptr);
  test_player::PlayerRecordBytes full;
  EXPECT_EQ(zyn::CheckPlayerRecord(full.Bytes(), zyn::kPlayerRecordSize), nullptr);
}

TEST_F(PlayerListTest, CinematicLookupsByIdAndSlot) {
  PlayerList& players = zyn::GetPlayerList();
  EXPECT_EQ(players.FindByCineId(-1), nullptr) << "empty list";
  EXPECT_EQ(players.FindByCineSlot(0), nullptr);
  const test_player::PlayerRecordBytes record;
  Player* first = Player::Of(&Born(10, record));
  Player* second = Player::Of(&Born(11, record));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The first number is the id and the second the slot.
  first->cineActor = {-2, 1};
  second->cineActor = {-3, 2};
  struct Case {
    int32_t key;
    bool bySlot;
    Player* expected;
  };
  // Id -1 and slot 0 match neither actor as stored, yet both answer with the first player. Id -4
  // finds nobody here, although CinematicActorToPlayerInstance accepts -4 and leads it to slot 1.
  const Case cases[] = {{-1, false, first}, {-3, false, second}, {-4, false, nullptr},
                        {0, true, first},   {2, true, second},   {3, true, nullptr}};
  for (const Case& c : cases)
    EXPECT_EQ(c.bySlot ? players.FindByCineSlot(c.key) : players.FindByCineId(c.key), c.expected) << c.key << c.bySlot;
  EXPECT_EQ(zyn::CinematicActorToPlayerInstance(-5), second->instance) << "actor -5 plays in slot 2";
  EXPECT_EQ(zyn::CinematicActorToPlayerInstance(-4), first->instance) << "actor -4 plays in slot 1";
  EXPECT_EQ(zyn::CinematicActorToPlayerInstance(-9), nullptr) << "no actor of the id";
  // Gives the second player the same id and slot as the first. This makes a tie for id -2 and
  // leaves slot 2 empty, so it has to come after the lookups that expect slot 2 to be held.
  second->cineActor = {-2, 1};
  EXPECT_EQ(players.FindByCineId(-2), first) << "the first of equal ids";
  EXPECT_EQ(zyn::CinematicActorToPlayerInstance(-3), nullptr) << "no player holds slot 2 now";
}

TEST_F(PlayerListTest, LookupsByIndexKindAndDistance) {
  PlayerList& players = zyn::GetPlayerList();
  EXPECT_EQ(players.FindNearestPlayer({0, 0, 0, 0}), nullptr) << "empty list";
  const test_player::PlayerRecordBytes record;
  Instance& a = Born(10, record);
  Instance& b = Born(11, record);
  Instance& c = Born(12, record);
  Player::Of(&b)->controlKind = Player::kControlRemote;
  // From the origin b is 1 away and a and c are 3 away. From (0, 0, -5) b is 6 away, while a and c
  // are both at the root of 34, about 5.83. The nearest lookup does not skip b for being remote.
  a.position = {3, 0, 0, 0};
  b.position = {0, 0, 1, 0};
  c.position = {0, -3, 0, 0};
  EXPECT_EQ(players.GetPlayer(2), Player::Of(&c));
  EXPECT_EQ(players.GetPlayer(3), nullptr) << "the count itself";
  EXPECT_EQ(players.GetLocalPlayer(1), Player::Of(&c)) << "the remote one is skipped";
  EXPECT_EQ(players.GetLocalPlayer(2), nullptr);
  EXPECT_EQ(players.CountPlayersOfKind(Player::kControlLocal), 2u);
  EXPECT_EQ(players.FindNearestPlayer({0, 0, 0, 0}), Player::Of(&b));
  EXPECT_EQ(players.FindNearestPlayer({0, 0, -5, 0}), Player::Of(&a)) << "a and c equally near: the earlier";
  // Filled with 99, a value no index here can have, so an entry that was not written would show.
  uint32_t indices[2] = {99, 99};
  EXPECT_EQ(players.CollectPlayerIndices(indices, 2, Player::kControlLocal), 2u);
  EXPECT_EQ(indices[0], 0u);
  EXPECT_EQ(indices[1], 2u) << "list indices count the others";
  // Two local players exist, but with room for one the call writes one index and returns 1. A null
  // buffer gives 0 even though the capacity passed is 2.
  EXPECT_EQ(players.CollectPlayerIndices(indices, 1, Player::kControlLocal), 1u) << "stops at the capacity";
  EXPECT_EQ(players.CollectPlayerIndices(nullptr, 2, Player::kControlLocal), 0u);
}

TEST_F(PlayerListTest, EachJoiningPlayerIsRegisteredUnderTheNextIdUntilTheListIsCleared) {
  PlayerList& players = zyn::GetPlayerList();
  const test_player::PlayerRecordBytes record;
  Instance& a = Born(10, record);
  Instance& b = Born(11, record);
  EXPECT_EQ(players.FindById(0), Player::Of(&a));
  EXPECT_EQ(players.FindById(1), Player::Of(&b));
  EXPECT_EQ(players.FindById(2), nullptr);
  EXPECT_EQ(players.FindById(-1), nullptr);
  // With a gone the list holds one player, so an id taken from the count would be 1 and clash with
  // b. The next id runs on instead and c gets 2; Clear starts it again at 0.
  players.Remove(&a);
  Instance& c = Born(12, record);
  EXPECT_EQ(players.FindById(0), nullptr) << "a leaver's id is not handed on";
  EXPECT_EQ(players.FindById(2), Player::Of(&c));
  players.Clear();
  Instance& d = Born(13, record);
  EXPECT_EQ(players.FindById(0), Player::Of(&d));
}

TEST_F(PlayerListTest, TheReticleFallsBackWhileItsLockNamesNothingLive) {
  const test_player::PlayerRecordBytes record;
  Player& player = *Player::Of(&Born(10, record));
  Instance& locked = world.Add(20);
  player.lockedReticle = {locked.handle, 0.25f};
  player.fallbackReticle = {{0, 0}, 0.75f};
  struct Case {
    bool useLocked, lockLive;
    float value;
  };
  // The fallback is used in one case: the locked reticle is asked for and its handle is dead. When
  // useLocked is false the locked reticle is returned without regard to its handle.
  const Case cases[] = {{true, true, 0.25f}, {true, false, 0.75f}, {false, false, 0.25f}, {false, true, 0.25f}};
  for (const Case& c : cases) {
    // The dead handle keeps the slot of the locked instance but carries another unique id, so it
    // is the id that fails to match and not the slot.
    player.lockedReticle.handle = c.lockLive ? locked.handle : zyn::InstanceHandle{locked.handle.slotIndex, 999};
    EXPECT_EQ(player.GetReticleValue(c.useLocked), c.value) << c.useLocked << c.lockLive;
    EXPECT_EQ(&player.GetReticleTarget(c.useLocked), c.value == 0.25f ? &player.lockedReticle : &player.fallbackReticle);
  }
}

}  // namespace player_list_test
