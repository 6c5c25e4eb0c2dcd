// The sense memory: recording perceptions (kinds, sourceless sounds, refreshes, informed
// sensings, sight confirmation and its "seen again" event), lookups and expiry.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "game/npc/senses/SenseSystem.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

using SenSys::SenseMemoryEntry;
using SenSys::SenseSystem;

// One report made through onSensed. The callback's second instance argument is not kept, so the
// tests judge a report by who was sensed, its kind and sub id, and the informed and first flags.
struct SensedCall {
  zyn::Instance* sensed;
  int32_t kind;
  int16_t subId;
  bool informed;
  bool first;
};

// Plugged in as onSensed by SetUp. The user pointer is cast back unchecked, so sensedUser must
// point at a vector of SensedCall whenever this is installed.
void RecordSensed(void* user, zyn::Instance* sensed, zyn::Instance*, int32_t kind, int16_t subId, bool informed,
                  bool first) {
  static_cast<std::vector<SensedCall>*>(user)->push_back({sensed, kind, subId, informed, first});
}

/// Records the milliseconds "evNpcSeeTargetAgain" carries.
class SeenAgainRecorder final : public zyn::EventListener {
 public:
  // Registered and immediate, so the tests can read sinces straight after Sense returns, with no
  // event pump in between.
  explicit SeenAgainRecorder(const zyn::Instance& npc)
      : EventListener(zyn::MakeEventId("evNpcSeeTargetAgain"), &npc, nullptr, 0, 0, kRegistered | kImmediate) {}
  // An event without a payload leaves sinces as it is; otherwise the payload is read as a single
  // int32_t.
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    if (const void* payload = msg->GetPayload()) sinces.push_back(*static_cast<const int32_t*>(payload));
  }
  std::vector<int32_t> sinces;
};

// One NPC at the origin whose memory reports into calls. Time moves only where a test advances
// world.clock.now, so expiry and confirmation times can be compared exactly.
class SenseMemoryTest : public ::testing::Test {
 protected:
  // The memory is emptied last, so entry counts and EntryAt(0) refer only to what the test itself
  // records.
  void SetUp() override {
    npc = world.Spawn(10, {0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
    senses().onSensed = &RecordSensed;
    senses().sensedUser = &calls;
    senses().ForgetAll();
  }
  SenseSystem& senses() { return npc->senses; }
  zyn::Vector3 At(float x, float y = 0.0f) { return {x, y, 0.0f, 0.0f}; }

  // The extra line puts 7 into the NPC's reaction list; the stimulus test depends on 7 being
  // reacted to while 8 and 9 are not.
  test::NpcWorld world{std::string(test::kSentryLines) + "npc-reactions 7\n"};
  NpcComponent* npc = nullptr;
  std::vector<SensedCall> calls;
};

TEST_F(SenseMemoryTest, ASightingAfterAHearingTakesOverAndAHearingAfterASightingIsIgnored) {
  zyn::Instance& thief = world.AddInstance(20, At(500));
  SenseMemoryEntry* heard = senses().Sense(&thief, SenSys::kSenseHeard, 5.0f, nullptr, 0, false, false, 3);
  ASSERT_NE(heard, nullptr);
  // The gap tells a restarted entry from a continued one: had the sighting kept the old firstTime,
  // it would lie 400 ms behind the clock.
  world.clock.now += 400;
  SenseMemoryEntry* seen = senses().Sense(&thief, SenSys::kSenseSeen, 5.0f, nullptr, 0, false, true, 0);
  EXPECT_EQ(seen, heard) << "one entry per instance";
  EXPECT_EQ(seen->kind, SenSys::kSenseSeen);
  EXPECT_EQ(seen->firstTime, world.clock.now) << "a stronger kind starts the entry afresh";
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].kind, SenSys::kSenseSeen);

  world.clock.now += 100;
  const uint32_t expiry = seen->expiryTime;
  // Nine seconds from here would outlast the five second sighting made 100 ms ago, so the
  // unchanged expiry shows that the weaker kind alone holds the update back.
  SenseMemoryEntry* again = senses().Sense(&thief, SenSys::kSenseHeard, 9.0f, nullptr, 0, false, false, 3);
  EXPECT_EQ(again, seen);
  EXPECT_EQ(again->kind, SenSys::kSenseSeen);
  EXPECT_EQ(again->expiryTime, expiry);
  EXPECT_EQ(calls.size(), 2u) << "a weaker sense is not reported";
}

// Sounds without an instance are matched by place. The limit is a squared distance of 20000, about
// 141 units, and the two pairs lie on either side of it.
TEST_F(SenseMemoryTest, SourcelessSoundsMergeWithinTheirRadiusOnly) {
  const zyn::Vector3 first = At(0, 1000);
  const zyn::Vector3 near = At(100, 1000);
  const zyn::Vector3 far = At(150, 1000);
  senses().Sense(nullptr, SenSys::kSenseHeard, 5.0f, &first, 0, false, false, 4);
  world.clock.now += 100;  // the new expiry extends the memory: an update
  senses().Sense(nullptr, SenSys::kSenseHeard, 5.0f, &near, 0, false, false, 4);
  EXPECT_EQ(senses().EntryCount(), 1u) << "100 apart: 10000 < 20000";
  EXPECT_FLOAT_EQ(senses().EntryAt(0).position.x, 100.0f);
  // Needed before the second pair: the merged entry now sits at x 100, only 50 from far (2500
  // squared), so far would merge with it instead of being measured against first.
  senses().ForgetAll();
  senses().Sense(nullptr, SenSys::kSenseHeard, 5.0f, &first, 0, false, false, 4);
  senses().Sense(nullptr, SenSys::kSenseHeard, 5.0f, &far, 0, false, false, 4);
  EXPECT_EQ(senses().EntryCount(), 2u) << "150 apart: 22500 >= 20000";
  EXPECT_EQ(senses().Sense(nullptr, SenSys::kSenseHeard, 5.0f, nullptr, 0, false, false, 4), nullptr)
      << "neither a source nor a place";
}

// The third argument is the memory time in seconds. The first hearing lasts until 10000 ms after
// the start, while the second, 100 ms later and one second long, would end at 1100 ms and so
// extends nothing.
TEST_F(SenseMemoryTest, ASameKindSensingThatDoesNotExtendTheMemoryUpdatesOnlyWhenConfirmed) {
  zyn::Instance& thief = world.AddInstance(20, At(500));
  const zyn::Vector3 heardAt = At(450);
  SenseMemoryEntry* entry = senses().Sense(&thief, SenSys::kSenseHeard, 10.0f, &heardAt, 1, false, false, 0);
  const uint32_t expiry = entry->expiryTime;
  world.clock.now += 100;
  const zyn::Vector3 moved = At(480);
  // Value and expiry stay, but the position is judged separately: 480 is 20 from the thief and the
  // stored 450 is 50 away, so the nearer place is taken.
  entry = senses().Sense(&thief, SenSys::kSenseHeard, 1.0f, &moved, 2, false, false, 0);
  EXPECT_EQ(entry->value, 1) << "unconfirmed and no longer remembered: not updated";
  EXPECT_FLOAT_EQ(entry->position.x, 480.0f) << "but a position nearer the instance (at 500) refines it";
  EXPECT_EQ(entry->expiryTime, expiry);

  // Confirmation, the seventh argument, forces the update even though it shortens the memory from
  // 10000 ms to 1100 ms after the start.
  entry = senses().Sense(&thief, SenSys::kSenseHeard, 1.0f, &moved, 3, false, true, 0);
  EXPECT_EQ(entry->value, 3) << "a confirmed sensing updates";
  EXPECT_EQ(entry->expiryTime, world.clock.now + 1000);

  // Set by hand to stand for a finished investigation. The next sensing is confirmed and a minute
  // long, so it would update the entry if this flag did not prevent it; just the position moves,
  // from 480 to 495.
  entry->entryFlags |= SenseMemoryEntry::kInvestigated;
  const zyn::Vector3 nearer = At(495);
  entry = senses().Sense(&thief, SenSys::kSenseHeard, 60.0f, &nearer, 4, false, true, 0);
  EXPECT_EQ(entry->value, 3) << "an investigated spot is only refined";
  EXPECT_FLOAT_EQ(entry->position.x, 495.0f);
}

// The sixth argument marks knowledge passed on by others. It creates the entry and is reported,
// but leaves the first perception open for the NPC's own sensing.
TEST_F(SenseMemoryTest, AnInformedEntryIsReportedAsNoFirstPerceptionUntilItIsSensedItself) {
  zyn::Instance& thief = world.AddInstance(20, At(500));
  senses().Sense(&thief, SenSys::kSenseHeard, 5.0f, nullptr, 0, true, false, 0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].informed);
  EXPECT_FALSE(calls[0].first);
  world.clock.now += 100;
  senses().Sense(&thief, SenSys::kSenseHeard, 5.0f, nullptr, 0, false, false, 0);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[1].first) << "the first own sensing of an informed entry";
  // Made at the same clock time but with nine seconds instead of five, so it does extend the
  // memory; the missing report is due to the entry having been perceived already.
  senses().Sense(&thief, SenSys::kSenseHeard, 9.0f, nullptr, 0, false, false, 0);
  EXPECT_EQ(calls.size(), 2u) << "perceived already: refreshed without a report";
}

// All three stimuli are hearings of one source, so the choice between them rests on the sub id and
// the reaction list, not on the kind of sense.
TEST_F(SenseMemoryTest, AStimulusOfAReactedKindReplacesOneTheNpcIgnores) {
  zyn::Instance& source = world.AddInstance(20, At(0, 900));
  SenseMemoryEntry* entry = senses().Sense(&source, SenSys::kSenseHeard, 5.0f, nullptr, 0, false, false, 9);
  world.clock.now += 100;
  entry = senses().Sense(&source, SenSys::kSenseHeard, 5.0f, nullptr, 1, false, false, 8);
  EXPECT_EQ(entry->subId, 9) << "neither 9 nor 8 is reacted to: no upgrade";
  // The clock has not moved since the previous call and the duration is the same, so the expiry is
  // no later; being reacted to is enough to replace the ignored stimulus.
  entry = senses().Sense(&source, SenSys::kSenseHeard, 5.0f, nullptr, 1, false, false, 7);
  EXPECT_EQ(entry->subId, 7) << "7 is in the reaction list";
  // 2 is reacted to as well, although this fixture adds just 7, so it cannot serve as an ignored
  // kind in these tests.
  EXPECT_TRUE(npc->ReactsToStimulus(2));
  EXPECT_FALSE(npc->ReactsToStimulus(9));
}

// The gap is counted from the last confirmed sighting. The second one comes exactly 10000 ms after
// the first and stays silent but renews the confirmation, so the third reports 10001 and not
// 20001. The 60 second memory keeps the entry alive through both waits.
TEST_F(SenseMemoryTest, ATargetSeenAgainAfterMoreThanTenSecondsIsAnnouncedOnce) {
  SeenAgainRecorder seenAgain(*npc->instance);
  zyn::Instance& player = world.AddInstance(20, At(300));
  player.flags |= zyn::Instance::kPlayerFlag;
  senses().Sense(&player, SenSys::kSenseSeen, 60.0f, nullptr, 0, false, true, 0);
  EXPECT_TRUE(seenAgain.sinces.empty()) << "not for the sighting that creates the entry";
  world.clock.now += 10000;
  senses().Sense(&player, SenSys::kSenseSeen, 60.0f, nullptr, 0, false, true, 0);
  EXPECT_TRUE(seenAgain.sinces.empty()) << "10000 ms is not more than 10000";
  world.clock.now += 10001;
  senses().Sense(&player, SenSys::kSenseSeen, 60.0f, nullptr, 0, false, true, 0);
  EXPECT_EQ(seenAgain.sinces, (std::vector<int32_t>{10001}));
  EXPECT_EQ(senses().FindEntry(&player, 1, 0)->confirmTime, world.clock.now);
}

// The orphan's owner handle is never set, and Sense then returns null without adding an entry.
TEST_F(SenseMemoryTest, AMemoryWithoutALiveOwnerRecordsNothing) {
  zyn::Instance& thief = world.AddInstance(20, At(500));
  SenseSystem orphan;
  EXPECT_EQ(orphan.Sense(&thief, SenSys::kSenseSeen, 5.0f, nullptr, 0, false, false, 0), nullptr);
  EXPECT_EQ(orphan.EntryCount(), 0u);
}

// Of the five due times, now - 1, now and now - 100 have come and are removed; now + 5 and now + 9
// stay, which are the entries with values 11 and 13.
TEST_F(SenseMemoryTest, ExpiryRemovesWhatHasComeDueAndKeepsTheRestWhole) {
  const uint32_t now = world.clock.now;
  const uint32_t expiries[5] = {now - 1, now + 5, now, now + 9, now - 100};
  for (int i = 0; i < 5; ++i) {
    // Places 1000 apart keep the sourceless sounds from merging, and the value 10 + i lets each
    // survivor be matched with its own place later.
    const zyn::Vector3 at = At(1000.0f * static_cast<float>(i));
    SenseMemoryEntry* entry = senses().Sense(nullptr, SenSys::kSenseHeard, 1.0f, &at, 10 + i, false, false, 0);
    entry->expiryTime = expiries[i];
  }
  senses().ExpireEntries();
  ASSERT_EQ(senses().EntryCount(), 2u) << "an entry due exactly now goes too";
  std::vector<int32_t> values;
  for (uint32_t i = 0; i < senses().EntryCount(); ++i) {
    const SenseMemoryEntry& entry = senses().EntryAt(i);
    values.push_back(entry.value);
    // Value 11 must still be at 1000 and value 13 at 3000, which would fail if removal mixed the
    // fields of two entries.
    EXPECT_FLOAT_EQ(entry.position.x, 1000.0f * static_cast<float>(entry.value - 10));
  }
  // Sorted so that the test does not depend on the order in which expiry leaves the survivors.
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<int32_t>{11, 13}));
}

// The stored entry has kind 3 and sub id 8. Kinds 5 and 0 both find it, while kind 1 does not. The
// sub id counts by its low sixteen bits: 0x10008 matches as 8, and 0x10000 becomes 0, which
// accepts any sub id.
TEST_F(SenseMemoryTest, LookupsMatchKindsAndSubIdsWithTheirWildcards) {
  zyn::Instance& other = world.AddInstance(20, At(500));
  SenseMemoryEntry* heard = senses().Sense(&other, 3, 5.0f, nullptr, 0, false, false, 8);
  ASSERT_NE(heard, nullptr);
  struct Case {
    int32_t kind;
    int32_t subId;
    bool found;
  } cases[] = {{5, 0, true}, {0, 0, true}, {3, 8, true}, {3, 7, false}, {3, 0x10008, true}, {3, 0x10000, true},
               {1, 0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(senses().FindEntry(&other, c.kind, c.subId) != nullptr, c.found) << c.kind << " " << c.subId;
  EXPECT_EQ(senses().FindEntry(nullptr, 5, 0), nullptr);
  EXPECT_FALSE(senses().HasFlaggedEntry(5, 0)) << "the instance's object data carries no flag";
}

}  // namespace
