// The experience and adrenaline nodes on a local player with her record, profile and
// adrenaline meter, against a progression that logs what it is asked.

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/components/CapabilitiesComponent.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/Traits.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/aim/AdrenalineMeter.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/progression/ProgressionRewards.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace progression_nodes {

using zyn::AGValue;

// Runs nodes that give experience, advance awards, work the adrenaline meter, raise the health
// bonus and change traits, and checks both the outputs they fire and the state they leave behind.
// ProgressionNodesTest sets up one local player, and LoggedProgression serves as the rewards
// service, logging requests and keeping running totals. TraitNodesTest builds on it with a packed
// progression record, a guard who is no player and capability components. The player lists, the
// profile manager, the progression data and the component array are global, so the fixtures'
// destructors reset them.
constexpr uint32_t kPlayerId = 600;

class LoggedProgression final : public zyn::ProgressionRewards {
 public:
  void AwardExperience(zyn::Player&, int32_t amount, const char* source, bool campaign) override {
    total += static_cast<uint32_t>(amount);
    // A null source is left out of the entry, which is how a level-up appears as plain xp 120.
    calls.push_back("xp " + std::to_string(amount) + (source != nullptr ? std::string(" ") + source : "") +
                    (campaign ? " campaign" : ""));
  }
  uint32_t GetExperience(const zyn::Player&) override { return total; }
  int32_t GetExperienceToNextLevel(const zyn::Player&) override { return 120; }
  bool AddAwardProgress(zyn::Player&, uint32_t award, int32_t amount) override {
    calls.push_back("award " + std::to_string(award) + " +" + std::to_string(amount));
    // One counter serves every award, so a test that mixes awards would see their sum.
    progress += static_cast<uint32_t>(amount);
    return amount > 0;
  }
  void RefreshAward(zyn::Player&, uint32_t award) override { calls.push_back("refresh " + std::to_string(award)); }
  uint32_t GetAwardProgress(const zyn::Player&, uint32_t) override { return progress; }
  void SetAutomaticExperience(bool on) override { calls.push_back(on ? "auto on" : "auto off"); }
  bool IsAutomaticExperience() override { return true; }

  uint32_t total = 0;
  uint32_t progress = 0;
  std::vector<std::string> calls;
};

class ProgressionNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  ProgressionNodesTest() {
    zyn::InitEventSystem();
    zyn::Instance& hero = world.Add(kPlayerId);
    hero.flags |= zyn::Instance::kPlayerFlag;
    record_.Attach(hero);
    player = zyn::GetPlayerList().CreatePlayer(hero);
    zyn::PlayerInfo* info = nullptr;
    EXPECT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &info), 0u);
    meterData.fullThreshold = 50.0f;
    meterData.maximum = 80.0f;
    // The meter points at the fixture's own data, so a test can change a threshold in place; 50 is
    // the reference for the fraction and 80 the ceiling.
    player->adrenaline.data = &meterData;
  }
  ~ProgressionNodesTest() override {
    // The destructor body runs before the members are destroyed, so the player lists are emptied
    // while the world and the record bytes still exist.
    zyn::GetPlayerList().Clear();
    zyn::GetPlayerInfoList().ReleaseAll();
    zyn::PlayerProfileManager::Destroy();
  }

  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record_;
  zyn::Player* player = nullptr;
  zyn::AdrenalineMeterData meterData;
  LoggedProgression progression;
  zyn::ScopedService<zyn::ProgressionRewards> useProgression_{zyn::ProgressionRewardsSlot(), progression};
};

TEST_F(ProgressionNodesTest, ExperienceIsGivenToANamedPlayerOnly) {
  Build(548, Record().U32(0, kPlayerId).U32(4, 35).U8(8, 1), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  Rebuild(548, Record().U32(4, 35), 3, 1);  // id 0 names no one, not the graph's owner
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty());
  Rebuild(551, Record().U32(0, kPlayerId), 2, 0);
  Write(1, AGValue::Signal());
  Drain();
  // From here the player is remote: the second signal adds nothing to the log, which therefore
  // ends at one xp 120, the amount GetExperienceToNextLevel reports.
  player->controlKind = zyn::Player::kControlRemote;
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(progression.calls, (std::vector<std::string>{"xp 35 GiveXP node campaign", "xp 120"}))
      << "a level-up gives what the next level needs, never to a remote player";
  EXPECT_EQ(services.campaignAwards, (std::vector<int32_t>{35})) << "only the award that counts for the campaign";
}

TEST_F(ProgressionNodesTest, AwardsAdvanceByOneOrByACountAndReportTheirProgress) {
  Build(547, Record().U32(0, kPlayerId).U16(4, 40), 4, 2);
  Write(2, AGValue::Signal());
  Drain();
  Write(3, AGValue::Unsigned(4));
  Drain();
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(progression.calls, (std::vector<std::string>{"award 40 +1", "refresh 40", "award 40 +4", "refresh 40"}));
  // An advance fires 1 and then the progress on 0; the plain query on input 1 fires 0 alone.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0, 1, 0, 0}));
  std::vector<uint32_t> progress;
  for (const AGValue& v : On(0)) progress.push_back(v.words[0]);
  // 1 after the single step, 1 + 4 = 5 after the count, and 5 again because the query changes
  // nothing.
  EXPECT_EQ(progress, (std::vector<uint32_t>{1, 5, 5}));

  Rebuild(547, Record().U32(0, kPlayerId).U16(4, 512), 4, 2);
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "no award past 511";
}

TEST_F(ProgressionNodesTest, TheAdrenalineModesReadAndChangeTheMeter) {
  struct Case {
    const char* name;
    int32_t mode;
    uint32_t value;  // the record's +8 word
    float before;
    int32_t state;
    float after;          // the meter afterwards
    std::vector<uint32_t> outputs;
    float sentFloat;      // output 1 as a float, when it is one
  };
  const float kAdd = 45.0f;
  // The record's +8 word is written as an integer, so a float amount goes in as its bit pattern.
  const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  // 60 + 45 = 105 stops at the maximum of 80 and output 1 says 1.0; while cooling (state 3) the
  // meter stays at 60 and output 1 says 0.0. The fraction is 25 / 50 = 0.5. Modes 10 to 13 answer
  // yes on output 1 or no on output 2, and then fire 0.
  const Case cases[] = {
      {"add past the maximum", 2, bits(kAdd), 60, 0, 80, {1, 0}, 1.0f},
      {"add while cooling", 2, bits(kAdd), 60, 3, 60, {1, 0}, 0.0f},
      {"amount", 3, 0, 25, 0, 25, {1, 0}, 25.0f},
      {"fraction of the reference", 4, 0, 25, 0, 25, {1, 0}, 0.5f},
      {"reference", 5, 0, 0, 0, 0, {1, 0}, 50.0f},
      {"maximum", 6, 0, 0, 0, 0, {1, 0}, 80.0f},
      {"is active", 10, 0, 0, 2, 0, {1, 0}, 0},
      {"is cooling (no)", 11, 0, 0, 2, 0, {2, 0}, 0},
      {"is held", 12, 0, 0, 4, 0, {1, 0}, 0},
      {"is full", 13, 0, 0, 1, 0, {1, 0}, 0},
      {"an unknown mode", 14, 0, 5, 0, 5, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->adrenaline.value = c.before;
    player->adrenaline.state = c.state;
    // Mode 14 is built with no inputs, which is why it is not signalled below; the yes-or-no modes
    // need a third output for no.
    Rebuild(549, Record().I32(0, c.mode).U32(4, kPlayerId).U32(8, c.value), c.mode == 14 ? 0 : 2, c.mode >= 10 ? 3 : 2);
    if (c.mode != 14) Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), c.outputs);
    EXPECT_FLOAT_EQ(player->adrenaline.value, c.after);
    if (c.mode < 10 && !c.outputs.empty()) {
      EXPECT_FLOAT_EQ(On(1)[0].AsFloat(), c.sentFloat);
    }
  }
  // With a reference of 0 the fraction cannot come from a division, and the node sends 100
  // instead. The meter still holds 5 from the last case.
  meterData.fullThreshold = 0.0f;
  Rebuild(549, Record().I32(0, 4).U32(4, kPlayerId), 2, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_FLOAT_EQ(On(1)[0].AsFloat(), 100.0f) << "no reference value";
}

TEST_F(ProgressionNodesTest, ExperienceHoldAndTheAutomaticSwitchByMode) {
  Build(549, Record().I32(0, 0).U32(4, kPlayerId).I32(8, 12), 3, 2);
  // The written value takes precedence over the 12 in the record, and 7.9 loses its fraction: the
  // log below shows xp 7 without a source.
  Write(2, AGValue::Float(7.9f));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(On(1)[0].words[0], 7u) << "truncated";
  Rebuild(549, Record().I32(0, 1).U32(4, kPlayerId), 2, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(On(1)[0].words[0], 7u) << "the total";
  Rebuild(549, Record().I32(0, 7).U32(4, kPlayerId).U8(8, 1), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(player->adrenaline.state, zyn::AdrenalineMeter::kHeld);
  Rebuild(552, Record(), 2, 1);
  Write(0, AGValue::Signal());
  // Both switches are written before one Drain, so the node handles them in a single activation:
  // on first, then off, with output 0 fired once.
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_EQ(progression.calls, (std::vector<std::string>{"xp 7", "auto on", "auto off"}));
}

TEST_F(ProgressionNodesTest, TheMaximumHealthBonusGoesIntoTheProfile) {
  zyn::PlayerProfile* profile = player->GetProfile();
  ASSERT_NE(profile, nullptr);
  ASSERT_NE(profile->GetLocalData(), nullptr);
  // Read first, so the test makes no assumption about the bonus a profile starts with; only the
  // added 25 is checked.
  const float before = profile->GetLocalData()->healthBonus;
  Build(550, Record().U32(0, kPlayerId).I32(4, 25), 3, 1);
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_FLOAT_EQ(profile->GetLocalData()->healthBonus, before + 25.0f);
}

// Traits: an ordinary one (class 3), a removable one (class 6) whose pair is 248, and a
// capability (class 2), in a packed progression record; the players' side answers from it and
// from the player's own trait set, as the game's does.
constexpr uint32_t kOrdinaryTrait = 3, kRemovableTrait = 10, kPairOfRemovable = 248, kCapability = 2;
// One more than the highest index given a class, so the record holds traits 0 to 10 and 11 is the
// first unknown one. The pair, 248, lies outside it too.
constexpr uint32_t kKnownTraits = 11;
constexpr uint32_t kGuardId = 601;

class TraitPlayers final : public zyn::PlayerNeighbour {
 public:
  explicit TraitPlayers(zyn::Player& player) : player_(player) {}
  zyn::Instance* LocalPlayer() override { return player_.instance; }
  bool IsPlayer(const zyn::Instance& instance) override { return &instance == player_.instance; }
  uint32_t PlayerCount() override { return 1; }
  bool ProgressionItemClass(uint32_t item, int32_t& itemClass) override {
    const zyn::ProgressionTrait* trait = zyn::ProgressionData::Current().GetItem(static_cast<int32_t>(item));
    // An unknown item returns false and leaves itemClass as the caller had it.
    if (trait == nullptr) return false;
    itemClass = trait->type;
    return true;
  }
  uint32_t UpgradeChainCount(uint32_t) override { return 0; }
  uint16_t UpgradeChainItem(uint32_t, uint32_t) override { return kNoItem; }
  bool PlayerHasGainedTrait(const zyn::Instance& instance, uint32_t item) override {
    // IsPlayer comes first because player_ has the only trait set here: another character has
    // gained nothing.
    return IsPlayer(instance) && player_.GetTraitSet()->HasTrait(item) != 0;
  }
  zyn::PlayerInteractState* InteractStateOf(const zyn::Instance&) override { return nullptr; }
  void InteractProfileRemoved(zyn::Instance&, const void*) override {}

 private:
  zyn::Player& player_;
};

class TraitNodesTest : public ProgressionNodesTest {
 protected:
  TraitNodesTest() {
    packer::ProgressionSource source;
    source.traits.resize(kKnownTraits);
    source.traits[kOrdinaryTrait].type = 3;
    source.traits[kRemovableTrait].type = 6;
    source.traits[kCapability].type = 2;
    record_ = std::make_unique<::test::PackedProgressionRecord>(source);
    // The current data is a view of record_, so the destructor puts back empty data before record_
    // is destroyed.
    zyn::ProgressionData::SetCurrent(record_->View());
    zyn::CapabilitiesComponentArray().Construct("CapabilitiesComponentArray");
    player->GetPlayerInfo()->player = player;
    zyn::CreateCapabilitiesComponent(guard, nullptr);
  }
  ~TraitNodesTest() override {
    zyn::CapabilitiesComponentArray().Construct("CapabilitiesComponentArray");
    zyn::ProgressionData::SetCurrent(zyn::ProgressionData());
  }
  zyn::PlayerTraitSet& Traits() { return *player->GetTraitSet(); }
  /// Fires the add (input 0), the remove (input 1) or both at the trait node of one character.
  std::vector<uint32_t> Change(uint32_t trait, uint32_t who, bool add, bool remove) {
    // An empty result means that the node did nothing; otherwise 0 stands for added and 1 for
    // removed. The trait is stored in 16 bits.
    Rebuild(186, Record().U16(0, static_cast<uint16_t>(trait)).U32(4, who), 3, 2);
    if (add) Write(0, AGValue::Signal());
    if (remove) Write(1, AGValue::Signal());
    Drain();
    return Outputs();
  }
  /// The test node's answer for one character: its outputs and what output 1 said.
  std::vector<uint32_t> Test(uint32_t trait, uint32_t who, bool* has) {
    Rebuild(185, Record().U16(0, static_cast<uint16_t>(trait)).U32(4, who), 2, 4);
    Write(0, AGValue::Signal());
    Drain();
    const std::vector<AGValue> answers = On(1);
    // The caller's value is written only when output 1 sent something, so without an answer it
    // stays as it was.
    if (has != nullptr && !answers.empty()) *has = answers.back().words[0] != 0;
    return Outputs();
  }

  // These two initialisers use world and player, which the base constructor has already set up;
  // guard in turn is ready before this class's constructor body gives it a component.
  zyn::Instance& guard = world.Add(kGuardId);
  TraitPlayers players{*player};

 private:
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers_{zyn::PlayerNeighbourSlot(), players};
  // Hides the base fixture's record_, which is a different object holding the player's record
  // bytes.
  std::unique_ptr<::test::PackedProgressionRecord> record_;
};

TEST_F(TraitNodesTest, AddedTraitsAreFoundWhereTheirClassKeepsThem) {
  EXPECT_EQ(Change(kOrdinaryTrait, kPlayerId, true, false), (std::vector<uint32_t>{0}));
  EXPECT_NE(Traits().HasTrait(kOrdinaryTrait), 0);
  bool has = false;
  // Output 2 stands for yes and 3 for no; the answer as a value follows on 1, and 0 comes last.
  EXPECT_EQ(Test(kOrdinaryTrait, kPlayerId, &has), (std::vector<uint32_t>{2, 1, 0}));
  EXPECT_TRUE(has);

  // A capability goes into the character's component, a guard's as well as the player's.
  EXPECT_EQ(Change(kCapability, kGuardId, true, false), (std::vector<uint32_t>{0}));
  EXPECT_TRUE(zyn::FindCapabilitiesComponent(&guard)->Has(kCapability));
  EXPECT_EQ(Traits().HasTrait(kCapability), 0);
  // The flag is still true from the earlier query, so the false below can only come from a fresh
  // answer.
  EXPECT_EQ(Test(kCapability, kPlayerId, &has), (std::vector<uint32_t>{3, 1, 0}));
  EXPECT_FALSE(has) << "the player's own component does not hold it";
  EXPECT_EQ(Change(kCapability, kGuardId, false, true), (std::vector<uint32_t>{1}));
  EXPECT_FALSE(zyn::FindCapabilitiesComponent(&guard)->Has(kCapability));
}

TEST_F(TraitNodesTest, OnlyRemovableTraitsAreTakenBackAndTheirPairGoesWithThem) {
  Traits().Gain(kOrdinaryTrait);
  Traits().Gain(kRemovableTrait);
  Traits().Gain(kPairOfRemovable);
  EXPECT_TRUE(Change(kOrdinaryTrait, kPlayerId, false, true).empty());
  EXPECT_NE(Traits().HasTrait(kOrdinaryTrait), 0);
  EXPECT_EQ(Change(kRemovableTrait, kPlayerId, false, true), (std::vector<uint32_t>{1}));
  EXPECT_EQ(Traits().HasTrait(kRemovableTrait), 0);
  // The node was asked only for trait 10; 248 went with it although the progression record has no
  // entry for it.
  EXPECT_EQ(Traits().HasTrait(kPairOfRemovable), 0);
  // Both inputs at once add.
  EXPECT_EQ(Change(kRemovableTrait, kPlayerId, true, true), (std::vector<uint32_t>{0}));
  EXPECT_NE(Traits().HasTrait(kRemovableTrait), 0);
}

TEST_F(TraitNodesTest, NothingForUnknownTraitsNonPlayersOrTheNoneIndex) {
  struct Case {
    int16_t type;
    uint32_t trait;
    uint32_t who;
  };
  const Case cases[] = {
      {186, kKnownTraits, kPlayerId},  // past the progression data
      {186, kOrdinaryTrait, kGuardId},  // a guard has no trait set
      {185, zyn::kNoTraitItem, kPlayerId},
      {185, kOrdinaryTrait, kGuardId},  // the test asks players only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SCOPED_TRACE(c.trait);
    const std::vector<uint32_t> fired =
        c.type == 186 ? Change(c.trait, c.who, true, false) : Test(c.trait, c.who, nullptr);
    EXPECT_TRUE(fired.empty());
  }
  // Trait 3 was aimed at the guard, so this makes sure that it did not land with the player
  // instead.
  EXPECT_EQ(Traits().HasTrait(kOrdinaryTrait), 0);
}

}  // namespace progression_nodes
}  // namespace nodetest
