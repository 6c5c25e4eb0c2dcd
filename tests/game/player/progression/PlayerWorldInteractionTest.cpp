// The player's interaction entries, the following of her markup's owner and her pad-shock
// proximity.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/progression/PadShockProximity.h"
#include "game/player/services/world/PlayerInteractionWorld.h"
#include "tests/game/player/progression/ProgressionFixtures.h"

namespace test_progression {
namespace player_world_interaction_test {

using zyn::InteractionEntry;
using zyn::PlayerInteraction;

// Answers from fields the test sets and logs which types were searched and which indexes were
// told. A search that finds nothing returns false and leaves *out as it was, so the caller must go
// by the return value alone.
class FakeInteractionWorld final : public zyn::PlayerInteractionWorld {
 public:
  bool FindBestInteraction(zyn::Instance&, int32_t type, zyn::BestInteraction* out) override {
    askedTypes.push_back(type);
    if (!hasBest) return false;
    *out = best;
    return true;
  }
  bool FindAdvertised(zyn::Instance&, int32_t, zyn::AdvertisedObject* out) override {
    if (advertised.object == nullptr) return false;
    *out = advertised;
    return true;
  }
  bool IsReplicaHeld(zyn::Instance&) override { return held; }
  void TellReplicatedInteraction(zyn::Instance&, zyn::Instance*, int16_t index) override { told.push_back(index); }

  bool hasBest = false;
  zyn::BestInteraction best;
  zyn::AdvertisedObject advertised;
  bool held = false;
  std::vector<int32_t> askedTypes;
  std::vector<int16_t> told;
};

class PlayerWorldInteractionTest : public ProgressionRig {
 protected:
  FakeInteractionWorld interactions;
  zyn::ScopedService<zyn::PlayerInteractionWorld> useInteractions{zyn::PlayerInteractionWorldSlot(), interactions};
  zyn::Instance* chest = &world.Add(31);
  zyn::Instance* shrine = &world.Add(32);
};

TEST_F(PlayerWorldInteractionTest, TheBestInteractionIsKeptAndClearedWhenNoneIsFound) {
  int dataRecord = 0;
  interactions.hasBest = true;
  interactions.best = {chest, &dataRecord, zyn::BestInteraction::kReplicated, 4};
  player->UpdateInteraction();
  EXPECT_EQ(interactions.askedTypes, (std::vector<int32_t>{PlayerInteraction::kDefaultType})) << "no state names a type";
  EXPECT_TRUE(player->interaction.found);
  EXPECT_EQ(player->interaction.instance, chest->handle);
  EXPECT_EQ(player->interaction.data, &dataRecord);
  EXPECT_EQ(player->interaction.index, 4);
  EXPECT_TRUE(interactions.told.empty()) << "offline: the replica is not told";

  interactions.hasBest = false;
  player->UpdateInteraction();
  EXPECT_FALSE(player->interaction.found);
  EXPECT_EQ(player->interaction.data, nullptr);
  EXPECT_EQ(player->interaction.index, -1);

  // A best interaction is on offer again, so found can stay false only because the held replica
  // skips the search.
  interactions.hasBest = true;
  interactions.held = true;
  player->UpdateInteraction();
  EXPECT_FALSE(player->interaction.found) << "a held replica does not search";
}

TEST_F(PlayerWorldInteractionTest, TheAdvertisedObjectHeadsTheEntryListOnce) {
  zyn::Array<InteractionEntry>& entries = player->interaction.entries;
  // An entry of kind 2 stands for whatever else is in the list; updates may only touch entries of
  // the advertised kind, so this one must survive them all.
  const InteractionEntry other{shrine->handle, 900, 2};
  entries.PushBack(other);

  interactions.advertised = {chest, 77};
  player->UpdateInteraction();
  player->UpdateInteraction();
  ASSERT_EQ(entries.Count(), 2u) << "the same advertised object twice: one entry";
  EXPECT_EQ(entries[0].handle, chest->handle);
  EXPECT_EQ(entries[0].value, 77u);
  EXPECT_EQ(entries[0].kind, PlayerInteraction::kAdvertisedKind);

  // The handle keeps its slot but carries another unique id, so it no longer resolves to the
  // chest. Without dropping it the list would grow to 3 entries.
  entries[0].handle.uniqueId += 1000;  // the entry's object has gone
  player->UpdateInteraction();
  ASSERT_EQ(entries.Count(), 2u) << "a stale entry is replaced, not kept beside the new one";
  EXPECT_EQ(entries[0].handle, chest->handle);
  EXPECT_EQ(entries[1].value, 900u);

  // The shrine is also the object of the kind-2 entry, so the head must be told apart by its kind:
  // shrine/78 replaces chest/77 and shrine/900 stays.
  interactions.advertised = {shrine, 78};
  player->UpdateInteraction();
  ASSERT_EQ(entries.Count(), 2u);
  EXPECT_EQ(entries[0].handle, shrine->handle);
  EXPECT_EQ(entries[0].value, 78u);

  interactions.advertised = {};
  player->UpdateInteraction();
  ASSERT_EQ(entries.Count(), 1u) << "nothing advertised: the kind-1 entry goes";
  EXPECT_EQ(entries[0].kind, 2);
}

TEST_F(PlayerWorldInteractionTest, RemovingAnObjectDropsEveryEntryOfItsValue) {
  zyn::Array<InteractionEntry>& entries = player->interaction.entries;
  // Matches sit at the head, in the middle and at the tail, and all five entries share the chest's
  // handle, so the value decides. From 5, 6, 5, 7, 5 the rest keeps its order: 6, 7.
  for (uintptr_t value : {5u, 6u, 5u, 7u, 5u}) entries.PushBack(InteractionEntry{chest->handle, value, 3});
  player->RemoveInteractionEntries(5, chest);
  ASSERT_EQ(entries.Count(), 2u);
  EXPECT_EQ(entries[0].value, 6u);
  EXPECT_EQ(entries[1].value, 7u);
}

// Walks the owner handle through three states: live, empty and stale. The first two return true,
// but only a live owner moves her.
TEST_F(PlayerWorldInteractionTest, SheFollowsOnlyALiveOwnerOfHerCurrentMarkup) {
  zyn::Markup rail;
  const zyn::Vector3 follow = {1.0f, 2.0f, 0.0f, 0.0f};
  player->markupFollow = follow;
  EXPECT_FALSE(player->FollowMarkupOwner()) << "no current markup";

  hero->position = {};
  player->markupAttachment.current = &rail;
  player->markupAttachment.owner = chest->handle;
  EXPECT_TRUE(player->FollowMarkupOwner());
  EXPECT_FLOAT_EQ(hero->position.x, 1.0f);
  EXPECT_FLOAT_EQ(hero->position.y, 2.0f);
  EXPECT_FLOAT_EQ(player->GetSourceVector(zyn::kSourceMarkupOwner).y, 2.0f);

  player->markupAttachment.owner = {};
  EXPECT_TRUE(player->FollowMarkupOwner()) << "a world markup has nothing to follow";
  EXPECT_FLOAT_EQ(hero->position.x, 1.0f);

  player->markupAttachment.owner = {chest->handle.slotIndex, chest->handle.uniqueId + 1000};
  EXPECT_FALSE(player->FollowMarkupOwner()) << "a gone owner leaves her no current markup";
  EXPECT_FLOAT_EQ(hero->position.x, 1.0f);
}

// A source at a point that accepts every player unless told not to.
class Source final : public zyn::PadShockSource {
 public:
  // Creating a source is enough for the search to find it; the tests never hand one to the player.
  // It lies on the x axis, so its distance from a hero at the origin is the size of x.
  explicit Source(float x) : at_{x, 0.0f, 0.0f, 0.0f} {}
  bool IsRelevantTo(const zyn::Instance&) const override { return relevant; }
  zyn::Vector3 GetPosition() const override { return at_; }
  bool relevant = true;

 private:
  zyn::Vector3 at_;
};

class PadShocks final : public zyn::PadShockOutput {
 public:
  void Play(int32_t, uint32_t effect, uint32_t kind) override {
    EXPECT_EQ(kind, kProximityKind);
    played.push_back(effect);
  }
  std::vector<uint32_t> played;
};

class PadShockProximityTest : public ProgressionRig {
 protected:
  // Two rings around the origin with different effects, so a played effect tells which ring was
  // chosen: 11 for the outer, 22 for the inner. The output service is already in place here, since
  // members are built before the constructor body runs.
  PadShockProximityTest() {
    namespace field = zyn::PlayerRecordField;
    record.Set<float>(field::kPadShockOuterRadius, 100.0f);
    record.Set<uint16_t>(field::kPadShockOuterPeriod, 2);
    record.Set<uint16_t>(field::kPadShockOuterEffect, 11);
    record.Set<float>(field::kPadShockInnerRadius, 10.0f);
    record.Set<uint16_t>(field::kPadShockInnerPeriod, 5);
    record.Set<uint16_t>(field::kPadShockInnerEffect, 22);
    hero->position = {};
    player->SetPadShockEnabled(1);
  }
  // The effects of `frames` updates.
  std::vector<uint32_t> Run(uint32_t frames) {
    // Clears the log, not the player's own frame count, which runs on from one call to the next.
    shocks.played.clear();
    for (uint32_t i = 0; i < frames; ++i) player->padShock.Update();
    return shocks.played;
  }
  PadShocks shocks;
  zyn::ScopedService<zyn::PadShockOutput> useShocks{zyn::PadShockOutputSlot(), shocks};
};

TEST_F(PadShockProximityTest, PulsesFollowTheRingTheNearestSourceLiesIn) {
  Source far(50.0f);
  // Asks for a search on the next update; without it a new source would wait for the periodic one.
  player->padShock.searchNow = 1;
  EXPECT_EQ(Run(8), (std::vector<uint32_t>{11, 11})) << "an outer period of 2 plays every 4th frame";
  Source near(5.0f);
  player->padShock.searchNow = 1;
  EXPECT_EQ(Run(10), (std::vector<uint32_t>{22, 22})) << "within the inner radius every 5th frame";
  // Either switch takes a source out: the near one by its own flag, the far one by refusing this
  // player. Both still lie within the outer radius of 100.
  near.enabled = false;
  far.relevant = false;
  player->padShock.searchNow = 1;
  EXPECT_TRUE(Run(10).empty()) << "no source that counts";
}

TEST_F(PadShockProximityTest, TheSearchKeepsTheEarlierOfTwoEquallyNearSources) {
  // The first two are both at squared distance 400, between the inner 10 * 10 = 100 and the outer
  // 100 * 100 = 10000. The tie goes to the one created first.
  Source first(-20.0f), second(20.0f), beyond(500.0f);
  player->padShock.FindNearestSource();
  EXPECT_EQ(player->padShock.current, &first);
  EXPECT_FALSE(player->padShock.IsBeyondOuterRadius());
  EXPECT_TRUE(player->padShock.IsBeyondInnerRadius());
  EXPECT_FLOAT_EQ(player->padShock.DistanceSquaredTo(&beyond), 250000.0f);
  EXPECT_EQ(player->padShock.DistanceSquaredTo(nullptr), zyn::PadShockProximity::kNoSource);

  // Cleared so that a search during the disabled frames would show by setting it again. Those 30
  // frames still count towards the next periodic search, which is why 30 more reach it.
  player->padShock.current = nullptr;
  player->SetPadShockEnabled(0);
  EXPECT_TRUE(Run(30).empty()) << "disabled: no search, no pulse";
  EXPECT_EQ(player->padShock.current, nullptr);
  player->SetPadShockEnabled(1);
  Run(30);  // the 60th frame searches
  EXPECT_EQ(player->padShock.current, &first);
  player->controlKind = zyn::Player::kControlRemote;
  player->SetPadShockEnabled(0);
  EXPECT_EQ(player->padShock.enabled, 1) << "only a local player's switch";
}

}  // namespace player_world_interaction_test
}  // namespace test_progression
