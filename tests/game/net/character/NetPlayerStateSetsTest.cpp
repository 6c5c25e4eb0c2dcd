// The replicated player's discrete datasets: transitions sent in batches and taken by a
// duplica one batch a frame in order, the newest 16 kept, traits added once and applied
// when known, sensor states by the frames since the loss, and the current unit.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "game/net/character/NetPlayer.h"
#include "game/net/character/SensorSightStates.h"
#include "game/net/character/StateControlRequests.h"
#include "game/net/npc/NetInSightSensors.h"
#include "tests/game/net/character/NetPlayerWorld.h"

namespace {

using zyn::NetPlayer;
using zyn::StateControlRequests;
using Transitions = std::vector<std::pair<uint32_t, uint16_t>>;

// Master and duplica are separate objects in one world, so nothing passes between them until a
// test copies the datasets and calls Receive, directly or through Deliver.
class NetPlayerStateSetsTest : public ::testing::Test, public test::NetPlayerWorld {
 protected:
  // A copy of the raw entries, with the control and batch bits still in them.
  static std::vector<uint16_t> Entries(const zyn::NetPlayerStateControl& dataset) {
    return dataset.m_TransitionIndices.Elements();
  }
  /// The master's transition datasets as one duplica receives them.
  void Deliver(NetPlayer& master, NetPlayer& duplica, const std::vector<uint32_t>& sent) {
    // Any index other than kPrimary is treated as the secondary dataset, so callers must first
    // filter the sent list down to these two.
    for (uint32_t index : sent) {
      auto& from = index == kPrimary ? master.m_dsStateControlPrimary : master.m_dsStateControlSecondary;
      auto& to = index == kPrimary ? duplica.m_dsStateControlPrimary : duplica.m_dsStateControlSecondary;
      // A delivery replaces the list. Without the clear, the entries of an earlier batch would be
      // received again.
      to.m_TransitionIndices.Clear();
      for (uint16_t entry : Entries(from)) to.m_TransitionIndices.PushBack(entry);
      // Called after the entries are in place, because it is the step at which the duplica reads
      // the dataset.
      Receive(duplica, to, static_cast<uint8_t>(index));
    }
  }
};

// An entry is a 14-bit index, plus 0x8000 for the secondary control, plus 0x4000 when it belongs
// to a batch of several. A duplica takes a run of flagged entries in one frame and an unflagged
// entry in a frame of its own.
TEST_F(NetPlayerStateSetsTest, ABatchGoesOutFlaggedAndIsTakenInOneFrameTheSingleOneInTheNext) {
  NetPlayer* master = LocalMaster();
  NetPlayer* duplica = BoundDuplica();
  // The first PreUpdate queues whatever the datasets hold, so it runs while they are empty and the
  // later entries come through Receive alone.
  duplica->PreUpdate();  // the first frame: nothing received yet
  master->QueueStateControlRequest(5, 0);
  master->QueueStateControlRequest(6, 1);
  master->QueueStateControlRequest(7, 0);
  // Control 2 is dropped at the queue, so three entries remain for the batch.
  master->QueueStateControlRequest(8, 2);  // neither control
  master->PostUpdate();
  std::vector<uint32_t> sent;
  // Other datasets can go out in the same update; just the two transition datasets matter here.
  for (uint32_t index : SentIndices())
    if (index == kPrimary || index == kSecondary) sent.push_back(index);
  EXPECT_EQ(sent, (std::vector<uint32_t>{kPrimary, kSecondary}));
  EXPECT_EQ(Entries(master->m_dsStateControlPrimary), (std::vector<uint16_t>{0x4005, 0x4007}));
  // 6 + 0x8000 + 0x4000 = 0xC006. The batch bit is set although this dataset holds one entry,
  // because the batch counts both controls together.
  EXPECT_EQ(Entries(master->m_dsStateControlSecondary), std::vector<uint16_t>{0xC006});
  Deliver(*master, *duplica, sent);

  master->QueueStateControlRequest(9, 0);
  master->PostUpdate();
  std::vector<uint32_t> next;
  for (uint32_t index : SentIndices())
    if (index == kPrimary || index == kSecondary) next.push_back(index);
  EXPECT_EQ(next, std::vector<uint32_t>{kPrimary}) << "the secondary got nothing and is not sent";
  // A request alone in its update carries no batch bit, so the entry is the plain index 9.
  EXPECT_EQ(Entries(master->m_dsStateControlPrimary), std::vector<uint16_t>{9});
  EXPECT_EQ(Entries(master->m_dsStateControlSecondary), std::vector<uint16_t>{0xC006}) << "kept as it was";
  // Both deliveries arrive before the duplica's next frame, so its queue now holds four entries
  // from two updates.
  Deliver(*master, *duplica, next);

  duplica->PreUpdate();
  // The batch arrives grouped by dataset, primary first, so the order is 5, 7, 6 and not the
  // queued 5, 6, 7.
  EXPECT_EQ(body.transitions, (Transitions{{0, 5}, {0, 7}, {1, 6}}));
  duplica->PreUpdate();
  EXPECT_EQ(body.transitions, (Transitions{{0, 5}, {0, 7}, {1, 6}, {0, 9}}));
  duplica->PreUpdate();
  EXPECT_EQ(body.transitions.size(), 4u) << "each entry is taken once";
}

// A duplica can be bound with transitions already in its datasets and no Receive for them; its
// first frame has to pick them up.
TEST_F(NetPlayerStateSetsTest, TheFirstPreUpdateQueuesWhatBothDatasetsHeld) {
  NetPlayer* duplica = BoundDuplica();
  duplica->m_dsStateControlPrimary.m_TransitionIndices.PushBack(3);
  duplica->m_dsStateControlSecondary.m_TransitionIndices.PushBack(0x8004);
  // Two frames, since neither entry has the batch bit and each is taken alone. 0x8004 is index 4
  // on the secondary control.
  duplica->PreUpdate();
  duplica->PreUpdate();
  EXPECT_EQ(body.transitions, (Transitions{{0, 3}, {1, 4}}));
  EXPECT_TRUE(duplica->IsTraversalApplied());
}

// The queue is tested by itself, without a player: when it is full the oldest entries give way to
// newer ones.
TEST_F(NetPlayerStateSetsTest, ADuplicaThatFallsBehindKeepsTheNewestSixteen) {
  StateControlRequests requests;
  zyn::NetPlayerStateControl dataset;
  // Twenty entries into a capacity of 16 push out 0 to 3, leaving 4 at the front and 19 at the
  // back.
  for (uint16_t i = 0; i < 20; ++i) dataset.m_TransitionIndices.PushBack(i);
  requests.Receive(dataset);
  ASSERT_EQ(requests.Count(), StateControlRequests::kDuplicaCapacity);
  EXPECT_EQ(requests.At(0), 4);
  EXPECT_EQ(requests.At(15), 19);
  // 0x4000 is the first index that does not fit, and as an entry it would read as the batch flag
  // on index 0.
  requests.Queue(0x4000, 0);  // past 14 bits
  EXPECT_EQ(requests.Count(), StateControlRequests::kDuplicaCapacity);
}

// The flag passed to AddTrait chooses the list: true for the persistent traits, false for the
// transient ones.
TEST_F(NetPlayerStateSetsTest, TraitsAreAddedOnceAndSentTogether) {
  NetPlayer* master = LocalMaster();
  master->AddTrait(12, true);
  // The second add finds 12 in the list and leaves the list as it is.
  master->AddTrait(12, true);
  master->AddTrait(40, false);
  EXPECT_EQ(master->m_persistentTraits.m_Traits.Elements(), std::vector<uint16_t>{12});
  master->PostUpdate();
  std::vector<uint32_t> sent;
  for (uint32_t index : SentIndices())
    if (index == kPersistentTraits || index == kTransientTraits) sent.push_back(index);
  EXPECT_EQ(sent, (std::vector<uint32_t>{kPersistentTraits, kTransientTraits}));
  // Sending clears both the added flag and the pending change, so the next update does not repeat
  // the traits.
  EXPECT_FALSE(master->m_persistentTraits.m_bTraitAdded);
  EXPECT_FALSE(master->HaveTraitsChanged());

  master->AddTrait(12, true);
  EXPECT_FALSE(master->HaveTraitsChanged()) << "already listed: nothing to send";
}

// Removal works in two ways at once: a call tells the duplicas, and the list counts as changed
// just when the trait was in it.
TEST_F(NetPlayerStateSetsTest, RemovingATransientTraitTellsTheDuplicasListedOrNot) {
  NetPlayer* master = LocalMaster();
  master->AddTrait(40, false);
  master->PostUpdate();
  // Empties the outbox so that the message count below covers the removal alone.
  world.outbox.sent.clear();
  master->RemoveTransientTrait(41);
  EXPECT_FALSE(master->HaveTraitsChanged());
  EXPECT_EQ(world.outbox.Sent("MESSAGE").size(), 1u) << "the call goes out though 41 was never listed";
  // The argument is the trait as two bytes, low byte first.
  EXPECT_EQ(SentArguments(2), (std::vector<unsigned char>{41, 0}));
  master->RemoveTransientTrait(40);
  EXPECT_TRUE(master->HaveTraitsChanged());
  EXPECT_TRUE(master->m_transientTraits.m_Traits.Elements().empty());
}

// Each list is applied only while its own added flag is set, and applying clears the flag. Within
// a list, traits the body already holds and unknown ones are passed over.
TEST_F(NetPlayerStateSetsTest, ADuplicaGainsTheKnownTraitsItLacks) {
  NetPlayer* duplica = BoundDuplica();
  body.persistentTraits = {3};
  for (uint16_t trait : {3, 4, 9000}) duplica->m_persistentTraits.m_Traits.PushBack(trait);
  duplica->m_transientTraits.m_Traits.PushBack(5);
  duplica->m_persistentTraits.m_bTraitAdded = true;
  // With this flag false, trait 5 stays unapplied in the first Receive although it is listed; it
  // is gained once the flag is set.
  duplica->m_transientTraits.m_bTraitAdded = false;
  Receive(*duplica, duplica->m_persistentTraits, kPersistentTraits);
  EXPECT_EQ(body.gained, std::vector<uint16_t>{4}) << "3 is held, 9000 unknown, the transient list not added to";
  EXPECT_FALSE(duplica->m_persistentTraits.m_bTraitAdded);
  duplica->m_transientTraits.m_bTraitAdded = true;
  Receive(*duplica, duplica->m_transientTraits, kTransientTraits);
  EXPECT_EQ(body.gained, (std::vector<uint16_t>{4, 5}));
  // The flag is set and 6 is new, so the missing player is the reason that nothing is gained.
  body.player = false;
  duplica->m_persistentTraits.m_bTraitAdded = true;
  duplica->m_persistentTraits.m_Traits.PushBack(6);
  duplica->ApplyTraits();
  EXPECT_EQ(body.gained.size(), 2u) << "no player";
}

// Four states count down from 3, seen or just lost, to 0, forgotten.
TEST_F(NetPlayerStateSetsTest, ASensorsStateFollowsTheFramesSinceItLostThePlayer) {
  struct Case {
    uint32_t lostFor;
    uint8_t state;
  };
  // Each pair of rows straddles a limit: the state drops at exactly 30, 150 and 300 frames, and
  // the frame before still has the higher one.
  const Case cases[] = {{0, 3}, {29, 3}, {30, 2}, {149, 2}, {150, 1}, {299, 1}, {300, 0}};
  for (const Case& c : cases) {
    // A lostSince later than seenSince means the player is out of sight, and the age is counted
    // from lostSince.
    const zyn::SensorSightRecord record{.seenSince = 100, .lostSince = 200, .lastChecked = 200};
    EXPECT_EQ(zyn::SensorSightState(record, 200 + c.lostFor), c.state) << c.lostFor;
  }
  // Here seenSince is the later of the two, so the state is 3 however much time has passed.
  EXPECT_EQ(zyn::SensorSightState({.seenSince = 210, .lostSince = 200, .lastChecked = 900}, 5000), 3) << "seen now";
  EXPECT_EQ(zyn::SensorSightState({}, 10), 0) << "never seen";
}

// The arguments are the sensor list's id, the number of sensors, the current frame and a test that
// says whether a sensor sees the player.
TEST_F(NetPlayerStateSetsTest, SightStatesArePackedFourToAByteAndSentWhenTheyChange) {
  NetPlayer* master = LocalMaster();
  std::vector<bool> seen(6, false);
  seen[5] = true;
  // The braces turn the proxy that vector<bool> returns into a plain bool.
  master->UpdateInSight(1, 6, 10, [&](uint32_t i) { return bool{seen[i]}; });
  // Six sensors at two bits each need 12 bits, rounded up to two bytes.
  ASSERT_EQ(master->m_dsInSight.m_Bitset.Size(), 2u);
  EXPECT_EQ(zyn::ReadSightState(master->m_dsInSight, 5), 3);
  // Sensor 5 lies in byte 5 / 4 = 1 at bit 2 * (5 % 4) = 2, so state 3 is stored as 3 << 2 = 12.
  EXPECT_EQ(static_cast<uint8_t>(master->m_dsInSight.m_Bitset[1]), 3u << 2);
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{kInSight});
  master->UpdateInSight(1, 6, 11, [&](uint32_t i) { return bool{seen[i]}; });
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{}) << "nothing changed";
  seen[5] = false;
  master->UpdateInSight(1, 6, 20, [&](uint32_t i) { return bool{seen[i]}; });
  EXPECT_EQ(zyn::ReadSightState(master->m_dsInSight, 5), 3) << "lost, but within 30 frames";
  // The loss was noted at frame 20, so frame 50 is 30 frames later and the state drops to 2, which
  // is a change and is sent.
  master->UpdateInSight(1, 6, 50, [&](uint32_t) { return false; });
  EXPECT_EQ(zyn::ReadSightState(master->m_dsInSight, 5), 2);
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{kInSight});
  // A different list id discards the old records. Three sensors need six bits, hence one byte.
  master->UpdateInSight(2, 3, 60, [&](uint32_t) { return false; });
  EXPECT_EQ(master->m_dsInSight.m_Bitset.Size(), 1u) << "a new sensor list starts over";
  // One byte holds the states of sensors 0 to 3; reading past it gives 0 and not an error.
  EXPECT_EQ(zyn::ReadSightState(master->m_dsInSight, 7), 0) << "past the end";
}

// The unit is sent from the setter itself, without a PostUpdate, and receiving it is what moves
// the duplica's character.
TEST_F(NetPlayerStateSetsTest, TheCurrentUnitGoesOutAndADuplicaMovesItsCharacter) {
  NetPlayer* master = LocalMaster();
  master->SetCurrentUnit(17);
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{kCurrentUnit});
  NetPlayer* duplica = BoundDuplica();
  duplica->m_dsCurrentUnit.m_CurrentUnitID = 17;
  Receive(*duplica, duplica->m_dsCurrentUnit, kCurrentUnit);
  EXPECT_EQ(body.units, std::vector<uint32_t>{17});
}

}  // namespace

namespace {

// Uses the UpdateInSight overload that takes a view and finds the level's sensor objects itself,
// in place of a list id and a callback.
class NetPlayerLevelSightTest : public ::testing::Test, public test::NetPlayerWorld {
 protected:
  static constexpr uint32_t kSensorsId = 47;
  // Starts the counter one below the id, so that the sensors' class is registered as 47.
  NetPlayerLevelSightTest() { InitFileAt(Corvane::GetNetInSightSensors_DDLDeclarations(), kSensorsId - 1); }
  /// A sensor object of the level with `count` sensors, far from any view.
  zyn::NetInSightSensors* Sensors(uint32_t objectId, uint32_t count) {
    auto* sensors = Master<zyn::NetInSightSensors>(kSensorsId, objectId);
    Corvane::DDLClassMetaType<Corvane::NetInSightSensorInfo> sensor;
    sensor.value.m_position.m_x = 1.0e6f;
    // The limit is a squared distance, so a sensor a million units along x is far outside it.
    sensor.value.m_squaredViewDistance = 1.0f;
    for (uint32_t i = 0; i < count; ++i) sensors->m_dsSensor.m_array.PushBack(sensor);
    sensors->m_dsSensor.m_version = 1;
    return sensors;
  }
};

// The states are indexed by sensor number within one object, so they are updated just when exactly
// one object exists.
TEST_F(NetPlayerLevelSightTest, OneSensorObjectSizesTheStatesTwoLeaveThemUntouched) {
  NetPlayer* player = LocalMaster();
  player->UpdateInSight(zyn::SightView{}, 10);
  EXPECT_EQ(player->m_dsInSight.m_Bitset.Size(), 0u) << "no sensor object";
  Sensors(1, 5);
  player->UpdateInSight(zyn::SightView{}, 11);
  // Five sensors need ten bits, hence two bytes. The new size is sent although every state is 0.
  EXPECT_EQ(player->m_dsInSight.m_Bitset.Size(), 2u);
  EXPECT_EQ(zyn::ReadSightState(player->m_dsInSight, 4), 0) << "out of range: never seen";
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{kInSight});
  // Nine sensors would need three bytes, so a size still at two shows that the second object was
  // not used.
  Sensors(2, 9);
  player->UpdateInSight(zyn::SightView{}, 12);
  EXPECT_EQ(player->m_dsInSight.m_Bitset.Size(), 2u) << "two sensor objects: untouched";
  EXPECT_EQ(SentIndices(), std::vector<uint32_t>{});
}

}  // namespace
