// The objectives' states as a unit's events move them, what the HUD's markers read of the
// current one, the record's sub-objective count, and the save block.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "game/ui/map/MissionObjectiveManagerImpl.h"
#include "game/ui/map/ObjectiveSaveBlock.h"
#include "tests/game/ui/map/ObjectiveRecords.h"

namespace zyn::test {
namespace objectives_test {

// 101 and 102 are inline sub-objectives of the primary 100, while 200 and 300 are counted
// objectives that stand alone.
constexpr uint32_t kPrimary = 100, kFirstSub = 101, kSecondSub = 102, kRelics = 200, kOther = 300;
constexpr uint32_t kStart = UnitObjectiveEvent::kStart, kComplete = UnitObjectiveEvent::kComplete;

// Every test begins with five objectives filed and none started; only kSecondSub is set to start
// by itself.
class MissionObjectivesTest : public ::testing::Test {
 protected:
  // The sub-objectives go into the primary's bytes before AddObjective sees them, because filing
  // the primary also files whatever is inline at that moment.
  MissionObjectivesTest() {
    primary_.AddSubObjective(::test::ObjectiveRecord(kSubObjective, kFirstSub).World(1.0f, 2.0f, 3.0f));
    primary_.AddSubObjective(::test::ObjectiveRecord(kSubObjective, kSecondSub).AutoStart());
    manager_.AddObjective(primary_.Data());
    manager_.AddObjective(relics_.Total(3).Listed().Data());
    manager_.AddObjective(other_.Data());
  }
  // Takes the vector by value so that a test can write the events as a brace list; the whole list
  // reaches the manager as one batch.
  void Apply(std::vector<UnitObjectiveEvent> events) {
    manager_.ApplyUnitObjectiveEvents(events.data(), static_cast<uint32_t>(events.size()));
  }
  // The result of Find is dereferenced unchecked, so the id must be one that is filed.
  int32_t StateOf(uint32_t id) const { return manager_.Find(id)->State(); }

  ::test::ObjectiveRecord primary_{kPrimaryObjective, kPrimary};
  ::test::ObjectiveRecord relics_{kCountedObjective, kRelics};
  ::test::ObjectiveRecord other_{kCountedObjectiveAlt, kOther};
  // Declared after the records, so it is destroyed before the bytes their Data() views point into.
  MissionObjectiveManagerImpl manager_;
};

TEST_F(MissionObjectivesTest, StartingASubObjectiveStartsItsPrimaryAndMakesItCurrent) {
  EXPECT_EQ(manager_.ObjectiveCount(), 5u) << "the primary's two inline sub-objectives are filed too";
  EXPECT_FALSE(manager_.HasCurrentObjective());
  // The event names sub-objective 101, not the primary. 101 stays inactive, while 100 starts,
  // becomes current and takes its auto-start sub-objective 102 with it.
  Apply({{kFirstSub, kStart}});
  EXPECT_EQ(manager_.CurrentObjectiveId(), kPrimary);
  EXPECT_EQ(StateOf(kPrimary), MissionObjective::kActive);
  EXPECT_EQ(StateOf(kFirstSub), MissionObjective::kInactive) << "the sub-objective itself waits";
  EXPECT_EQ(StateOf(kSecondSub), MissionObjective::kActive) << "the auto-start one starts with its primary";
  EXPECT_EQ(manager_.Find(kPrimary)->GetActiveSubObjective(), manager_.Find(kSecondSub));

  // What the HUD's markers read: the current objective runs, sub-objective 1 does too.
  EXPECT_EQ(manager_.CurrentObjectiveState(), MissionObjectiveManager::kObjectiveRunning);
  // An assertion, because the next lines index this list. Its order is that of AddSubObjective:
  // index 0 is 101 with the position (1, 2, 3), index 1 is 102, the running one.
  ASSERT_EQ(manager_.SubObjectiveCount(), 2u);
  EXPECT_EQ(manager_.SubObjectiveState(1), MissionObjectiveManager::kObjectiveRunning);
  EXPECT_FLOAT_EQ(manager_.SubObjectiveWorldPosition(0).y, 2.0f);
  EXPECT_EQ(manager_.SubObjectiveState(7), MissionObjective::kInactive) << "past the list";

  // 101 goes to complete here without ever having been active. The primary gets a completion event
  // of its own afterwards.
  Apply({{kFirstSub, kComplete}, {kSecondSub, kComplete}});
  EXPECT_TRUE(manager_.Find(kPrimary)->AreSubObjectivesComplete());
  Apply({{kPrimary, kComplete}});
  EXPECT_EQ(StateOf(kPrimary), MissionObjective::kComplete);
  EXPECT_FALSE(manager_.HasCurrentObjective()) << "completing the current primary leaves none";
  // The count belongs to the current objective: 100 and its sub-objectives are still filed, but
  // with no current objective the list reads as empty.
  EXPECT_EQ(manager_.SubObjectiveCount(), 0u);
}

TEST_F(MissionObjectivesTest, ACountedObjectiveCompletesOnItsTotalAndJoinsTheActiveOnes) {
  // Only the two kComplete events that name 200 count. 999 is no filed id, and the event value 7
  // is no step, so the count is 2 of 3 and the state does not change.
  Apply({{kRelics, kComplete}, {kRelics, kComplete}, {999, kComplete}, {kRelics, 7}});
  EXPECT_EQ(manager_.Find(kRelics)->count, 2);
  EXPECT_EQ(StateOf(kRelics), MissionObjective::kInactive);
  // The third step takes the count to the total of 3, and the objective goes straight from
  // inactive to complete without a start event.
  Apply({{kRelics, kComplete}});
  EXPECT_EQ(StateOf(kRelics), MissionObjective::kComplete) << "the third of three";
  EXPECT_EQ(manager_.Tally().complete, 1u);
  EXPECT_EQ(manager_.Tally().loaded, 5u) << "the primary, its two sub-objectives and the two counted ones";
  EXPECT_EQ(manager_.Tally().active, 0u);

  // 300 is activated before 200, yet 200 is found at index 0, so the index does not follow the
  // order of activation. Setting 200 active again also takes it out of the complete tally, which
  // drops from 1 to 0.
  manager_.Find(kOther)->SetState(MissionObjective::kActive, false);
  manager_.Find(kRelics)->SetState(MissionObjective::kActive, false);
  EXPECT_EQ(manager_.GetActiveSecondary(0), manager_.Find(kRelics));
  EXPECT_EQ(manager_.GetActiveSecondary(1), manager_.Find(kOther));
  EXPECT_EQ(manager_.GetActiveSecondary(2), nullptr);
  EXPECT_EQ(manager_.Tally().active, 2u);
  EXPECT_EQ(manager_.Tally().complete, 0u);
  // When an objective leaves the active ones the rest close up: 300 moves from index 1 to index 0.
  manager_.Find(kRelics)->SetState(MissionObjective::kInactive, false);
  EXPECT_EQ(manager_.GetActiveSecondary(0), manager_.Find(kOther));

  // 300 is still active at this point, so the empty list below is the work of the reset. The
  // objectives themselves stay filed, as Find shows.
  manager_.Reset();
  EXPECT_EQ(manager_.Find(kRelics)->count, 0);
  EXPECT_EQ(manager_.GetActiveSecondary(0), nullptr);
}

TEST_F(MissionObjectivesTest, ACountRestoredAtTheTopOfItsRangeStaysThere) {
  // The largest int32_t, 2147483647. Adding one more step to it would be signed overflow, which is
  // undefined behaviour, so the count has to stop here.
  constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
  // The third field is the count. It is far above the objective's total of 3 and is still restored
  // as given.
  const ObjectiveSaveRow rows[] = {{kRelics, MissionObjective::kInactive, kTop, 0, 0, 0}};
  manager_.ApplyRows(rows, 1);
  Apply({{kRelics, kComplete}});
  EXPECT_EQ(manager_.Find(kRelics)->count, kTop);
}

TEST_F(MissionObjectivesTest, TheSaveBlockRestoresStatesCountsAndPlacesQuietly) {
  // Starting the primary also starts 102, so the block holds two active objectives and a count of
  // 1 for 200.
  Apply({{kPrimary, kStart}, {kRelics, kComplete}});
  manager_.Find(kRelics)->SetLocation(12, 0.25f, 0.75f);
  // The 0xEE filling separates the bytes WriteSave leaves alone from those it writes: entryHead
  // still reads 0xEEEEEEEE, while reserved has become 0.
  std::vector<uint8_t> block(manager_.GetSaveSize(), 0xEE);
  // One row for each filed objective, the inactive ones included.
  ASSERT_EQ(block.size(), sizeof(ObjectiveSaveHead) + 5 * sizeof(ObjectiveSaveRow));
  manager_.WriteSave(block.data(), static_cast<uint32_t>(block.size()));
  ObjectiveSaveHead head;
  std::memcpy(&head, block.data(), sizeof(head));
  EXPECT_EQ(head.entryHead, 0xEEEEEEEEu) << "the save code's word is left alone";
  EXPECT_EQ(head.reserved, 0u);
  EXPECT_EQ(head.count, 5u);
  EXPECT_EQ(head.currentId, kPrimary);

  // Clears the states and counts first, so that the values checked below can only have come from
  // the block.
  manager_.Reset();
  EXPECT_TRUE(manager_.ReadSave(block.data(), static_cast<uint32_t>(block.size())));
  EXPECT_EQ(manager_.CurrentObjectiveId(), kPrimary);
  EXPECT_EQ(StateOf(kPrimary), MissionObjective::kActive);
  EXPECT_EQ(StateOf(kSecondSub), MissionObjective::kActive) << "saved active";
  EXPECT_EQ(manager_.Find(kRelics)->count, 1);
  EXPECT_EQ(manager_.Find(kRelics)->GetUnitId(), 12u);
  EXPECT_FLOAT_EQ(manager_.Find(kRelics)->GetMapPosition().y, 0.75f);

  // A restored start is quiet: the auto-start sub-objective stays as saved.
  manager_.Reset();
  // The row for 4242 names no filed objective and is passed over. The first row makes 100 active
  // without starting 102, unlike the kStart event at the top of this test.
  const ObjectiveSaveRow rows[] = {{kPrimary, MissionObjective::kActive, 0, 0, 0, 0}, {4242, 1, 0, 0, 0, 0}};
  manager_.ApplyRows(rows, 2);
  EXPECT_EQ(StateOf(kPrimary), MissionObjective::kActive);
  EXPECT_EQ(StateOf(kSecondSub), MissionObjective::kInactive);

  ObjectiveSaveRow listed[4];
  // The array has room for four, but only 200 was built with Listed(), so one row is returned out
  // of five objectives.
  ASSERT_EQ(manager_.ListObjectives(listed, 4), 1u);
  EXPECT_EQ(listed[0].id, kRelics);
}

TEST_F(MissionObjectivesTest, ABlockWhoseCountItsBytesCannotHoldChangesNothing) {
  std::vector<uint8_t> block(manager_.GetSaveSize());
  manager_.WriteSave(block.data(), static_cast<uint32_t>(block.size()));
  ObjectiveSaveHead head;
  std::memcpy(&head, block.data(), sizeof(head));
  head.count = 6;  // one row more than the block holds
  // Changed along with the count, so that a ReadSave that took the head before checking the rows
  // would show up as a current objective below.
  head.currentId = kPrimary;
  std::memcpy(block.data(), &head, sizeof(head));
  EXPECT_FALSE(manager_.ReadSave(block.data(), static_cast<uint32_t>(block.size())));
  EXPECT_FALSE(manager_.HasCurrentObjective());
  EXPECT_FALSE(manager_.ReadSave(block.data(), sizeof(head) - 1)) << "a head cut short";
  // With a count of 0 the head alone is a complete block. The current id is taken from the head,
  // so 100 becomes current although no row mentions it.
  head.count = 0;
  std::memcpy(block.data(), &head, sizeof(head));
  EXPECT_TRUE(manager_.ReadSave(block.data(), sizeof(head))) << "a block of no rows";
  EXPECT_EQ(manager_.CurrentObjectiveId(), kPrimary);

  // Writing into a block too small for every row keeps to its rows.
  std::vector<uint8_t> small(sizeof(ObjectiveSaveHead) + 2 * sizeof(ObjectiveSaveRow));
  // There is room for two rows of the five, and the count written is 2, so the head never promises
  // more rows than the bytes hold.
  manager_.WriteSave(small.data(), static_cast<uint32_t>(small.size()));
  std::memcpy(&head, small.data(), sizeof(head));
  EXPECT_EQ(head.count, 2u);
}

// Records naming an id filed already: the first objective stays, so a primary is never freed
// while its sub-objectives name it (a sub-objective of its own id, or a later record of it).
TEST_F(MissionObjectivesTest, ALaterRecordOfAFiledIdIsIgnored) {
  ::test::ObjectiveRecord selfNamed(kPrimaryObjective, 500);
  // The first sub-objective repeats the primary's own id 500 and is dropped. The one after it is
  // still filed and linked to the primary.
  selfNamed.AddSubObjective(::test::ObjectiveRecord(kSubObjective, 500))
      .AddSubObjective(::test::ObjectiveRecord(kSubObjective, 501));
  MissionObjective* primary = manager_.AddObjective(selfNamed.Data());
  ASSERT_NE(primary, nullptr);
  EXPECT_EQ(manager_.Find(500), primary);
  EXPECT_EQ(primary->Type(), kPrimaryObjective);
  EXPECT_EQ(manager_.Find(501)->Parent(), primary);

  EXPECT_EQ(manager_.AddObjective(::test::ObjectiveRecord(kCountedObjective, kPrimary).Data()), nullptr);
  EXPECT_EQ(manager_.Find(kPrimary)->Type(), kPrimaryObjective) << "the first record of the id stays";
  // Both primaries start in one batch. The later start, that of 100, decides the current
  // objective, and 500 stays active beside it.
  Apply({{501, kStart}, {kFirstSub, kStart}});
  EXPECT_EQ(manager_.CurrentObjectiveId(), kPrimary) << "each sub-objective still reaches its primary";
  EXPECT_EQ(StateOf(500), MissionObjective::kActive);
}

// Keeps each event number in the order heard, so a test can check both how often and in what order
// a node was told.
struct Watcher final : ObjectiveWatcher {
  void OnObjectiveEvent(int32_t event) override { events.push_back(event); }
  std::vector<int32_t> events;
};

TEST_F(MissionObjectivesTest, NodesOfAnAutoStartSubObjectiveHearItStartUntilTheyLeave) {
  Watcher second, first, twice;
  manager_.RegisterNode(second, kSecondSub);
  manager_.RegisterNode(first, kFirstSub);
  // Registered twice on purpose: each registration counts, so the single start event reaches this
  // watcher two times.
  manager_.RegisterNode(twice, kSecondSub);
  manager_.RegisterNode(twice, kSecondSub);
  Apply({{kPrimary, kStart}});
  EXPECT_EQ(second.events, (std::vector<int32_t>{0}));
  EXPECT_TRUE(first.events.empty()) << "not an auto-start sub-objective";
  EXPECT_EQ(twice.events.size(), 2u);
  // One call takes out both registrations, as event 3 below does not reach this watcher at all.
  manager_.UnregisterNode(twice);
  manager_.UnregisterNode(twice);  // no longer there: nothing
  manager_.NotifyNodes(3, kSecondSub);
  EXPECT_EQ(second.events, (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(twice.events.size(), 2u);
  // The manager is a fixture member and outlives these locals, so the remaining watchers leave it
  // before they are destroyed.
  manager_.UnregisterNode(second);
  manager_.UnregisterNode(first);
}

TEST(ObjectiveDataTest, ARecordIsReadOnlyAsFarAsItsBytesGo) {
  // A primary claiming 40 sub-objectives holds 16.
  ::test::ObjectiveRecord primary(kPrimaryObjective, 1);
  // Sets by hand the byte and the count word that AddSubObjective would write, so that the count
  // can claim more than is there.
  primary.PutByte(4, 1).Put(68, 40);
  EXPECT_EQ(primary.Data().SubObjectiveCount(), ObjectiveData::kMaxSubObjectives);
  // Cut after three sub-objectives: three.
  primary.Bytes().resize(ObjectiveData::kPrimaryHeadBytes + 3 * ObjectiveData::kSubObjectiveBytes + 10);
  // The 10 bytes left after the third sub-objective are only part of a fourth and do not count.
  EXPECT_EQ(primary.Data().SubObjectiveCount(), 3u);
  EXPECT_FALSE(primary.Data().SubObjective(3).Id() != 0) << "past the count: an empty record";

  ::test::ObjectiveRecord counted(kCountedObjective, 2);
  counted.Image("ui\\relic").Total(5);
  const ObjectiveData data = counted.Data();
  EXPECT_EQ(data.ImagePath(), "ui\\relic");
  EXPECT_EQ(data.SubObjectiveCount(), 0u);
  EXPECT_FALSE(data.AutoStart()) << "past a 68-byte record";
  EXPECT_EQ(data.ExtraRecord(), nullptr);
  // The id takes bytes 8 to 11, and a view of 10 bytes ends inside it. It reads as 0 instead of
  // being put together from half a word.
  const ObjectiveData cut(counted.Bytes().data(), 10);
  EXPECT_EQ(cut.Id(), 0u);
  EXPECT_TRUE(cut.ImagePath().empty());

  ::test::ObjectiveRecord tutorial(4, 3, ObjectiveData::kTutorialBytes);
  // The byte at +90 is still 0 here. Once it is 1, the target is the address of offset 92 inside
  // the record itself, not a copy.
  EXPECT_EQ(tutorial.Data().ExtraTarget(), nullptr);
  tutorial.PutByte(90, 1);
  EXPECT_EQ(tutorial.Data().ExtraTarget(), tutorial.Bytes().data() + 92);
  EXPECT_EQ(tutorial.Data().ExtraRecord(), tutorial.Bytes().data() + 144);
}

TEST(MissionTutorialTest, EveryChangeOfStateClearsItsWord) {
  ::test::ObjectiveRecord record(4, 9, ObjectiveData::kTutorialBytes);
  MissionObjectiveManagerImpl manager;
  MissionTutorial* tutorial = manager.AddTutorial(record.Data());
  // Any value other than 0 would do; it only has to differ from what the state change leaves
  // behind.
  tutorial->extraWord = 5;
  tutorial->SetState(MissionObjective::kActive, true);
  EXPECT_EQ(tutorial->extraWord, 0u);
  EXPECT_EQ(manager.Find(9), tutorial);
}

}  // namespace objectives_test
}  // namespace zyn::test
