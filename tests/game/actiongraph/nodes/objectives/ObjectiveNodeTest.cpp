// The objective node against the game's objective manager with a primary objective, its two
// sub-objectives and a counted objective, for a local player whose experience awards a fake
// progression logs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/player/Player.h"
#include "game/player/progression/ProgressionRewards.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"
#include "game/ui/map/ObjectiveData.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/game/ui/map/ObjectiveRecords.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace objective_node {

using zyn::AGValue;
using zyn::MissionObjective;

constexpr int16_t kType = 61;
constexpr uint32_t kPlayerId = 610;
// The first five ids are given to the manager by the fixture, the sub-objectives through their
// primary; 999 is left out so that tests can name an objective that does not exist.
constexpr uint32_t kPrimary = 100, kFirstSub = 101, kSecondSub = 102, kRelics = 200, kSaved = 300, kUnknown = 999;
// Different amounts, so that a logged award or an award output can be told apart as a step or a
// completion.
constexpr int32_t kStepAward = 10, kCompletionAward = 25;
enum Mode : int32_t { kReport = 0, kControl = 1, kWatch = 2 };

// Keeps each award as one line, for example "10 CompleteObjective node campaign", where the last
// word appears only for campaign awards. The other methods give neutral answers, as these tests
// look at nothing but the awards.
class LoggedAwards final : public zyn::ProgressionRewards {
 public:
  void AwardExperience(zyn::Player&, int32_t amount, const char* source, bool campaign) override {
    calls.push_back(std::to_string(amount) + " " + (source != nullptr ? source : "") + (campaign ? " campaign" : ""));
  }
  uint32_t GetExperience(const zyn::Player&) override { return 0; }
  int32_t GetExperienceToNextLevel(const zyn::Player&) override { return 0; }
  bool AddAwardProgress(zyn::Player&, uint32_t, int32_t) override { return false; }
  void RefreshAward(zyn::Player&, uint32_t) override {}
  uint32_t GetAwardProgress(const zyn::Player&, uint32_t) override { return 0; }
  void SetAutomaticExperience(bool) override {}
  bool IsAutomaticExperience() override { return false; }
  std::vector<std::string> calls;
};

class ObjectiveNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  // Gives the manager a primary with two sub-objectives, a counted objective with a total of 3,
  // and one with a total of 2 that also saves its progress. The two counted ones carry both
  // awards, at offsets 52 and 60; the primary and its sub-objectives carry none.
  ObjectiveNodeTest() {
    zyn::InitEventSystem();
    zyn::Instance& hero = world.Add(kPlayerId);
    hero.flags |= zyn::Instance::kPlayerFlag;
    record_.Attach(hero);
    zyn::GetPlayerList().CreatePlayer(hero);
    // The sub-objectives are put into the record before it goes to the manager, which is then able
    // to find them by their own ids.
    primary_.AddSubObjective(::test::ObjectiveRecord(zyn::kSubObjective, kFirstSub).Total(1));
    primary_.AddSubObjective(::test::ObjectiveRecord(zyn::kSubObjective, kSecondSub).Total(1));
    primary_.Total(1);
    manager.AddObjective(primary_.Data());
    manager.AddObjective(relics_.Total(3).Put(52, kStepAward).Put(60, kCompletionAward).CountText(7).Data());
    manager.AddObjective(saved_.Total(2).Put(52, kStepAward).Put(60, kCompletionAward)
                             .PutByte(zyn::ObjectiveData::kListedAt, zyn::ObjectiveData::kListedBit |
                                                                         zyn::ObjectiveData::kSavesProgressBit)
                             .Data());
  }
  ~ObjectiveNodeTest() override { zyn::GetPlayerList().Clear(); }

  // Makes a new control node for the objective and writes one input. Progress lives in the manager
  // and survives the rebuild, so tests switch between objectives with this and continue on the
  // same node with Press.
  void Control(uint32_t id, uint32_t input, const AGValue& value = AGValue::Signal()) {
    Rebuild(kType, Record().I32(0, kControl).I32(4, 1).U32(16, id), 7, 6);
    Write(input, value);
    Drain();
  }
  void Press(uint32_t input, const AGValue& value = AGValue::Signal()) {
    Write(input, value);
    Drain();
  }
  // Dereferences the result directly, so it must be given an id that the manager knows, never
  // kUnknown.
  int32_t StateOf(uint32_t id) const { return manager.Find(id)->State(); }

  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record_;
  ::test::ObjectiveRecord primary_{zyn::kPrimaryObjective, kPrimary};
  ::test::ObjectiveRecord relics_{zyn::kCountedObjective, kRelics};
  ::test::ObjectiveRecord saved_{zyn::kCountedObjective, kSaved};
  zyn::MissionObjectiveManagerImpl manager;
  // Comes after the manager it installs, so on destruction the slot is released before the manager
  // goes away.
  zyn::ScopedService<zyn::MissionObjectiveManager> useManager_{zyn::MissionObjectiveManagerSlot(), manager};
  LoggedAwards awards;
  zyn::ScopedService<zyn::ProgressionRewards> useAwards_{zyn::ProgressionRewardsSlot(), awards};
};

TEST_F(ObjectiveNodeTest, AReportSendsStateTextsAndCountsInOrderAndNullForAMissingText) {
  Build(kType, Record().I32(0, kReport).U32(16, kUnknown), 1, 10);
  Press(0);
  EXPECT_TRUE(sent.empty()) << "an objective the manager does not know";

  manager.Find(kRelics)->SetState(MissionObjective::kActive, false);
  // Set directly rather than by advancing, so the report is tested without the control mode: 2 of
  // 3 must come out on outputs 7 and 8.
  manager.Find(kRelics)->count = 2;
  Rebuild(kType, Record().I32(0, kReport).U32(16, kRelics), 1, 10);
  Press(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_FALSE((On(0)[0].words[0] != 0));
  // The objective is active but not complete, so output 1 is set and output 0 is not.
  EXPECT_TRUE((On(1)[0].words[0] != 0));
  // A missing text is sent as the word NULL in a real string, not as a null pointer, so a receiver
  // can still read it.
  EXPECT_STREQ(On(5)[0].string->Text(), "NULL");
  for (uint32_t text : {2u, 3u, 4u, 9u}) EXPECT_NE(On(text)[0].string, nullptr) << text;
  EXPECT_EQ(On(6)[0].AsInt(), kCompletionAward);
  EXPECT_EQ(On(7)[0].AsInt(), 2);
  EXPECT_EQ(On(8)[0].AsInt(), 3);
}

TEST_F(ObjectiveNodeTest, AdvancingByTwoThenOneCompletesOnTheSecondWithItsAwards) {
  Control(kRelics, 0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_EQ(StateOf(kRelics), MissionObjective::kActive);
  Clear();
  // The amount is the value on input 2: 0 + 2 makes 2 of 3, so the objective stays active. The
  // plain signal on input 1 then adds one and reaches 3.
  Press(2, AGValue::Int(2));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(StateOf(kRelics), MissionObjective::kActive);
  Clear();
  Press(1);
  EXPECT_EQ(StateOf(kRelics), MissionObjective::kComplete);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3, 1})) << "the award, then advanced";
  EXPECT_EQ(On(3)[0].AsInt(), kCompletionAward);
  // Two advances leave two awards although the count rose by three, so the step award of 10 is not
  // paid per unit. The award output carried just the completion's 25.
  EXPECT_EQ(awards.calls, (std::vector<std::string>{"10 CompleteObjective node", "25 CompleteObjective node"}));
}

// Saved progress waits for a save under way before each change and marks the campaign
// changed, and its awards count for the campaign; progress that is not saved never waits.
TEST_F(ObjectiveNodeTest, SavedProgressWaitsForTheSaveSystemAndItsAwardsCountForTheCampaign) {
  // The counterpart first: a start and an advance of progress that is not saved must leave all
  // three counters of the save services at zero.
  Control(kRelics, 0);
  Press(1);
  EXPECT_EQ(services.saveWaits, 0u);
  EXPECT_EQ(services.campaignMarks, 0u);
  EXPECT_TRUE(services.campaignAwards.empty());
  // The relics' awards would otherwise stand in front of the saved objective's in the log.
  awards.calls.clear();
  Control(kSaved, 0);
  EXPECT_EQ(services.saveWaits, 1u) << "the start";
  EXPECT_EQ(services.campaignMarks, 1u);
  Press(1);
  Press(1);
  EXPECT_EQ(StateOf(kSaved), MissionObjective::kComplete);
  EXPECT_EQ(services.saveWaits, 3u) << "and each advance";
  EXPECT_EQ(services.campaignMarks, 3u);
  // The fourth change counted, after the start and two advances. It pays nothing: the award list
  // below still has just two entries.
  Press(1);
  EXPECT_EQ(services.campaignMarks, 4u) << "advancing a complete one marks it too";
  EXPECT_EQ(awards.calls,
            (std::vector<std::string>{"10 CompleteObjective node campaign", "25 CompleteObjective node campaign"}));
  EXPECT_EQ(services.campaignAwards, (std::vector<int32_t>{10, 25})) << "in the campaign's statistics";
}

TEST_F(ObjectiveNodeTest, AnObjectiveWithoutACompletionAwardFiresNoAwardOutput) {
  Control(kFirstSub, 0);
  Clear();
  Press(1);
  EXPECT_EQ(StateOf(kFirstSub), MissionObjective::kComplete);
  // The sub-objective's record sets no completion amount, so output 3 stays silent and only the
  // advance is reported.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
}

TEST_F(ObjectiveNodeTest, AnObjectiveThatIsNotRunningRefusesToAdvance) {
  struct Case {
    const char* name;
    int32_t state;
    std::vector<uint32_t> outputs;
  };
  const Case cases[] = {
      {"not started", MissionObjective::kInactive, {5}},
      {"complete", MissionObjective::kComplete, {1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager.Find(kRelics)->SetState(c.state, true);
    // Reset for each row, so that the check for 0 below shows that the refused advance added
    // nothing.
    manager.Find(kRelics)->count = 0;
    Control(kRelics, 1);
    EXPECT_EQ(Outputs(), c.outputs);
    EXPECT_EQ(manager.Find(kRelics)->count, 0);
  }
  EXPECT_TRUE(awards.calls.empty());
  // Not a refusal: for an id that the manager cannot find not even output 5 fires.
  Control(kUnknown, 1);
  EXPECT_TRUE(sent.empty()) << "an unknown objective";
}

TEST_F(ObjectiveNodeTest, StartingASubObjectiveStartsItsPrimaryAndItsLastCompletionAdvancesThePrimary) {
  // The primary is never started by the test itself, so its active state and its place as the
  // current objective must both follow from this start.
  Control(kFirstSub, 0);
  EXPECT_EQ(StateOf(kPrimary), MissionObjective::kActive);
  EXPECT_EQ(StateOf(kFirstSub), MissionObjective::kActive);
  EXPECT_EQ(manager.CurrentObjectiveId(), kPrimary);
  Press(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "a second start of a running objective does nothing";

  Press(1);
  EXPECT_EQ(StateOf(kPrimary), MissionObjective::kActive) << "its second sub-objective is still open";
  // A new node for the other sub-objective; what the first one completed is kept in the manager.
  Control(kSecondSub, 0);
  Press(1);
  EXPECT_EQ(StateOf(kSecondSub), MissionObjective::kComplete);
  // The primary's total is 1, so the single advance it gets once both sub-objectives are complete
  // is enough to complete it, and with that there is no current objective left.
  EXPECT_EQ(StateOf(kPrimary), MissionObjective::kComplete) << "the last sub-objective moves the primary on";
  EXPECT_EQ(manager.CurrentObjectiveId(), zyn::MissionObjectiveManagerImpl::kNoObjective);
}

TEST_F(ObjectiveNodeTest, ShowMakesAPrimaryCurrentAndResetStopsIt) {
  // Input 3 shows, input 0 starts and input 4 resets. Showing and starting are separate: the first
  // changes which objective is current and leaves the state inactive.
  Control(kPrimary, 3);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2}));
  EXPECT_EQ(manager.CurrentObjectiveId(), kPrimary);
  EXPECT_EQ(StateOf(kPrimary), MissionObjective::kInactive) << "showing starts nothing";
  Press(0);
  Clear();
  // The start before this matters: resetting an objective that is already inactive would not show
  // that a running one is stopped.
  Press(4);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{4}));
  EXPECT_EQ(StateOf(kPrimary), MissionObjective::kInactive);
  EXPECT_EQ(manager.CurrentObjectiveId(), zyn::MissionObjectiveManagerImpl::kNoObjective);
}

TEST_F(ObjectiveNodeTest, AWatchFiresTheEventsOfItsObjectiveUntilItIsDestroyed) {
  Build(kType, Record().I32(0, kWatch).U32(16, kRelics), 0, 6);
  // The event number picks the output of the same number. Event 5 fires nothing, even though the
  // node is built with six outputs.
  manager.NotifyNodes(2, kRelics);
  manager.NotifyNodes(3, kRelics);
  manager.NotifyNodes(1, kPrimary);
  manager.NotifyNodes(5, kRelics);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 3})) << "another objective's events and event 5 fire nothing";
  // Mode 7 is none of the three known modes. Building this node destroys the watch, and the
  // notification that follows names the same objective, so a watch still registered with the
  // manager would be reached by it.
  Rebuild(kType, Record().I32(0, 7).U32(16, kRelics), 0, 0);
  manager.NotifyNodes(0, kRelics);
  Drain();
  EXPECT_TRUE(sent.empty()) << "the destroyed watch is no longer told; an unknown mode keeps no ports";
}

}  // namespace objective_node
}  // namespace nodetest
