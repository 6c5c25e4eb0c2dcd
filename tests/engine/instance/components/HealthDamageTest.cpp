// Damage processing on the health component: protection, direct hits with the callbacks,
// continuous, deferred and once-per-source hits through the hit history, forwarding to a
// composite section, queued records and previews.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/CellPrimitives.h"
#include "engine/instance/components/health/FriendlyDamage.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/components/health/HealthHost.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/engine/instance/components/FakeHealthNetwork.h"
#include "tests/engine/instance/components/RecordingHealthHost.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace zyn {
namespace {

int g_damageCalls = 0;
int g_healthCalls = 0;
uint32_t g_lastResponse = 0;

// Integer division is part of the tests: 30 becomes 15, while 1 becomes 0 and so turns a real hit
// into one that does no damage.
bool HalveDamage(Instance* /*owner*/, DamageSummary& summary) {
  ++g_damageCalls;
  summary.amount /= 2;
  return true;
}
void CountHealth(Instance* /*owner*/, const DamageSummary& summary) {
  ++g_healthCalls;
  g_lastResponse = summary.response;
}

class HealthDamageTest : public ::testing::Test {
 protected:
  // The counters are globals that outlive a test, so they restart here. The clock starts at 1000,
  // the base for the expiry and hold times expected below.
  HealthDamageTest() {
    g_damageCalls = 0;
    g_healthCalls = 0;
    game.nowMs = 1000;
  }

  // Returns a reference that stays valid over later calls, because the vectors hold unique_ptrs
  // and only the pointers move when they grow. Each call places its own layout and adds a new
  // owner, so components made here share neither data nor instance. With default contents a
  // component starts at 100 health.
  HealthComponent& Make(packer::HealthDataContents contents = {}) {
    packer::ByteLayout layout;
    packer::AppendHealthData(layout, contents);
    placed_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    components_.push_back(std::make_unique<HealthComponent>());
    components_.back()->Setup(&world.Add(nextId_++), placed_.back()->As<HealthData>(0));
    return *components_.back();
  }
  // Damage type 5 is the one that the cell tests list in their factors and overflow rules, so
  // changing it here would make those entries stop matching. The source is always the shooter
  // unless the test overwrites it.
  DamageInfo Hit(int32_t amount, uint32_t kind = DamageInfo::kPlain, const void* primitive = nullptr) {
    DamageInfo damage;
    damage.amount = amount;
    damage.kind = kind;
    damage.damageType = 5;
    damage.source = shooter.handle;
    damage.primitive = primitive;
    return damage;
  }

  ::test::FakeDamageServices game;
  ::test::InstanceWorld world;
  // Must stay below world, since members initialize in declaration order and this one calls
  // world.Add. The reference is kept while tests add more instances.
  Instance& shooter = world.Add(900);

 private:
  // Owners made by Make count up from 1; tests that add instances themselves use ids from 300 up,
  // which keeps the two ranges apart.
  uint32_t nextId_ = 1;
  // Declared before components_ so that it is destroyed after them: the components point into
  // these layouts.
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed_;
  std::vector<std::unique_ptr<HealthComponent>> components_;
};

// Covers two kinds of protection. The flag bit 0x4 rejects the hit and also empties the history,
// which is why a continuous hit first puts an entry there. The running timer rejects a hit too,
// but a record with kIgnoresTimer gets past it.
TEST_F(HealthDamageTest, ProtectedComponentsIgnoreDamageAndForgetTheirHistory) {
  HealthComponent& health = Make();
  // Only the address matters: it serves as the identity of the primitive that was hit, and the
  // value is never read here.
  static const int kPrimitive = 0;
  health.ReceiveDamage(Hit(10, DamageInfo::kContinuous, &kPrimitive));
  ASSERT_EQ(health.hitHistory.size(), 1u);
  health.flagWord |= 0x4;
  EXPECT_FALSE(health.ReceiveDamage(Hit(10)));
  EXPECT_TRUE(health.hitHistory.empty());
  EXPECT_EQ(health.currentHealth, 100);
  // Clears the flag so that the timer alone can explain the next refusal.
  health.flagWord = 0;
  health.StartTimer(5.0f);
  EXPECT_FALSE(health.ReceiveDamage(Hit(10)));
  DamageInfo through = Hit(10);
  through.flags |= DamageInfo::kIgnoresTimer;
  EXPECT_TRUE(health.ReceiveDamage(through));
  EXPECT_EQ(health.currentHealth, 90);
}

// The first hit runs without callbacks, 100 - 30 = 70. With HalveDamage installed the next 30
// costs 15, giving 55, and the health callback runs once with the default response 7 from the
// data. A hit that ends at zero returns false.
TEST_F(HealthDamageTest, DirectHitsConsultTheCallbacks) {
  packer::HealthDataContents contents;
  contents.responsesEnabled = true;
  contents.defaultResponse = 7;
  HealthComponent& health = Make(contents);
  EXPECT_TRUE(health.ReceiveDamage(Hit(30)));
  EXPECT_EQ(health.currentHealth, 70);
  health.damageCallback = HalveDamage;
  health.healthCallback = CountHealth;
  EXPECT_TRUE(health.ReceiveDamage(Hit(30)));
  EXPECT_EQ(health.currentHealth, 55);
  EXPECT_EQ(g_healthCalls, 1);
  EXPECT_EQ(g_lastResponse, 7u);
  EXPECT_FALSE(health.ReceiveDamage(Hit(1))) << "halved to 0";
  EXPECT_FALSE(health.ReceiveDamage(Hit(0)));
  EXPECT_EQ(g_damageCalls, 3) << "a zero amount still tells the damage callback";
  EXPECT_EQ(health.lastDamage.source, shooter.handle);
}

// The first pass at 1000 costs nothing and the pass at 1050 takes 2. At 1200 only 150 ms have gone
// by since that tick, so health stays at 98; at 1300 it is 250 ms and another 2 go.
TEST_F(HealthDamageTest, ContinuousHitsTickAfterTwoHundredMillisecondsAndRepeatsOnlyRenew) {
  HealthComponent& health = Make();
  static const int kPrimitive = 0;
  DamageInfo burn = Hit(10, DamageInfo::kContinuous, &kPrimitive);
  burn.historyDurationMs = 5000;
  EXPECT_TRUE(health.ReceiveDamage(burn));
  EXPECT_EQ(health.currentHealth, 100) << "continuous damage arrives through the history";
  struct Tick {
    uint32_t now;
    int32_t health;
  };
  for (const Tick& t : {Tick{1000, 100}, Tick{1050, 98}, Tick{1200, 98}, Tick{1300, 96}}) {
    game.nowMs = t.now;
    health.ProcessHitHistory();
    EXPECT_EQ(health.currentHealth, t.health) << t.now;
  }
  // The first expiry is 1000 + 5000 = 6000, so at 5500 the entry is still live and the repeat
  // moves it to 5500 + 5000 = 10500 without adding a second one.
  game.nowMs = 5500;
  EXPECT_FALSE(health.ReceiveDamage(burn)) << "the same primitive and type only renews the expiry";
  ASSERT_EQ(health.hitHistory.begin()->second.size(), 1u);
  EXPECT_EQ(health.hitHistory.begin()->second[0].expiry, 10500);
  // Exactly the expiry time, which shows that the bound is inclusive: an entry is already gone
  // when the clock equals its expiry.
  game.nowMs = 10500;
  health.ProcessHitHistory();
  EXPECT_TRUE(health.hitHistory.empty()) << "expired";
}

// The first hit lands at once and leaves an entry that blocks repeats from the same source. Asking
// for another amount mode does not get round it. ProcessHitHistory is what ends the frame here: it
// drops the entry although the clock has not moved, and the next hit lands again.
TEST_F(HealthDamageTest, OncePerSourceHitsStopAfterTheFirstUntilTheNextFrame) {
  HealthComponent& health = Make();
  EXPECT_TRUE(health.ReceiveDamage(Hit(10, DamageInfo::kOncePerSource)));
  EXPECT_FALSE(health.ReceiveDamage(Hit(10, DamageInfo::kOncePerSource)));
  EXPECT_EQ(health.currentHealth, 90);
  DamageInfo moded = Hit(10, DamageInfo::kOncePerSource);
  moded.mode = DamageInfo::kAmountFromTotal;
  EXPECT_FALSE(health.ReceiveDamage(moded));
  health.ProcessHitHistory();
  EXPECT_TRUE(health.hitHistory.empty());
  EXPECT_TRUE(health.ReceiveDamage(Hit(10, DamageInfo::kOncePerSource)));
  EXPECT_EQ(health.currentHealth, 80);
}

// ReceiveDamage returns true for a hit that was accepted but has not yet cost health. The loss
// comes from ProcessHitHistory, which returns true when it applied something and false on the
// empty history afterwards.
TEST_F(HealthDamageTest, DeferredHitsLandAtTheNextHistoryPass) {
  HealthComponent& health = Make();
  EXPECT_TRUE(health.ReceiveDamage(Hit(25, DamageInfo::kDeferred)));
  EXPECT_EQ(health.currentHealth, 100);
  EXPECT_TRUE(health.ProcessHitHistory());
  EXPECT_EQ(health.currentHealth, 75);
  EXPECT_TRUE(health.hitHistory.empty());
  EXPECT_FALSE(health.ProcessHitHistory());
}

TEST_F(HealthDamageTest, QueuedRecordsReplayUnlessTheirSourceIsIgnored) {
  // ReplayAllPendingDamage takes no component, so this test creates its component through the
  // shared array instead of using Make.
  HealthComponentArray().Construct("HealthComponentArray");
  packer::ByteLayout layout;
  packer::AppendHealthData(layout, {});
  ::test::PlacedLayout placed(layout);
  HealthComponent* health = CreateHealthComponent(world.Add(300), placed.As<HealthData>(0));
  ASSERT_NE(health, nullptr);
  health->QueueDamage(Hit(10));
  Instance& friendly = world.Add(301);
  // The filter works when a record is queued, not when it is replayed: pendingDamage holds one
  // record, not two, before the replay starts.
  health->ignoreList.push_back(friendly.handle);
  DamageInfo ignored = Hit(10);
  ignored.source = friendly.handle;
  health->QueueDamage(ignored);
  EXPECT_EQ(health->pendingDamage.size(), 1u);
  ReplayAllPendingDamage();
  EXPECT_EQ(health->currentHealth, 90);
  EXPECT_TRUE(health->pendingDamage.empty());
  // The array is global and its component points into the local layout, so it is emptied before
  // that layout goes out of scope.
  HealthComponentArray().RemoveAll();
}

// Without kKeepAlive the limit is not the point; with it a hit of 300 on 100 health stops at 1.
// The lowest int32_t is the extreme healing amount: 100 minus it does not fit in 32 bits, yet the
// preview must still end at the maximum. The last two checks show that the component itself kept
// its health and record.
TEST_F(HealthDamageTest, PreviewsChangeNothing) {
  HealthComponent& health = Make();
  DamagePreview preview;
  health.PreviewDamage(Hit(30), preview);
  EXPECT_EQ(preview.health, 70);
  DamageInfo lasting = Hit(300);
  lasting.flags |= DamageInfo::kKeepAlive;
  health.PreviewDamage(lasting, preview);
  EXPECT_EQ(preview.health, 1);
  health.PreviewDamage(Hit(std::numeric_limits<int32_t>::min()), preview);
  EXPECT_EQ(preview.health, 100) << "a negative amount heals, at most to the maximum";
  EXPECT_EQ(health.currentHealth, 100);
  EXPECT_EQ(health.lastDamage.flags & DamageInfo::kKeptAlive, 0u);
}

// A composite whose section `index` has the given component.
class OneSectionComposite final : public HealthForwarding {
 public:
  explicit OneSectionComposite(HealthComponent* section) : section_(section), use_(HealthForwardingSlot(), *this) {}
  // Only index 2 has a section. Null for any other index is what drives the fallback to the
  // composed component itself.
  HealthComponent* FindSectionHealth(Instance& /*owner*/, int32_t index) override {
    return index == 2 ? section_ : nullptr;
  }

 private:
  HealthComponent* section_;
  ScopedService<HealthForwarding> use_;
};

// One section serves all three cases, so its health adds up: 90, then 80, then still 80 because
// index 5 finds nothing. The composed component is new each round and starts at 100, so its
// expected value is for a single hit.
TEST_F(HealthDamageTest, ForwardedDamageGoesToTheSectionAndHereOnlyWhenAsked) {
  HealthComponent& section = Make();
  OneSectionComposite composite(&section);
  struct Case {
    int32_t index;
    bool alsoHere;
    int32_t sectionHealth, ownHealth;
  };
  for (const Case& c : {Case{2, false, 90, 100}, Case{2, true, 80, 90}, Case{5, false, 80, 90}}) {
    packer::HealthDataContents contents;
    HealthComponent& composed = Make(contents);
    // Writes the forwarding fields straight into the placed data. That affects no other component,
    // since Make places a separate layout on each call.
    auto* data = const_cast<HealthData*>(composed.data);
    data->forwardToSection = 1;
    data->sectionIndex = c.index;
    data->forwardAlsoHere = c.alsoHere ? 1 : 0;
    EXPECT_TRUE(composed.ReceiveDamage(Hit(10)));
    EXPECT_EQ(section.currentHealth, c.sectionHealth) << c.index << c.alsoHere;
    EXPECT_EQ(composed.currentHealth, c.ownHealth) << "a missing section takes the hit here";
  }
}

// At zero health both an immediate and a deferred hit are refused, but refusal does not mean that
// nothing is stored: the deferred record still replaces lastDamage.
TEST_F(HealthDamageTest, ADownedOwnerTakesNoMoreDamage) {
  HealthComponent& health = Make();
  health.currentHealth = 0;
  EXPECT_FALSE(health.ReceiveDamage(Hit(10)));
  EXPECT_FALSE(health.ReceiveDamage(Hit(10, DamageInfo::kDeferred)));
  EXPECT_EQ(health.lastDamage.kind, DamageInfo::kDeferred) << "a deferred hit still becomes the last damage";
  EXPECT_EQ(health.currentHealth, 0);
}

// Records the events the armour pass sends.
// One region over every primitive with one cell of the definition.
packer::HealthDataContents OneCell(const packer::HealthCellDefinitionContents& definition) {
  packer::HealthDataContents contents;
  contents.cellDefinitions = {definition};
  packer::HealthCellEntryContents cell;
  cell.definitionIndex = 0;
  // The two segment numbers differ so that a switch of looks can be read from the recorded events:
  // the armour test expects "-1" and then "+2" when the cell breaks.
  cell.firstSegments = {1};
  cell.secondSegments = {2};
  contents.regions = {
      {.enabled = true, .match = RegionMatch::kEveryPrimitive, .group = 0, .pairs = {}, .cells = {cell}}};
  return contents;
}

// A factor of 0.2 on 3 gives 0.6, which is raised to 1, hence 99. A tiny factor of 0.000005 on 1
// is not raised and costs nothing, yet it does not count as invulnerable. Only the factor 0 sends
// an event and leaves an amount of 0 in lastDamage. A factor of 2 on 10 takes 20.
TEST_F(HealthDamageTest, ScalingCellsRaiseSmallHitsToOneAndAZeroFactorIsInvulnerable) {
  ::test::RecordingHealthHost events;
  struct Case {
    float factor;
    int32_t amount;
    int32_t health;
    size_t invulnerable;
  };
  for (const Case& c :
       {Case{0.2f, 3, 99, 0}, Case{0.000005f, 1, 100, 0}, Case{0.0f, 50, 100, 1}, Case{2.0f, 10, 80, 0}}) {
    packer::HealthCellDefinitionContents scaling = packer::CellDefinition(false, 1, {{5, c.factor}});
    scaling.scalesDamage = true;
    HealthComponent& health = Make(OneCell(scaling));
    // Cleared after Make, so only events from the hit itself are counted.
    events.armourEvents.clear();
    health.ReceiveDamage(Hit(c.amount));
    EXPECT_EQ(health.currentHealth, c.health) << c.factor;
    EXPECT_EQ(events.armourEvents.size(), c.invulnerable) << c.factor;
    if (c.invulnerable != 0) {
      EXPECT_EQ(health.lastDamage.amount, 0) << "the record became the last damage";
    }
  }
}

// The owner's model: one primitive of group 3, sub-group 1.
class OnePairPrimitive final : public CellPrimitives {
 public:
  OnePairPrimitive() : use_(CellPrimitivesSlot(), *this) {}
  // Clearing present empties the model, which lets a test show that matching by group depends on
  // the primitive being there.
  uint32_t Count(Instance&) override { return present ? 1 : 0; }
  CellPrimitive* At(Instance&, uint32_t) override { return &primitive; }
  void PrepareForCellChanges(Instance&) override {}
  CellPrimitive primitive = {1, 3, 1, 0, 0, 0, 0};
  bool present = true;

 private:
  ScopedService<CellPrimitives> use_;
};

// A match halves 10 to 5 and leaves 95; a miss leaves 90. Parts 3,1 match the pair directly. Parts
// 3,2 miss, and collision group 3 does not rescue them. With parts 7,-1 the group decides: 3
// matches while the model has its primitive, but not without it, and groups 4 and 0 miss.
TEST_F(HealthDamageTest, APairListRegionMatchesThePartsOrAGroupThroughItsPairsPrimitive) {
  OnePairPrimitive model;
  packer::HealthCellDefinitionContents halving = packer::CellDefinition(false, 1, {{kAnyDamageType, 0.5f}});
  halving.scalesDamage = true;
  packer::HealthDataContents contents = OneCell(halving);
  contents.regions[0].match = RegionMatch::kPairList;
  contents.regions[0].pairs = {3, 1};
  struct Case {
    int32_t part0, part1, group;
    bool present;
    int32_t health;
  };
  for (const Case& c : {Case{3, 1, 0, true, 95}, Case{3, 2, 3, true, 90}, Case{7, -1, 3, true, 95},
                        Case{7, -1, 4, true, 90}, Case{7, -1, 3, false, 90}, Case{7, -1, 0, true, 90}}) {
    model.present = c.present;
    HealthComponent& health = Make(contents);
    DamageInfo hit = Hit(10);
    hit.partIndices[0] = c.part0;
    hit.partIndices[1] = c.part1;
    hit.collisionGroup = c.group;
    health.ReceiveDamage(hit);
    EXPECT_EQ(health.currentHealth, c.health) << c.part0 << "," << c.part1 << " group " << c.group << " " << c.present;
  }
}

// The cell holds 10, so a hit of 25 with type 5 destroys it and 15 pass, leaving 85; the preview
// must reach the same figure first. A hit of 4 with type 6 only lowers the cell to 6 and costs no
// health.
TEST_F(HealthDamageTest, AnArmourCellSoaksItsValueAndItsTypesRuleSaysWhatPasses) {
  ::test::RecordingHealthHost events;
  packer::HealthCellDefinitionContents armour = packer::CellDefinition(true, 10);
  armour.defaultOverflowRule = 0;
  armour.overflowRules = {{5, 2}};
  HealthComponent& health = Make(OneCell(armour));
  ASSERT_TRUE(health.CellActive(0, 0));
  DamagePreview preview;
  health.PreviewDamage(Hit(25), preview);
  EXPECT_EQ(preview.health, 85);
  EXPECT_NE(preview.flags & DamagePreview::kCellDestroyed, 0);
  EXPECT_EQ(health.CellValue(0, 0), 10) << "a preview changes no cell";
  events.segments.clear();
  EXPECT_TRUE(health.ReceiveDamage(Hit(25)));
  EXPECT_EQ(health.CellValue(0, 0), 0);
  EXPECT_EQ(health.GetCell(0, 0)->active, 0);
  // The list was not cleared before, so the exact match also shows that neither the setup nor the
  // preview sent an armour event.
  EXPECT_EQ(events.armourEvents, std::vector<std::string>{"destroy"});
  EXPECT_EQ(events.segments, (std::vector<std::string>{"-1", "+2"})) << "the broken look";
  EXPECT_EQ(health.currentHealth, 85) << "15 passed";
  DamageInfo other = Hit(4);
  other.damageType = 6;  // the default rule: nothing passes
  HealthComponent& second = Make(OneCell(armour));
  events.armourEvents.clear();
  second.ReceiveDamage(other);
  EXPECT_EQ(second.CellValue(0, 0), 6);
  EXPECT_EQ(events.armourEvents, std::vector<std::string>{"hit"});
  EXPECT_EQ(second.currentHealth, 100);
}

// The fatal hit at 1000 leaves 1 health and starts a hold until 1000 + 2000 = 3000. Update at
// exactly 3000 ends it and marks the cell delayed, after which the same hit brings the owner down.
TEST_F(HealthDamageTest, ALastStandCellKeepsTheOwnerAliveForItsHoldTime) {
  ::test::RecordingHealthHost events;
  packer::HealthCellDefinitionContents stand = packer::CellDefinition(false, 1);
  stand.lastStand = true;
  stand.lastStandSeconds = 2.0f;
  HealthComponent& health = Make(OneCell(stand));
  game.nowMs = 1000;
  health.ReceiveDamage(Hit(500));
  EXPECT_EQ(health.currentHealth, 1);
  EXPECT_EQ(health.GetCell(0, 0)->absorbing, 1);
  EXPECT_EQ(health.GetCell(0, 0)->time, 3000);
  game.nowMs = 3000;
  health.Update();
  EXPECT_EQ(health.GetCell(0, 0)->delayed, 1) << "the hold ran out";
  health.ReceiveDamage(Hit(500));
  EXPECT_LE(health.currentHealth, 0);
}

// The fixture does not reset this list, so each test that uses RecordMessage clears it first.
std::vector<uint32_t> g_messages;
void RecordMessage(Instance* /*instance*/, uint32_t messageId, const void* /*data*/) {
  g_messages.push_back(messageId);
}

// Records every event's id.
TEST_F(HealthDamageTest, ALossNotifiesTheVictimAndAKillEndsIt) {
  ::test::RecordingHealthHost events;
  g_messages.clear();
  packer::ByteLayout layout;
  packer::AppendHealthData(layout, {});
  ::test::PlacedLayout placed(layout);
  Instance& victim = world.Add(700, &RecordMessage);
  HealthComponentArray().Construct("HealthComponentArray");
  HealthComponent& health = *CreateHealthComponent(victim, placed.As<HealthData>(0));
  DamageInfo hit = Hit(40);
  hit.damageType = 16;
  health.ReceiveDamage(hit);
  EXPECT_EQ(events.events, (std::vector<EventId>{MakeEventId("ObjTrans_18"), MakeEventId("ObjTrans_17"),
                                              MakeEventId("Notify_Message_ReceiveDamage")}));
  EXPECT_EQ(events.record, &health.lastDamage) << "the payload carries the record's address";
  EXPECT_EQ(g_messages, std::vector<uint32_t>{MakeEventId("evObjectDamaged")});
  EXPECT_EQ(health.killCount, 1u) << "damage types 16 to 19 count";
  events.events.clear();
  // The victim has 60 health left, so 100 kills it. Only the last event and message are checked,
  // since those of the loss may come before them.
  health.ReceiveDamage(Hit(100));
  EXPECT_EQ(events.events.back(), MakeEventId("ObjTrans_16"));
  EXPECT_EQ(g_messages.back(), MakeEventId("evActionDie"));
  HealthComponentArray().RemoveAll();
}

// The same two hits go to an NPC and a player, both already at zero health. Every hit is refused,
// yet the first still causes a reaction. The force goes out as an event for the NPC and as an
// instance message for the player.
TEST_F(HealthDamageTest, HitsOnADownedOwnerReactOncePerFrame) {
  ::test::RecordingHealthHost events;
  g_messages.clear();
  packer::ByteLayout layout;
  packer::AppendHealthData(layout, {});
  ::test::PlacedLayout placed(layout);
  Instance& npc = world.Add(710, &RecordMessage);
  Instance& player = world.Add(711, &RecordMessage);
  player.flags |= Instance::kPlayerFlag;
  for (Instance* owner : {&npc, &player}) {
    HealthComponent health;
    health.Setup(owner, placed.As<HealthData>(0));
    health.currentHealth = 0;
    events.events.clear();
    g_messages.clear();
    DamageInfo hit = Hit(10);
    hit.flags |= DamageInfo::kHitFeedback;
    hit.impulse = 3.0f;
    EXPECT_FALSE(health.ReceiveDamage(hit));
    EXPECT_FALSE(health.ReceiveDamage(hit));
    const EventId force = MakeEventId("evCollideForce");
    const EventId react = MakeEventId("NPCOnHitReact");
    if (owner == &npc) {
      EXPECT_EQ(events.events, (std::vector<EventId>{force, react})) << "once in the frame";
      EXPECT_TRUE(g_messages.empty());
    } else {
      EXPECT_EQ(events.events, std::vector<EventId>{react});
      EXPECT_EQ(g_messages, std::vector<uint32_t>{force}) << "a player is sent the message";
    }
    // Opens a new frame without moving the clock. The NPC's force event comes again but its react
    // event does not; the player's force is a message, so no event is left to count.
    health.Update();
    events.events.clear();
    health.ReceiveDamage(hit);
    EXPECT_EQ(events.events.size(), owner == &npc ? 1u : 0u) << "a new frame, but the same game time: no reaction";
  }
}

// Game rules in which every instance of the list is allied with every other.
class AlliedRules final : public FriendlyDamageRules {
 public:
  AlliedRules() : use_(FriendlyDamageRulesSlot(), *this) {}
  bool RuleInForce() override { return inForce; }
  bool Allied(const Instance& a, const Instance& b) override {
    // Two is reached when both instances are listed once. A duplicate entry would count twice and
    // make its instance allied with everyone, so the list must hold each instance at most once.
    return std::count(allies.begin(), allies.end(), &a) + std::count(allies.begin(), allies.end(), &b) == 2;
  }
  void SendPlayerEvent(Instance& player, uint32_t name) override { sent.emplace_back(&player, name); }
  bool inForce = true;
  std::vector<const Instance*> allies;
  std::vector<std::pair<Instance*, uint32_t>> sent;

 private:
  ScopedService<FriendlyDamageRules> use_;
};

// Scaling turns 40 into 40 x 0.25 = 10, leaving 90; each of the other four cases breaks one
// condition and takes the full 40, leaving 60.
TEST_F(HealthDamageTest, AlliedHitsAreScaledUnlessExemptOrOutOfForce) {
  AlliedRules rules;
  packer::HealthDataContents contents;
  contents.friendlyRuleEnabled = true;
  contents.friendlyScale = 0.25f;
  contents.exemptTypes = {9};
  contents.ownerPlayerEvent = 0x77;
  contents.sourcePlayerEvent = 0x88;
  struct Case {
    const char* what;
    bool allied, inForce, noRule;
    int32_t type;
    int32_t health;
  };
  const Case cases[] = {
      {"allied", true, true, false, 5, 90},      {"not allied", false, true, false, 5, 60},
      {"rule out of force", true, false, false, 5, 60}, {"record opts out", true, true, true, 5, 60},
      {"exempt type", true, true, false, 9, 60},
  };
  for (const Case& c : cases) {
    HealthComponent& health = Make(contents);
    rules.inForce = c.inForce;
    rules.allies.clear();
    // Rebuilt each round because Make gives the component a new owner.
    if (c.allied) rules.allies = {health.owner, &shooter};
    DamageInfo hit = Hit(40);
    hit.damageType = c.type;
    if (c.noRule) hit.flags |= DamageInfo::kNoFriendlyRule;
    health.ReceiveDamage(hit);
    EXPECT_EQ(health.currentHealth, c.health) << c.what;
  }
  HealthComponent& player = Make(contents);
  // Both sides are made players so that each should get its own event; the different values 0x77
  // and 0x88 show that they are not swapped.
  player.owner->flags |= Instance::kPlayerFlag;
  shooter.flags |= Instance::kPlayerFlag;
  rules.inForce = true;
  rules.allies = {player.owner, &shooter};
  rules.sent.clear();
  player.ReceiveDamage(Hit(40));
  EXPECT_TRUE(rules.sent.empty()) << "offline nobody hosts: there are no network players to tell";
  {
    ::test::FakeHealthNetwork host;
    player.ReceiveDamage(Hit(40));
    EXPECT_EQ(rules.sent, (std::vector<std::pair<Instance*, uint32_t>>{{player.owner, 0x77}, {&shooter, 0x88}}));
  }
  ::test::FakeHealthNetwork client;
  client.host = false;
  rules.sent.clear();
  player.ReceiveDamage(Hit(40));
  // Three scaled hits of 10 have landed on this component: offline, as host and as client.
  EXPECT_EQ(player.currentHealth, 70) << "scaled on a client too";
  EXPECT_TRUE(rules.sent.empty()) << "only the host tells the players";
}

// A camera at the origin looking with its first axis along x and its third along y; the
// local player is the one instance given.
class TestView final : public IndicatorView {
 public:
  explicit TestView(const Instance* local) : local_(local), use_(IndicatorViewSlot(), *this) {}
  bool IsLocalPlayer(const Instance& instance) override { return &instance == local_; }
  void CameraAxes(Vector3& position, Vector3& first, Vector3& third) override {
    position = {};
    first = {1.0f, 0.0f, 0.0f, 0.0f};
    third = {0.0f, 1.0f, 0.0f, 0.0f};
  }
  // One second per call, so the number of UpdateDamageIndicators calls equals the seconds passed.
  float FrameStep() override { return 1.0f; }

 private:
  const Instance* local_;
  ScopedService<IndicatorView> use_;
};

// With the camera axes of TestView, an attacker along the third axis gives an offset of (0, -0.5)
// and the angle pi, and one along the first axis gives x = -0.5 and pi / 2: the offset points away
// from the attacker's side. The fourth attacker leaves the count at three, and the indicators last
// through three one-second updates and vanish on the fourth.
TEST_F(HealthDamageTest, ThePlayerKeepsAtMostThreeDirectionIndicatorsThatFadeOut) {
  HealthComponent& health = Make();
  TestView view(health.owner);
  Instance& ahead = world.Add(801);
  ahead.position = {0.0f, 10.0f, 0.0f, 0.0f};
  Instance& beside = world.Add(802);
  beside.position = {10.0f, 0.0f, 0.0f, 0.0f};
  health.AddDamageIndicator(&ahead);
  health.AddDamageIndicator(&ahead);
  EXPECT_EQ(health.indicatorCount, 1u) << "the same attacker while its indicator fades in";
  EXPECT_FLOAT_EQ(health.indicators[0].x, 0.0f);
  EXPECT_FLOAT_EQ(health.indicators[0].y, -0.5f);
  EXPECT_NEAR(health.indicators[0].angle, 3.14159265f, 1e-5f);
  health.AddDamageIndicator(&beside);
  EXPECT_FLOAT_EQ(health.indicators[1].x, -0.5f);
  EXPECT_NEAR(health.indicators[1].angle, 3.14159265f / 2.0f, 1e-5f);
  health.AddDamageIndicator(&world.Add(803));
  health.AddDamageIndicator(&world.Add(804));
  EXPECT_EQ(health.indicatorCount, HealthComponent::kMaxIndicators);
  for (int second = 0; second < 3; ++second) health.UpdateDamageIndicators();
  EXPECT_EQ(health.indicatorCount, 3u);
  EXPECT_FLOAT_EQ(health.indicators[0].pulse.Value(), 1.0f) << "scale 4 - 4 x 0.75 = 1 re-targets the pulse";
  health.UpdateDamageIndicators();
  EXPECT_EQ(health.indicatorCount, 0u) << "faded out after 4 seconds";
  // Its owner is not the instance the view was given as local player, so the call adds nothing.
  HealthComponent& other = Make();
  other.AddDamageIndicator(&ahead);
  EXPECT_EQ(other.indicatorCount, 0u) << "only the local player's component";
}

}  // namespace
}  // namespace zyn
