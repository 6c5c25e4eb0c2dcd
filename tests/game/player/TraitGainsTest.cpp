// A participant's trait gains and counter unlocks, the binding to a replicated player-info and
// the cinematic lookups of the player list.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/progression/NetPlayerInfoFields.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/PlayerInfoServices.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/services/network/PlayerProfileStatistics.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/network/TraitGainServices.h"
#include "tests/game/components/inventory/InventoryFixtures.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tools/packer/archives/BankWriters.h"
#include "tools/packer/archives/ByteLayout.h"

namespace trait_gains_test {

using zyn::Instance;
using zyn::Player;
using zyn::PlayerInfo;
using zyn::ProgressionData;

// Traits: 0 class 3; 1 an outfit; 2 the default outfit; 3 class 4 kept out of the profile;
// 4 and 5 the first counter unlock and its companion (at 2); 6 the second (at 3); 10 has a
// pair (248).
constexpr uint32_t kClass3 = 0, kOutfit = 1, kDefaultOutfit = 2, kNoRecord = 3, kFirstUnlock = 4, kCompanion = 5,
                   kSecondUnlock = 6, kPaired = 10;
// The skill points trait 0 costs.
constexpr uint32_t kClass3Points = 2;
// The one award of list 0.
constexpr uint32_t kProfessionalAward = 0;

class PackedProgression {
 public:
  PackedProgression() {
    packer::ProgressionSource source;
    // Eleven entries make kPaired, number 10, the last trait of the record. Its pair 248 therefore
    // has no entry here and exists only as a number in the trait set.
    source.traits.resize(11);
    source.traits[kClass3].type = 3;
    source.traits[kClass3].skillPointCost = kClass3Points;
    // Both outfits share category 9. What tells them apart is defaultOutfit below, which keeps the
    // default one out of the outfit statistic.
    source.traits[kOutfit].category = 9;
    source.traits[kDefaultOutfit].category = 9;
    source.traits[kNoRecord].type = 4;
    source.traits[kNoRecord].doNotRecord = true;
    source.traits[kFirstUnlock].type = 6;
    source.traits[kFirstUnlock].name = "Milestone_A";
    source.specialTrait1 = kFirstUnlock;
    source.traitValue50 = kCompanion;
    source.setting48 = 2;
    source.specialTrait2 = kSecondUnlock;
    source.setting54 = 3;
    source.defaultOutfit = kDefaultOutfit;
    // No trait lies in the gear categories 4 to 7, so buying any trait completes them all.
    source.levels[0].resize(1);
    source.levels[0][kProfessionalAward].award = "The_Professional";
    source.levels[0][kProfessionalAward].targetCount = 3;
    record_ = std::make_unique<::test::PackedProgressionRecord>(source);
    ProgressionData::SetCurrent(record_->View());
  }
  // The body of a destructor runs before the members are destroyed, so the current progression is
  // replaced by an empty one while record_ still exists.
  ~PackedProgression() { ProgressionData::SetCurrent(ProgressionData()); }

 private:
  std::unique_ptr<::test::PackedProgressionRecord> record_;
};

// What the gains told the profile, the HUD and the telemetry, and what they applied.
class Services final : public zyn::TraitGainServices, public zyn::PlayerProfileStatistics {
 public:
  bool ProfileWritesSuppressed() override { return suppressed; }
  void MarkItemUnlocked(Instance&, uint32_t item) override { unlocked.push_back(item); }
  void ApplyItemEffect(uint32_t item, Instance&, zyn::PlayerTraitSet&) override { applied.push_back(item); }
  void ShowNewTrait(Instance&, uint32_t item) override { shown.push_back(item); }
  void SendPurchaseMetric(Instance&, const zyn::TraitPurchaseReport& report) override {
    reports.push_back(report);
    // Kept as an owned string next to the report, which holds just a pointer to the name. A null
    // name is stored as empty, so both vectors stay in step by index.
    reportNames.push_back(report.name != nullptr ? report.name : "");
  }
  bool HasProfile(Instance&) override { return hasProfile; }
  void AddSinglePlayerStatistic(Instance&, const char* key, int32_t amount) override {
    // Key and amount are joined so that one comparison checks both: a step of 1 on the outfit key
    // reads "i32_SpUlOutfits+1".
    statistics.push_back(std::string(key) + "+" + std::to_string(amount));
  }

  bool suppressed = false;
  bool hasProfile = true;
  std::vector<uint32_t> unlocked, applied, shown;
  std::vector<zyn::TraitPurchaseReport> reports;
  std::vector<std::string> reportNames;
  std::vector<std::string> statistics;
};

// The trait numbers of the "GainedTrait" events one instance heard.
class GainedTraits final : public zyn::EventListener {
 public:
  // The listener has to be constructed before the gain under test, or it misses the event.
  explicit GainedTraits(const Instance& owner)
      : zyn::EventListener("GainedTrait", &owner, &Heard, 0, 0, kRegistered | kImmediate) {}
  std::vector<uint32_t> traits;

 private:
  // Static because the base class takes a plain function pointer. The listener argument leads back
  // to the object, and the cast holds because this function is handed over only by the constructor
  // above.
  static void Heard(zyn::EventListener* listener, zyn::EventId, zyn::Msg* msg) {
    zyn::AGValue value;
    // Copied out of the payload rather than read through a cast pointer, so nothing is assumed
    // about the alignment of the message bytes.
    std::memcpy(&value, msg->GetPayload(), sizeof value);
    EXPECT_EQ(value.kind, 5u);
    static_cast<GainedTraits*>(listener)->traits.push_back(value.words[0]);
  }
};

// Sets up a real Player on instance 40 and a separate PlayerInfo that points at it. The gain tests
// work on this info directly, without the global player-info list; the purchase tests derived from
// it use the list's own record instead. The services are declared ahead of the scoped slots, so
// they outlive their registration.
class TraitGainsTest : public inventory_test::InventoryWorld {
 protected:
  TraitGainsTest()
      : useGains_(zyn::TraitGainServicesSlot(), services),
        useProfile_(zyn::PlayerProfileStatisticsSlot(), services) {}
  void SetUp() override {
    InventoryWorld::SetUp();
    zyn::InitEventSystem();
    // The player list and the construction count are shared by the whole process, so what an
    // earlier test left there is dropped before this player is born.
    zyn::GetPlayerList().Clear();
    Player::ResetConstructionCount();
    instance_ = &world.Add(40, &zyn::PlayerMessage, &zyn::PlayerQuery);
    // The record must be attached before PlayerCreation, the call that builds the Player which
    // Player::Of then finds.
    record_.Attach(*instance_);
    zyn::PlayerCreation(instance_);
    player = Player::Of(instance_);
    // A fatal failure in SetUp keeps the test body from running, so the tests may use player
    // without a check.
    ASSERT_NE(player, nullptr);
    // GainTrait on a record without a player does nothing, so every gain test depends on this
    // link.
    info.player = player;
  }
  void TearDown() override {
    // Emptied before the base class takes its world down, so the list does not go on naming a
    // player whose instance is gone.
    zyn::GetPlayerList().Clear();
    InventoryWorld::TearDown();
  }

  PackedProgression progression;
  Services services;
  PlayerInfo info;
  Player* player = nullptr;
  Instance* instance_ = nullptr;

 private:
  zyn::ScopedService<zyn::TraitGainServices> useGains_;
  zyn::ScopedService<zyn::PlayerProfileStatistics> useProfile_;
  test_player::PlayerRecordBytes record_;
};

TEST_F(TraitGainsTest, ARepeatedGainSendsNoEventOrNoticeButStillApplies) {
  GainedTraits heard(*instance_);
  // Under this standing a gain reaches both the network relay and the HUD, so one test can check
  // the two together.
  game.standing = zyn::NetPlayerStanding::kSettledMaster;
  info.traits.GainTrait(kClass3, false, false);
  // The trait is already held now. The event, the relay, the profile mark and the HUD notice
  // belong to the first gain, while ApplyItemEffect runs for both calls.
  info.traits.GainTrait(kClass3, false, false);
  EXPECT_EQ(info.traits.HasTrait(kClass3), 1);
  EXPECT_EQ(heard.traits, (std::vector<uint32_t>{kClass3})) << "announced once";
  EXPECT_EQ(game.relayed, (std::vector<std::pair<uint32_t, bool>>{{kClass3, true}})) << "the network told once";
  EXPECT_EQ(services.unlocked, (std::vector<uint32_t>{kClass3})) << "class 3 marked in the profile once";
  EXPECT_EQ(services.applied, (std::vector<uint32_t>{kClass3, kClass3})) << "the effect applies every time";
  EXPECT_EQ(services.shown, (std::vector<uint32_t>{kClass3})) << "single player: the HUD hears of it once";
}

TEST_F(TraitGainsTest, ProfileRecordsFollowClassKindAndSwitches) {
  struct Case {
    const char* what;
    uint32_t item;
    bool suppressed;
    bool hasProfile;
    std::vector<uint32_t> unlocked;
    std::vector<std::string> statistics;
  };
  const Case cases[] = {
      {"class 3", kClass3, false, true, {kClass3}, {}},
      {"suppressed writes", kClass3, true, true, {}, {}},
      {"no profile", kClass3, false, false, {}, {}},
      {"do-not-record", kNoRecord, false, true, {}, {}},
      {"an outfit", kOutfit, false, true, {}, {"i32_SpUlOutfits+1"}},
      {"the default outfit", kDefaultOutfit, false, true, {}, {}},
  };
  for (const Case& c : cases) {
    // Class 3 appears in three rows. Were it still held from the row before, the gain would count
    // as a repeat and the suppressed and no-profile rows would pass without testing their switch.
    info.traits.Clear();
    services.unlocked.clear();
    services.statistics.clear();
    // Both switches are set in every row, so none inherits a setting from the row before it.
    services.suppressed = c.suppressed;
    services.hasProfile = c.hasProfile;
    info.traits.GainTrait(c.item, false, false);
    // Both lists are compared in every row, which also proves the other side: an outfit is not
    // marked as unlocked, and class 3 steps no statistic here.
    EXPECT_EQ(services.unlocked, c.unlocked) << c.what;
    EXPECT_EQ(services.statistics, c.statistics) << c.what;
  }
}

TEST_F(TraitGainsTest, PairsNetworkGainsAndRemoteRecords) {
  info.traits.GainTrait(kPaired, true, true);
  EXPECT_EQ(info.traits.HasTrait(248), 1) << "the paired number too";
  // Has to be checked before the local class 3 gain below, which does apply its effect and would
  // fill the list.
  EXPECT_TRUE(services.applied.empty()) << "a gain from the network applies no effect";
  info.traits.GainTrait(kClass3, false, false);
  EXPECT_EQ(info.traits.HasTrait(kClass3), 1);

  info.local = false;
  info.traits.GainTrait(kOutfit, false, false);
  EXPECT_EQ(info.traits.HasTrait(kOutfit), 0) << "a remote record gains only from the network";
  info.traits.GainTrait(kOutfit, true, false);
  EXPECT_EQ(info.traits.HasTrait(kOutfit), 1);

  info.player = nullptr;
  // Set back to local so that the missing player is the only thing left that can stop this gain.
  info.local = true;
  info.traits.GainTrait(kDefaultOutfit, false, false);
  EXPECT_EQ(info.traits.HasTrait(kDefaultOutfit), 0) << "no player: nothing";
}

TEST_F(TraitGainsTest, CounterUnlocksGainAtTheirThresholdsOnce) {
  info.traits.CountUnlock();
  EXPECT_EQ(info.traits.HasTrait(kFirstUnlock), 0) << "1 of 2";
  // The counter reaches 2, the first threshold, and this one call gains both the unlock and its
  // companion.
  info.traits.CountUnlock();
  EXPECT_EQ(info.traits.HasTrait(kFirstUnlock), 1);
  EXPECT_EQ(info.traits.HasTrait(kCompanion), 1);
  EXPECT_EQ(info.traits.HasTrait(kSecondUnlock), 0) << "the first unlock stops the step";
  // Each of the two gains is reported as a purchase of its own, with purchase orders 1 and 2.
  ASSERT_EQ(services.reports.size(), 2u);
  EXPECT_EQ(services.reports[0].trait, kFirstUnlock);
  EXPECT_EQ(services.reports[0].purchaseOrder, 1u);
  EXPECT_EQ(services.reports[0].purchaseOrderByType, 1u) << "class 6 counted";
  EXPECT_EQ(services.reportNames[0], "Milestone_A");
  EXPECT_EQ(services.reports[1].purchaseOrder, 2u);
  // Two traits were gained but one counts: only kFirstUnlock was given class 6 in the record, and
  // the companion kept the default type.
  EXPECT_EQ(info.traits.ClassCount(6), 1);
  // The counter goes to 3. The first unlock is held by now, so it no longer stops the step, and
  // the second is gained with the third report.
  info.traits.CountUnlock();
  EXPECT_EQ(info.traits.HasTrait(kSecondUnlock), 1);
  EXPECT_EQ(info.traits.UnlockCounter(), 3);
  info.traits.CountUnlock();
  EXPECT_EQ(services.reports.size(), 3u) << "both held: nothing more";
}

TEST_F(TraitGainsTest, RemovingATraitFollowsItsClassKindAndPair) {
  zyn::PlayerTraitSet& traits = info.traits;
  const uint32_t kPair = zyn::PlayerTraitSet::GetPairedTrait(kPaired);
  traits.Gain(kFirstUnlock);
  traits.Gain(kOutfit);
  traits.Gain(kClass3);
  traits.Gain(kPaired);
  // A result of 0 does not say whether the trait went. It is returned here, where the trait is
  // removed, and also for kClass3 and the lone kPaired below, which both stay. Only HasTrait tells
  // the two apart.
  EXPECT_EQ(traits.RemoveTrait(kFirstUnlock), 0u) << "class 6 goes without a pair";
  EXPECT_EQ(traits.HasTrait(kFirstUnlock), 0);
  EXPECT_EQ(traits.RemoveTrait(kOutfit), 0u) << "an outfit goes";
  EXPECT_EQ(traits.HasTrait(kOutfit), 0);
  EXPECT_EQ(traits.RemoveTrait(kClass3), 0u);
  EXPECT_NE(traits.HasTrait(kClass3), 0) << "class 3 without a pair stays";
  EXPECT_EQ(traits.RemoveTrait(kPaired), 0u);
  EXPECT_NE(traits.HasTrait(kPaired), 0) << "its pair is not held";
  // With both numbers held the removal goes through: RemoveTrait(10) clears 10 and 248 and returns
  // 248.
  traits.Gain(kPair);
  EXPECT_EQ(traits.RemoveTrait(kPaired), kPair);
  EXPECT_EQ(traits.HasTrait(kPaired), 0);
  EXPECT_EQ(traits.HasTrait(kPair), 0) << "the pair goes with it";
  // Numbers outside the trait range get kNoTrait, not the 0 that a refused removal of a valid
  // trait gives.
  EXPECT_EQ(traits.RemoveTrait(256), zyn::PlayerTraitSet::kNoTrait);
  EXPECT_EQ(traits.RemoveTrait(0xFFFF), zyn::PlayerTraitSet::kNoTrait);
}

// A replicated player-info whose fields the test sets.
class NetInfo final : public zyn::NetPlayerInfoFields {
 public:
  uint32_t StationId() const override { return station; }
  uint8_t Slot() const override { return 2; }
  uint8_t TypeByte() const override { return 7; }
  uint64_t UserId() const override { return 0x1122334455667788ull; }
  // Points into the string member, so it is good only until the test assigns a new name. The tests
  // set the names before they bind.
  const char16_t* Name() const override { return name.c_str(); }
  const char16_t* SecondName() const override { return second.c_str(); }
  bool HasFlag(uint32_t) const override { return false; }
  void SetFlag(uint32_t, bool) override {}
  bool SpawnedOnFriend() const override { return false; }
  bool IsFinisherVictim() const override { return false; }
  zyn::InstanceHandle GetFinisherTarget() const override { return {0, 0}; }
  zyn::InstanceHandle GetRevivePartner() const override { return {0, 0}; }
  bool GetInteraction(zyn::InstanceHandle*, int32_t*) const override { return false; }
  uint32_t station = 9;
  std::u16string name = u"Veska";
  std::u16string second = u"clan";
};

class Profiles final : public zyn::PlayerInfoServices {
 public:
  // Creation and sending are recorded in separate lists of record addresses, so a test can see
  // which record was meant as well as how often.
  void CreateProfile(PlayerInfo& info) override { created.push_back(&info); }
  void SendProfileData(PlayerInfo& info, zyn::NetPlayerInfoFields&) override { sent.push_back(&info); }
  // The id is written even when the answer is false. Offline it is 0, which differs from the
  // station 9 of NetInfo, yet the record still counts as local: the return value decides, not the
  // id.
  bool LocalStationId(uint32_t* id) override {
    *id = station;
    return online;
  }
  std::vector<PlayerInfo*> created, sent;
  bool online = false;
  uint32_t station = 0;
};

TEST(PlayerInfoBindingTest, BindingCopiesTheFieldsAndOnlyLocalRecordsGetProfiles) {
  Profiles profiles;
  zyn::ScopedService<zyn::PlayerInfoServices> use(zyn::PlayerInfoServicesSlot(), profiles);
  PlayerInfo info;
  NetInfo net;
  net.second = std::u16string(300, u'x');  // too long: left as it was
  info.BindNetPlayerInfo(&net);
  EXPECT_EQ(info.netInfo, &net);
  EXPECT_EQ(info.slot, 2);
  EXPECT_EQ(info.typeByte, 7);
  EXPECT_EQ(info.networkId, 9u);
  EXPECT_EQ(info.userId, 0x1122334455667788ull);
  EXPECT_EQ(std::u16string(info.name), u"Veska");
  // The field was empty before the binding, so a refused second name shows as a terminator in the
  // first place.
  EXPECT_EQ(info.secondName[0], 0);
  EXPECT_TRUE(info.local) << "offline: no station differs";
  EXPECT_EQ(profiles.created, (std::vector<PlayerInfo*>{&info}));
  EXPECT_EQ(profiles.sent, (std::vector<PlayerInfo*>{&info}));

  profiles.online = true;
  // The local station is 4 and the replicated one 9; while online this difference makes the record
  // remote.
  profiles.station = 4;
  PlayerInfo remote;
  // A name that is too long is cut, 250 characters to 192, while a second name that is too long is
  // dropped whole.
  net.name = std::u16string(250, u'n');
  remote.BindNetPlayerInfo(&net);
  EXPECT_FALSE(remote.local);
  EXPECT_EQ(std::u16string(remote.name).size(), PlayerInfo::kMaxNameCharacters) << "cut at 192";
  EXPECT_EQ(profiles.created.size(), 1u) << "a remote record gets no profile";
  remote.BindNetPlayerInfo(nullptr);
  EXPECT_EQ(remote.netInfo, nullptr);
}

TEST(PlayerInfoBindingTest, ASecondNameIsKeptOnlyWholeUpToItsFieldsLength) {
  struct Case {
    size_t length;
    bool kept;
  };
  // 193 and 255 are longer than the name itself may be; 256 no longer fits with its terminator.
  const Case cases[] = {{0, true}, {5, true}, {193, true}, {255, true}, {256, false}, {300, false}};
  for (const Case& c : cases) {
    PlayerInfo info;
    // A known text beforehand tells the outcomes apart: a refused name leaves "before" in place,
    // while length 0 is accepted and empties the field.
    info.SetSecondName(u"before");
    const std::u16string text(c.length, u's');
    const char16_t* answer = info.SetSecondName(text.c_str());
    if (c.kept) {
      EXPECT_EQ(std::u16string(info.secondName), text) << c.length;
      // The answer steps over the text and its terminator, for length 5 to text + 6. A refused
      // text gives back its own start, so the caller can tell refusal from an accepted empty name,
      // which moves on by 1.
      EXPECT_EQ(answer, text.c_str() + c.length + 1) << "past the terminator, " << c.length;
    } else {
      EXPECT_EQ(std::u16string(info.secondName), u"before") << c.length;
      EXPECT_EQ(answer, text.c_str()) << c.length;
    }
  }
  PlayerInfo none;
  none.SetSecondName(u"kept");
  // Null is answered with null, and the stored name is kept rather than emptied.
  EXPECT_EQ(none.SetSecondName(nullptr), nullptr);
  EXPECT_EQ(std::u16string(none.secondName), u"kept");

  // Binding keeps a second name as long as the field allows.
  Profiles profiles;
  // Binding a local record calls this service, which SetSecondName on its own did not need, so it
  // is installed only for this last part.
  zyn::ScopedService<zyn::PlayerInfoServices> use(zyn::PlayerInfoServicesSlot(), profiles);
  NetInfo net;
  net.second = std::u16string(PlayerInfo::kMaxSecondNameCharacters, u'c');
  none.BindNetPlayerInfo(&net);
  EXPECT_EQ(std::u16string(none.secondName), net.second);
  // net was declared after none and is destroyed before it, so the binding is undone while net
  // still exists.
  none.BindNetPlayerInfo(nullptr);
}

TEST(PlayerInfoBindingTest, RestoringIntoALocalRecordMakesItsProfile) {
  Profiles profiles;
  zyn::ScopedService<zyn::PlayerInfoServices> use(zyn::PlayerInfoServicesSlot(), profiles);
  zyn::PlayerInfoList infos;
  PlayerInfo* local = nullptr;
  infos.AcquireLocal(0, &local);
  // The vector starts zeroed, so beyond the count and the two slot numbers written below the whole
  // block, trait sets included, is zero.
  std::vector<uint8_t> block(zyn::PlayerInfoList::kSaveHeaderSize + 2 * zyn::PlayerInfoList::kSaveEntrySize);
  const uint32_t count = 2;
  // The entry count sits 8 bytes into the header; each entry begins with its slot number.
  std::memcpy(block.data() + 8, &count, 4);
  // Slot 0 matches the local record acquired above, so that one is restored in place. Slot 3 has
  // no record yet, and the restore makes one.
  const int32_t slots[2] = {0, 3};
  for (uint32_t i = 0; i < 2; ++i)
    std::memcpy(block.data() + zyn::PlayerInfoList::kSaveHeaderSize + i * zyn::PlayerInfoList::kSaveEntrySize, &slots[i], 4);
  ASSERT_TRUE(infos.RestoreTraitSets(block.data(), static_cast<uint32_t>(block.size())));
  EXPECT_EQ(profiles.created, (std::vector<PlayerInfo*>{local})) << "the restored slot-3 record is not local yet";
}

// Buying traits: her record's set gains them, her skill points, salvage and ammunition pay.
class TraitPurchaseTest : public TraitGainsTest {
 protected:
  void SetUp() override {
    TraitGainsTest::SetUp();
    // Records other tests left bound to players that are gone are let go first.
    zyn::GetPlayerInfoList().ReleaseAll();
    // The purchase looks up its record through the player, so the gains land in this list record
    // and not in the info member of the base fixture.
    zyn::GetPlayerInfoList().BindLocalPlayer(*player);
    bought = player->GetPlayerInfo();
    ASSERT_NE(bought, nullptr);
    player->inventory = &Character(90);
  }
  // Undoes SetUp in reverse: the inventory link and the list's records go first, while the player
  // and the base world are still there.
  void TearDown() override {
    player->inventory = nullptr;
    zyn::GetPlayerInfoList().ReleaseAll();
    TraitGainsTest::TearDown();
  }
  // The inventory stores the bolts under this key and the cost names it, so both sides must use
  // the same one.
  static constexpr uint32_t kBolts = 0x5151;
  PlayerInfo* bought = nullptr;
};

TEST_F(TraitPurchaseTest, APurchaseHappensOnlyWhenEveryPriceIsMet) {
  struct Case {
    const char* what;
    uint32_t points, salvage, bolts;
    // The cost lists skill points, salvage, ammunition count and ammunition key. In the second row
    // {2, 4, 6, kBolts} takes 5, 7 and 9 down to 3, 3 and 3.
    zyn::TraitPurchaseCost cost;
    bool bought;
    uint32_t pointsAfter, salvageAfter, boltsAfter;
  };
  // Each refused row falls short of exactly one price and expects all three amounts untouched, so
  // every price must be checked before the first is taken.
  const Case cases[] = {
      {"zero salvage and ammunition: the points alone", 3, 7, 9, {2, 0, 0, kBolts}, true, 1, 7, 9},
      {"every price paid", 5, 7, 9, {2, 4, 6, kBolts}, true, 3, 3, 3},
      {"short of points", 1, 7, 9, {2, 0, 0, kBolts}, false, 1, 7, 9},
      {"short of salvage", 5, 3, 9, {2, 4, 0, kBolts}, false, 5, 3, 9},
      {"short of ammunition", 5, 7, 5, {2, 0, 6, kBolts}, false, 5, 7, 5},
  };
  for (const Case& c : cases) {
    // Each row buys the same trait. Without the clearing, a refused row would still find it held
    // from an earlier purchase.
    bought->traits.Clear();
    services.statistics.clear();
    player->progression.skillPoints = c.points;
    player->inventory->StoreAmmoCount(zyn::SalvageAmmoKey(), static_cast<uint16_t>(c.salvage));
    player->inventory->StoreAmmoCount(kBolts, static_cast<uint16_t>(c.bolts));
    // The cost passed here takes the place of the price in the trait's record.
    player->BuyTrait(ProgressionData::Current().GetItem(kClass3), kClass3, c.cost);
    EXPECT_EQ(bought->traits.HasTrait(kClass3) != 0, c.bought) << c.what;
    EXPECT_EQ(player->progression.skillPoints, c.pointsAfter) << c.what;
    EXPECT_EQ(player->inventory->GetAmmoCount(zyn::SalvageAmmoKey()), c.salvageAfter) << c.what;
    EXPECT_EQ(player->inventory->GetAmmoCount(kBolts), c.boltsAfter) << c.what;
    EXPECT_EQ(services.statistics, c.bought ? std::vector<std::string>{"i32_SpUlSkills+1"} : std::vector<std::string>{})
        << c.what;
  }
}

TEST_F(TraitPurchaseTest, APurchaseIsReportedAndCountsTowardTheUnlocks) {
  player->progression.skillPoints = 10;
  player->BuyTrait(ProgressionData::Current().GetItem(kClass3), kClass3);
  EXPECT_EQ(player->progression.skillPoints, 10 - kClass3Points) << "the record's price";
  ASSERT_EQ(services.reports.size(), 1u);
  EXPECT_EQ(services.reports[0].trait, kClass3);
  EXPECT_EQ(bought->traits.UnlockCounter(), 1);
  // Buying a trait already held is not refused: it costs another 2 points, leaving 6, and counts
  // toward the unlocks once more.
  player->BuyTrait(ProgressionData::Current().GetItem(kClass3), kClass3);
  EXPECT_EQ(bought->traits.UnlockCounter(), 2);
  EXPECT_NE(bought->traits.HasTrait(kFirstUnlock), 0) << "the second purchase reaches the first unlock";

  player->BuyTrait(nullptr, kClass3);
  EXPECT_EQ(bought->traits.UnlockCounter(), 2) << "no item: nothing";
  // With the records released the player has no set to gain into. The purchase then stops before
  // paying, and the points stay at 6.
  zyn::GetPlayerInfoList().ReleaseAll();
  player->BuyTrait(ProgressionData::Current().GetItem(kClass3), kClass3);
  EXPECT_EQ(player->progression.skillPoints, 10 - 2 * kClass3Points)
      << "no player-info record: nothing paid";
}

TEST_F(TraitPurchaseTest, APurchaseStepsTheTraitAchievementsItEarns) {
  player->progression.skillPoints = 10;
  player->BuyTrait(ProgressionData::Current().GetItem(kClass3), kClass3);
  EXPECT_EQ(player->progression.awardProgress[kProfessionalAward], 1u) << "the gear categories hold no trait";
  // The second purchase reaches the first counter unlock: its two gains are recorded as
  // purchases too, and each steps the award.
  player->BuyTrait(ProgressionData::Current().GetItem(kClass3), kClass3);
  // 1 from the first purchase, 1 from the second and 2 from the gains it sets off make 4. That is
  // above the target count of 3, so progress is not held at the target.
  EXPECT_EQ(player->progression.awardProgress[kProfessionalAward], 4u);

  // A purchase that is refused earns nothing.
  player->progression.skillPoints = 0;
  // One point is asked and none is held, so the refusal comes from the price alone.
  player->BuyTrait(ProgressionData::Current().GetItem(kClass3), kClass3, zyn::TraitPurchaseCost{1, 0, 0, 0});
  EXPECT_EQ(player->progression.awardProgress[kProfessionalAward], 4u);
}

}  // namespace trait_gains_test
