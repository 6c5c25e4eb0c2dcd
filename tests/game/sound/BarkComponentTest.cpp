/*
 * Checks when a speaker may start a bark and what follows: interruption by priority, group limits
 * and cool downs, repeat delays, queued retries, voices reached through sections, and the level
 * meter. A test sets up groups first, then the bark table, then the speakers, and reads a result
 * code and the status text. The bark system and group registry are shared global state, so the
 * fixture resets both. Frames advances sounds and components, while delays, cool downs and queue
 * times follow the clock that the test sets by hand. A smaller priority number means a more
 * important bark.
 */
#include "game/sound/BarkComponent.h"

#include <gtest/gtest.h>

#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/sound/SoundGameServices.h"
#include "game/sound/BarkGroups.h"
#include "game/sound/SoundComponent.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tests/game/sound/BarkGameClock.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/objects/BarkTableWriter.h"

namespace zyn::test {
namespace barks {

constexpr uint32_t kLine = 6100;   // a 10 s line
constexpr uint32_t kTable = 6200;

// Speakers with bark components over a placed bark table, the groups of `groupDefs`, and a
// clock the test moves.
class BarkTest : public SoundPlayTest {
 protected:
  BarkTest() : useClock_(SoundGameServicesSlot(), clock) {
    InitEventSystem();
    SoundComponentArray().Construct("SoundComponentArray");
    BarkComponentArray().Construct("BarkComponentArray");
    // Ten seconds of silence outlast the few frames a test runs, so a line ends because the test
    // stops it, another bark interrupts it or its speaker goes, not by running out.
    packer::SoundResourceWriter line(kLine);
    Place(kLine, line.Finish(line.Silence(10.0f)));
  }
  // The body runs before the members are destroyed, so the components and the registry let go of
  // the vocal data, instances and group definitions while these still exist.
  ~BarkTest() override {
    BarkComponentArray().Construct("BarkComponentArray");
    SoundComponentArray().Construct("SoundComponentArray");
    GetBarkGroupRegistry().Setup(nullptr, 0);
    ResetBarkSystem();
  }
  // The definitions move into the fixture first because the registry is handed a pointer into that
  // vector. Passing the parameter's own storage would leave the pointer dangling on return. Call
  // this before Speaker, since a speaker's creation is what enters the table's barks into the
  // groups.
  void Groups(std::vector<BarkGroupDef> definitions) {
    groupDefs = std::move(definitions);
    GetBarkGroupRegistry().Setup(groupDefs.data(), static_cast<uint32_t>(groupDefs.size()));
    ResetBarkSystem();
  }
  void Table(const packer::BarkTableSource& source) { Place(kTable, packer::WriteBarkTable(source)); }
  // Needs Table to have run. The instance starts without an attachment (-1), and the component
  // gets a pointer to the vocal data, which therefore has to stay at one address.
  BarkComponent* Speaker(uint32_t id) {
    VocalData& data = vocals.emplace_back();
    data.barkTableId = kTable;
    data.attachment = -1;
    Instance& instance = world.Add(id);
    return CreateBarkComponent(instance.handle.slotIndex, instance.handle.uniqueId, &data);
  }
  // Dereferences both lookups, so the table must be placed and the index must lie inside it. The
  // address of the returned entry matters too: the registry finds a bark's membership by that
  // pointer.
  const BarkEntry& Bark(uint32_t index) { return *BarkAt(*FindBarkTable(kTable), index); }
  static packer::BarkEntrySource Entry(uint32_t priority, const char* name = "bark") {
    packer::BarkEntrySource entry;
    entry.soundId = kLine;
    entry.priority = priority;
    entry.name = name;
    return entry;
  }
  // Components update before the sounds do, so a component sees the outcome of a sound frame in
  // the next round. The game clock does not move here; a cool down or queue time stays where it
  // was however many frames run.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      UpdateBarkComponents(1.0f);
      Frame(1.0f / 30.0f);
    }
  }
  const std::string& Status() { return GetBarkSystem().status; }

  BarkGameClock clock;
  ::test::InstanceWorld world;
  // A list, because each component keeps using the address of its data and a vector would move the
  // elements when it grows.
  std::list<VocalData> vocals;
  std::vector<BarkGroupDef> groupDefs;

 private:
  // Declared after the clock, so it is built once the clock exists and is destroyed before it.
  ScopedService<SoundGameServices> useClock_;
};

TEST_F(BarkTest, AMoreImportantBarkInterruptsTheLine) {
  Table({.barks = {Entry(7, "seven"), Entry(5, "five"), Entry(7, "again"), Entry(0xFFFFFFFF, "ever"), Entry(0)}});
  BarkComponent* guard = Speaker(11);
  ASSERT_NE(guard, nullptr);
  EXPECT_EQ(guard->TryPlay(Bark(0), nullptr), kBarkPlayed);
  SoundOwner* first = guard->PlayingLine().Get();
  ASSERT_NE(first, nullptr);
  // Equal priority is not enough to interrupt: 7 against a playing 7 is refused, while 5 against 7
  // goes through below and replaces the sound owner.
  EXPECT_EQ(guard->TryPlay(Bark(2), nullptr), kBarkRefused) << "blocked without a requester";
  EXPECT_EQ(Status(), "Bark failed because something higher priority is already playing: (PRI 7) \"seven\"");
  EXPECT_EQ(guard->TryPlay(Bark(1), nullptr), kBarkPlayed);
  EXPECT_NE(guard->PlayingLine().Get(), first);
  EXPECT_STREQ(guard->CurrentBark().name, "five");
  // Nothing interrupts a line of priority 0xFFFFFFFF.
  BarkComponent* sentry = Speaker(12);
  GetBarkSystem().teamCullPriority[0] = 0xFFFFFFFF;  // the default culls it before it starts
  EXPECT_EQ(sentry->TryPlay(Bark(3), nullptr), kBarkPlayed);
  // Priority 0 would win against an ordinary line, so this refusal comes from the special value of
  // the line that is playing.
  EXPECT_EQ(sentry->TryPlay(Bark(4), nullptr), kBarkRefused);
  // The line follows its speaker through the speaker's sound component.
  ASSERT_NE(GetSoundComponent(guard->Owner()), nullptr);
  EXPECT_NE(GetSoundComponent(guard->Owner())->FirstTracked(), nullptr);
}

TEST_F(BarkTest, AFullGroupLetsOnlyMoreImportantBarksThrough) {
  // The fields used by these tests are the number of active barks allowed (first), the cool down
  // in seconds (second) and the time a blocked bark may wait in the queue (last).
  Groups({{1, 0.0f, 0, nullptr, 0.0f}});
  Table({.barks = {Entry(10), Entry(3), Entry(10), Entry(12)}, .groups = {{.group = 0, .indices = {0, 1, 2, 3}}}});
  BarkComponent* a = Speaker(11);
  BarkComponent* b = Speaker(12);
  BarkComponent* c = Speaker(13);
  ASSERT_EQ(a->TryPlay(Bark(0), nullptr), kBarkPlayed);
  EXPECT_EQ(GetBarkGroupRegistry().Group(0)->activeCount, 1u);
  // Speaker b is idle, so the refusal comes from the group and not from a line of its own. With
  // one bark of priority 10 active, 10 and 12 are refused and 3 passes, although the group is
  // already at its limit.
  EXPECT_EQ(b->TryPlay(Bark(2), nullptr), kBarkRefused);
  EXPECT_EQ(Status(), "Bark failed because Group 'unknown' is not allowed to play because only 1 active barks are allowed below priority 10.");
  EXPECT_EQ(b->TryPlay(Bark(3), nullptr), kBarkRefused);
  EXPECT_EQ(c->TryPlay(Bark(1), nullptr), kBarkPlayed);
}

TEST_F(BarkTest, ACoolDownBlocksUntilItEnds) {
  Groups({{1, 5.0f, 0, nullptr, 0.0f}});
  Table({.barks = {Entry(10), Entry(10), Entry(11)}, .groups = {{.group = 0, .indices = {0, 1, 2}}}});
  BarkComponent* a = Speaker(11);
  BarkComponent* b = Speaker(12);
  ASSERT_EQ(a->TryPlay(Bark(0), nullptr), kBarkPlayed);  // fills the group at 1000 ms
  // Ending the line empties the group while the clock stays at 1000 ms, which leaves the cool down
  // as the one thing that can block the next bark.
  a->PlayingLine().Get()->Stop(kSoundStopKill);
  Frames(2);
  EXPECT_EQ(GetBarkGroupRegistry().Group(0)->activeCount, 0u);
  // The cool down runs from 1000 ms to 6000 ms, so at 3500 ms there are 2500 ms left, the 2.50
  // seconds of the message. At exactly 6000 ms the group is open again, even for the less
  // important priority 11.
  clock.now = 3500;
  EXPECT_EQ(b->TryPlay(Bark(1), nullptr), kBarkRefused);
  EXPECT_EQ(Status(), "Bark failed because Group 'unknown' is cooling down for 2.50 seconds..");
  clock.now = 6000;
  EXPECT_EQ(b->TryPlay(Bark(2), nullptr), kBarkPlayed);
}

TEST_F(BarkTest, RepeatDelaysPerSpeakerAndAcrossSpeakers) {
  packer::BarkEntrySource own = Entry(10);
  // The delay is kept per speaker. Speaker a plays at 1000 ms and is refused at 5000 ms, after 4
  // of its 10 seconds; b has no history and plays then. At 11000 ms the full 10 seconds have
  // passed for a.
  own.speakerDelay = 10.0f;
  packer::BarkEntrySource shared = Entry(10);
  shared.soundId = 0;  // no sound: no histories either
  Table({.barks = {own}});
  BarkComponent* a = Speaker(11);
  BarkComponent* b = Speaker(12);
  ASSERT_EQ(a->TryPlay(Bark(0), nullptr), kBarkPlayed);
  a->PlayingLine().Get()->Stop(kSoundStopKill);
  Frames(1);
  clock.now += 4000;
  EXPECT_EQ(a->TryPlay(Bark(0), nullptr), kBarkRefused);
  // rfind with position 0 tests for a prefix, so the text that follows the first sentence is left
  // open.
  EXPECT_EQ(Status().rfind("Bark failed because not enough time has passed since this instance last played it.", 0), 0u);
  EXPECT_EQ(b->TryPlay(Bark(0), nullptr), kBarkPlayed);
  clock.now += 6000;
  b->PlayingLine().Get()->Stop(kSoundStopKill);
  Frames(1);
  EXPECT_EQ(a->TryPlay(Bark(0), nullptr), kBarkPlayed);
}

TEST_F(BarkTest, AGloballyDelayedBarkWaitsForEveryone) {
  packer::BarkEntrySource entry = Entry(10);
  entry.globalDelay = 3.0f;
  Table({.barks = {entry}});
  BarkComponent* a = Speaker(11);
  BarkComponent* b = Speaker(12);
  ASSERT_EQ(a->TryPlay(Bark(0), nullptr), kBarkPlayed);
  // Speaker b has never played and no group is set up, so the shared history alone refuses it. The
  // bark was played at 1000 ms and is free again at 4000 ms, exactly 3 seconds later.
  EXPECT_EQ(b->TryPlay(Bark(0), nullptr), kBarkRefused);
  EXPECT_EQ(Status().rfind("Bark failed because not enough time has passed since somebody last played it.", 0), 0u);
  clock.now += 3000;
  EXPECT_EQ(b->TryPlay(Bark(0), nullptr), kBarkPlayed);
}

// Counts the pending-bark result events and keeps the last payload.
class ResultListener final : public EventListener {
 public:
  ResultListener()
      : EventListener(kPendingBarkResultEvent, nullptr, nullptr, kUnsetUserWord, kUnsetUserWord,
                      kRegistered | kImmediate) {}
  void HandleEvent(EventId, Msg*) override { ++count; }
  int count = 0;
};

TEST_F(BarkTest, AGroupBlockWithARequesterIsQueuedAndRetried) {
  Groups({{1, 0.0f, 0, nullptr, 2.0f}});
  Table({.barks = {Entry(10), Entry(10)}, .groups = {{.group = 0, .indices = {0, 1}}}});
  BarkComponent* a = Speaker(11);
  BarkComponent* b = Speaker(12);
  Instance& asker = world.Add(99);
  BarkRequester requester{asker.handle};
  ResultListener results;
  ASSERT_EQ(a->TryPlay(Bark(0), nullptr), kBarkPlayed);
  // The requester makes the difference: the same kind of group block returns kBarkRefused when it
  // is null. The group also needs a queue time above zero, here 2 seconds.
  EXPECT_EQ(b->TryPlay(Bark(1), &requester), kBarkQueued);
  EXPECT_EQ(GetBarkSystem().pendingCount, 1u);
  // The clock stands still during these frames, so the waiting bark cannot expire and its retries
  // neither remove it from the queue nor send a result.
  Frames(3);  // retried every frame while the group stays full
  EXPECT_NE(a->PlayingLine().Get(), nullptr);
  EXPECT_EQ(GetBarkGroupRegistry().Group(0)->activeCount, 1u);
  EXPECT_EQ(GetBarkSystem().pendingCount, 1u) << Status();
  EXPECT_EQ(results.count, 0);
  a->PlayingLine().Get()->Stop(kSoundStopKill);
  // With the group free, a retry starts the bark on b, the speaker it was queued for, and reports
  // one result.
  Frames(2);
  EXPECT_EQ(GetBarkSystem().pendingCount, 0u);
  EXPECT_EQ(results.count, 1);
  EXPECT_NE(b->PlayingLine().Get(), nullptr);
  // Eight wait at most; a ninth is refused.
  for (uint32_t i = 0; i < kPendingBarks; ++i) EXPECT_TRUE(QueuePendingBark(Bark(1), &requester, 2.0f, b->Owner()));
  EXPECT_FALSE(QueuePendingBark(Bark(1), &requester, 2.0f, b->Owner()));
  EXPECT_FALSE(QueuePendingBark(Bark(1), &requester, 0.0f, b->Owner()));
  // They expire after their queue time with one failed result each.
  clock.now += 2500;
  // The jump of 2500 ms passes the 2000 ms queue time, so a single frame clears the whole queue.
  // The count grows from 1 to 9, one for the earlier start and eight for the expired barks.
  Frames(1);
  EXPECT_EQ(GetBarkSystem().pendingCount, 0u);
  EXPECT_EQ(results.count, 1 + static_cast<int>(kPendingBarks));
}

TEST_F(BarkTest, GroupListsSkipBarksAndGroupsPastTheirArrays) {
  Groups({{1, 0.0f, 0, nullptr, 0.0f}});
  // The table has one bark, so index 0 alone is valid. Read as a signed number, 0xFFFFFFFF is -1
  // and 0x7FFFFFFF is the largest value, so the bounds check has to hold at both extremes.
  Table({.barks = {Entry(10)}, .groups = {{.group = 0, .indices = {0, 5, 0xFFFFFFFF, 0x7FFFFFFF}}, {.group = 9, .indices = {0}}}});
  BarkComponent* a = Speaker(11);
  ASSERT_NE(a, nullptr);
  const BarkGroupRegistry::Membership* membership = GetBarkGroupRegistry().Find(&Bark(0));
  ASSERT_NE(membership, nullptr);
  // The bark's first group sits in slot 2 while slot 1 is still empty, so code that reads
  // memberships must not expect them to start at slot 0.
  EXPECT_EQ(membership->slots[2].group, 0);
  EXPECT_EQ(membership->slots[2].count, 1);
  EXPECT_EQ(membership->slots[1].count, 0) << "group 9 is past the registry";
  EXPECT_EQ(GetBarkGroupRegistry().Group(0)->memberCount, 1u);
  // With its one speaker gone, the table's barks leave the registry, so no membership keeps
  // pointing at an entry that nobody uses.
  RemoveBarkComponent(a->Owner()->handle.slotIndex);
  EXPECT_EQ(GetBarkGroupRegistry().Find(&Bark(0)), nullptr);
  EXPECT_EQ(GetBarkGroupRegistry().Group(0)->memberCount, 0u);
}

TEST_F(BarkTest, AGoneSpeakerEndsItsBarkAndTheCountStopsAtZero) {
  Groups({{1, 0.0f, 0, nullptr, 0.0f}});
  Table({.barks = {Entry(10), Entry(10)}, .groups = {{.group = 0, .indices = {0, 1}}}});
  BarkComponent* a = Speaker(11);
  BarkComponent* b = Speaker(12);
  ASSERT_EQ(a->TryPlay(Bark(0), nullptr), kBarkPlayed);
  // The speaker goes in the middle of its line. Its removal has to give back the place in the
  // group at once, since no frame runs before the count is read.
  RemoveBarkComponent(a->Owner()->handle.slotIndex);
  EXPECT_EQ(GetBarkGroupRegistry().Group(0)->activeCount, 0u) << "the group is free again";
  EXPECT_EQ(b->TryPlay(Bark(1), nullptr), kBarkPlayed);
  // A reset while the line plays, then its end: the count stays at 0.
  ResetBarkSystem();
  // The reset already took the count to 0 while b's line went on. The end of that line must not
  // subtract again, because an unsigned 0 minus 1 would wrap and leave the group full for good.
  b->PlayingLine().Get()->Stop(kSoundStopKill);
  Frames(2);
  EXPECT_EQ(GetBarkGroupRegistry().Group(0)->activeCount, 0u);
  EXPECT_EQ(GetBarkGroupRegistry().Group(0)->highestActivePriority, kNoBarkPriority);
}

TEST_F(BarkTest, TeamsAndVocalsByReference) {
  Table({.barks = {Entry(10), {.soundId = kLine, .enabled = false, .name = "off"}}});
  BarkComponent* a = Speaker(11);
  GetBarkSystem().teamEnabled[0] = false;
  EXPECT_EQ(a->TryPlay(Bark(0), nullptr), kBarkRefused);
  // The backslashes keep the question marks from forming a trigraph: two question marks followed
  // by a single quote would mean a caret in older C++ modes.
  EXPECT_EQ(Status(), "Bark failed because barks for team '?\?\?' are disabled.");
  GetBarkSystem().teamEnabled[0] = true;
  // Priority 10 is a larger number than 5 and so less important, which puts it past the team's
  // limit.
  GetBarkSystem().teamCullPriority[0] = 5;
  EXPECT_EQ(a->TryPlay(Bark(0), nullptr), kBarkRefused);
  EXPECT_EQ(Status(), "Bark failed because barks for team '?\?\?' are culled below '5' priority.");
  // Brings back the default team settings; with the limit of 5 still in force, the enabled bark
  // below would be refused as well.
  ResetBarkSystem();
  SoundHandle line;
  const VocalReference off{kTable, 1, false};
  EXPECT_EQ(PlayInstanceVocal(&line, &off, a->Owner(), -1, nullptr), kBarkRefused);
  EXPECT_EQ(Status(), "Bark is disabled.");
  // The table has entries 0 and 1, so index 2 is the first one past its end and has to be refused,
  // not read.
  const VocalReference past{kTable, 2, false};
  EXPECT_EQ(PlayInstanceVocal(&line, &past, a->Owner(), -1, nullptr), kBarkRefused);
  const VocalReference on{kTable, 0, false};
  EXPECT_EQ(PlayInstanceVocal(&line, &on, a->Owner(), -1, nullptr), kBarkPlayed);
  EXPECT_EQ(line.Get(), a->PlayingLine().Get());
  // Taken after the refusals above, so that the comparison below sees the effect of the mute
  // instance alone.
  const uint32_t voiceless = GetBarkSystem().voiceless;
  Instance& mute = world.Add(55);
  EXPECT_EQ(PlayInstanceVocal(&line, &on, &mute, -1, nullptr), kBarkRefused);
  EXPECT_EQ(Status(), "Cannot play Vocal, ? has no VocalComponent.");
  EXPECT_EQ(GetBarkSystem().voiceless, voiceless + 1) << "only the refusal of an instance without a voice counts";
}

// A composite object speaks through its sections: section -1 is the first, and a section
// that does not resolve or has no component refuses with its message.
TEST_F(BarkTest, ACompositeWithoutItsOwnComponentSpeaksThroughItsSection) {
  Table({.barks = {Entry(10)}});
  BarkComponent* voice = Speaker(11);
  ASSERT_NE(voice, nullptr);
  Instance& quiet = world.Add(12);
  Instance& hull = world.Add(13);
  auto* composite = new UberObjectComposite(hull, true);  // owned by the hull's user data
  // Section 0 has a voice, section 1 resolves to an instance without one, and section 2 does not
  // exist. The hull has no component of its own.
  composite->sections = {voice->Owner()->handle, quiet.handle};
  const VocalReference line{kTable, 0, false};
  SoundHandle playing;
  EXPECT_EQ(PlayInstanceVocal(&playing, &line, &hull, -1, nullptr), kBarkPlayed);
  EXPECT_EQ(playing.Get(), voice->PlayingLine().Get());
  ASSERT_NE(playing.Get(), nullptr);

  const struct {
    int32_t section;
    const char* status;
  } refused[] = {
      {1, "Cannot play Vocal, ? has no VocalComponent."},
      {2, "UberObject ? failed to resolve sectionID 2"},
  };
  for (const auto& c : refused) {
    // A fresh handle for each case shows that a refusal leaves it empty, even though the first
    // section's line is still playing.
    SoundHandle none;
    EXPECT_EQ(PlayInstanceVocal(&none, &line, &hull, c.section, nullptr), kBarkRefused) << c.section;
    EXPECT_EQ(Status(), c.status);
    EXPECT_TRUE(none.IsEmpty());
  }
}

TEST_F(BarkTest, NoMeterAtHighDspUse) {
  Table({.barks = {Entry(10)}});
  VocalData& data = vocals.emplace_back();
  data.barkTableId = kTable;
  data.attachment = 1;
  data.measuringOn = 1;
  Instance& instance = world.Add(31);
  BarkComponent* a = CreateBarkComponent(instance.handle.slotIndex, instance.handle.uniqueId, &data);
  // High load costs the bark its meter but not its sound: the line starts, and the level reads 0.
  // The decision is taken again at the next start, where a load of 10 gets the meter.
  kit.script.cpuUsage = 75.0f;
  ASSERT_EQ(a->TryPlay(Bark(0), nullptr), kBarkPlayed);
  EXPECT_FALSE(a->MeterAttached());
  EXPECT_EQ(a->GetLevel(), 0.0f);
  // The line has to end first, because the second try has the same priority and could not
  // interrupt it.
  a->PlayingLine().Get()->Stop(kSoundStopKill);
  Frames(1);
  kit.script.cpuUsage = 10.0f;
  clock.now += 1000;
  ASSERT_EQ(a->TryPlay(Bark(0), nullptr), kBarkPlayed);
  EXPECT_TRUE(a->MeterAttached());
  EXPECT_NE(a->PlayingLine().Get()->group.HeadUnit(), nullptr);
}

}  // namespace barks
}  // namespace zyn::test

namespace zyn::test {
namespace barks {

// Counts "evBarkGroupPlayBark" and keeps the last payload's group byte.
class GroupPlayListener final : public EventListener {
 public:
  // The test reads the count right after TryPlay with no frame in between, so the event has to
  // arrive during that call; kImmediate asks for this.
  GroupPlayListener()
      : EventListener(MakeEventId("evBarkGroupPlayBark"), nullptr, nullptr, kUnsetUserWord, kUnsetUserWord,
                      kRegistered | kImmediate) {}
  void HandleEvent(EventId, Msg*) override { ++count; }
  int count = 0;
};

TEST_F(BarkTest, StartsAreAnnouncedPerGroupAndARandomMemberIsPicked) {
  Groups({{2, 0.0f, 0, nullptr, 0.0f}, {1, 0.0f, 0, nullptr, 0.0f}, {1, 0.0f, 0, nullptr, 0.0f}});
  // Bark 0 belongs to groups 0 and 1. Once it plays, group 0 has one of two places taken and can
  // still offer a bark, while group 1 has its single place taken.
  Table({.barks = {Entry(10), Entry(11)}, .groups = {{.group = 0, .indices = {0, 1}}, {.group = 1, .indices = {0}}}});
  BarkComponent* a = Speaker(11);
  GroupPlayListener announced;
  ASSERT_EQ(a->TryPlay(Bark(0), nullptr), kBarkPlayed);
  EXPECT_EQ(announced.count, 2) << "one announcement for each group of the bark";
  const BarkEntry* picked = GetBarkGroupRegistry().PickRandomBark(0);
  // Either member is a valid pick, so the test does not depend on the random sequence.
  EXPECT_TRUE(picked == &Bark(0) || picked == &Bark(1));
  EXPECT_EQ(GetBarkGroupRegistry().PickRandomBark(1), nullptr) << "group 1 is full";
  EXPECT_EQ(GetBarkGroupRegistry().PickRandomBark(2), nullptr) << "group 2 has no members";
  EXPECT_EQ(GetBarkGroupRegistry().PickRandomBark(9), nullptr);
}

TEST_F(BarkTest, TheMeteredLevelDrivesTheMouthVariablesAndLingers) {
  Table({.barks = {Entry(10)}});
  VocalData& data = vocals.emplace_back();
  data.barkTableId = kTable;
  data.attachment = 1;
  data.measuringOn = 1;
  data.holdTime = 0.5f;
  data.levelScale = 2.0f;
  Symbol level;
  Symbol talking;
  Symbol::FromName(level, "mouthlevel", true);
  Symbol::FromName(talking, "mouthtalking", true);
  data.levelVariable = level.Id();
  data.talkingVariable = talking.Id();
  Instance& instance = world.Add(41);
  BarkComponent* a = CreateBarkComponent(instance.handle.slotIndex, instance.handle.uniqueId, &data);
  kit.script.cpuUsage = 10.0f;
  ASSERT_EQ(a->TryPlay(Bark(0), nullptr), kBarkPlayed);
  ASSERT_TRUE(a->MeterAttached());
  {
    // The meter entries are shared with the audio side and are written under its lock. The braces
    // release it before Update, since a std::mutex must not be locked twice by one thread.
    std::lock_guard<std::mutex> hold(AudioCriticalSection());
    a->PlayingLine().Get()->group.RecordMeterEntry(0.25f * 100.0f, 100);  // a level of 0.5
  }
  // A sum of 25 over 100 samples is a mean of 0.25, whose root is 0.5; levelScale 2 makes it 1.0.
  // Update is called directly so that no sound frame comes between the recorded entry and the
  // reading.
  a->Update(1.0f);
  EXPECT_FLOAT_EQ(VariableRef(instance, level).GetFloat(), 1.0f);
  EXPECT_TRUE(VariableRef(instance, talking).GetBool());
  // Once the line is quiet the level lingers for the hold time, then the talking flag drops.
  for (uint32_t band = 0; band < SoundMixGroup::kMeterBands; ++band) {
    std::lock_guard<std::mutex> hold(AudioCriticalSection());
    a->PlayingLine().Get()->group.RecordMeterEntry(0.0f, 0);
  }
  a->Update(3.0f);
  EXPECT_FLOAT_EQ(VariableRef(instance, level).GetFloat(), 0.4f);
  EXPECT_TRUE(VariableRef(instance, talking).GetBool());
  // Frames pairs one unit of Update with a thirtieth of a second. The first quiet step of 3 is 0.1
  // s, inside the hold time of 0.5 s; with five more the total is 18 units or 0.6 s, and talking
  // ends.
  for (int frame = 0; frame < 5; ++frame) a->Update(3.0f);
  EXPECT_FALSE(VariableRef(instance, talking).GetBool());
}

}  // namespace barks
}  // namespace zyn::test
