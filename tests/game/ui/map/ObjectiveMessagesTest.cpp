// Objective messages to the HUD instance: the events of each kind, one message per channel
// until the HUD says it is hidden, equal requests once, and requests of a gone instance; and
// the display text an objective gives the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/file/LocalizedText.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/game/ui/HudEventRecorders.h"
#include "tests/game/ui/map/ObjectiveRecords.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/script/LocalsTableWriter.h"

namespace zyn::test {
namespace objective_messages_test {

constexpr uint32_t kHudId = 77;
constexpr uint32_t kPrimary = 10, kSub = 11, kRelics = 20, kQuiet = 30;
// Text ids are indices into the strings the fixture writes: 1 is "Find the keep", 4 is "Relics".
// Index 0 is the empty text.
constexpr uint16_t kPrimaryTitle = 1, kSubTitle = 2, kRelicsTitle = 3, kRelicsText = 4, kDone = 5, kDescription = 6;

class ObjectiveMessagesTest : public ::testing::Test {
 protected:
  // The event system is up before anything listens, and the text file is added before the table is
  // loaded. The members are already built when this body runs, so top_ has put files_ in place by
  // then.
  ObjectiveMessagesTest() {
    InitEventSystem();
    packer::LocalsTableSource locals;
    locals.strings = {"", "Find the keep", "Open the gate", "Relic hunt", "Relics", "All found", "Far north"};
    files_.Add("local\\locals.bin", packer::WriteLocalsTable(locals));
    LoadLocalizationTable();
    primary_.Title(kPrimaryTitle).Description(kDescription).Image("ui\\keep");
    // The sub-objective has a total above 1 and a count text, so it can show progress although it
    // belongs to a primary.
    primary_.AddSubObjective(::test::ObjectiveRecord(kSubObjective, kSub).Title(kSubTitle).Total(5).CountText(kRelicsText));
    manager_.AddObjective(primary_.Data());
    manager_.AddObjective(relics_.Title(kRelicsTitle).Description(kDescription).Total(3).CountText(kRelicsText)
                              .CompletionText(kDone).Data());
    manager_.AddObjective(quiet_.Hidden().Data());
    // All watchers append to the same sent_, so its lines stand in the order the events were sent
    // across the different names.
    for (const char* name : kWatched) watchers_.push_back(std::make_unique<EventTexts>(name, hud_, sent_));
  }
  // Runs while the members still exist: the watchers and the manager's listeners leave first, then
  // the event system gets one more update, and the text table goes last.
  ~ObjectiveMessagesTest() override {
    watchers_.clear();
    manager_.DropMessageListeners();
    UpdateEventSystem(0.0f, 0.0f);
    UnloadLocalizationTable();
  }
  // Plays the HUD's part by reporting that its message is hidden, which is what lets a waiting
  // request be shown on the next Update.
  void Hidden() { GetEventManager()->SendByName(MissionObjectiveManagerImpl::kHiddenEvent, &hud_, 0, nullptr, 0); }
  /// The object types shown since the last call.
  std::vector<std::string> Shown() {
    // The prefix "uiplus_objective_type=" is 22 characters long, hence substr(22). Clearing sent_
    // also drops the text lines, so a test that needs those must read them before calling this.
    std::vector<std::string> types;
    for (const std::string& line : sent_)
      if (line.rfind("uiplus_objective_type=", 0) == 0) types.push_back(line.substr(22));
    sent_.clear();
    return types;
  }

  // Only these names reach sent_. Other events, such as the pickup counts, need a recorder of
  // their own.
  static constexpr const char* kWatched[] = {"uiplus_objective_type", "uiplus_objective_primary_title",
                                             "uiplus_objective_subobjective_title", "uiplus_objective_secondary_title",
                                             "uiplus_objective_secondary_desc", "uiplus_objective_image_path"};
  MemoryFileSystem files_;
  ScopedTopFileSystem top_{&files_};
  ::test::InstanceWorld world_;
  Instance& hud_ = world_.Add(kHudId);
  ::test::ObjectiveRecord primary_{kPrimaryObjective, kPrimary};
  ::test::ObjectiveRecord relics_{kCountedObjective, kRelics};
  ::test::ObjectiveRecord quiet_{kCountedObjectiveAlt, kQuiet};
  MissionObjectiveManagerImpl manager_;
  // Must stay above watchers_: members are destroyed in reverse order, and the watchers write into
  // this vector.
  std::vector<std::string> sent_;
  std::vector<std::unique_ptr<EventTexts>> watchers_;
};

TEST_F(ObjectiveMessagesTest, APrimaryObjectiveShowsItsTextsAndTheNextWaitsUntilItIsHidden) {
  // Makes the sub-objective the active one, which is why its title appears in the primary's
  // message.
  manager_.Find(kSub)->SetState(MissionObjective::kActive, true);
  manager_.QueueMessage(kObjectiveFullMessage, &hud_, kPrimary);
  manager_.QueueMessage(kObjectiveFullMessage, &hud_, kPrimary);  // equal: once
  manager_.QueueMessage(kObjectiveFullMessage, &hud_, 999);       // unknown: nothing
  // Two requests are now waiting, one for the primary and one for its sub-objective; the repeated
  // and the unknown one left nothing behind.
  manager_.QueueMessage(kObjectiveFullMessage, &hud_, kSub);
  manager_.Update();
  // The type comes after all the texts. The second message, further down, has the same titles but
  // no image path.
  EXPECT_EQ(sent_, (std::vector<std::string>{
                       "uiplus_objective_primary_title=Find the keep", "uiplus_objective_subobjective_title=Open the gate",
                       "uiplus_objective_image_path=ui\\keep", "uiplus_objective_type=primary_objective"}));
  sent_.clear();
  manager_.Update();
  EXPECT_TRUE(Shown().empty()) << "the main channel waits for the HUD";
  Hidden();
  manager_.Update();
  EXPECT_EQ(sent_, (std::vector<std::string>{"uiplus_objective_primary_title=Find the keep",
                                             "uiplus_objective_subobjective_title=Open the gate",
                                             "uiplus_objective_type=primary_objective"}))
      << "a sub-objective of a primary updates the primary's message";
  sent_.clear();
  // A third hidden report frees the channel again, so an empty result means the queue is empty and
  // not merely blocked.
  Hidden();
  manager_.Update();
  EXPECT_TRUE(Shown().empty()) << "the equal request was queued once";
}

TEST_F(ObjectiveMessagesTest, ProgressOfASubObjectiveReadsItsCountOfItsTotal) {
  // A count of 2, a total of 5 and the count text "Relics" give "2/5 Relics", sent in place of the
  // sub-objective's title.
  manager_.Find(kSub)->count = 2;
  manager_.QueueMessage(kObjectiveProgressMessage, &hud_, kSub);
  manager_.Update();
  EXPECT_EQ(sent_, (std::vector<std::string>{"uiplus_objective_primary_title=Find the keep",
                                             "uiplus_objective_subobjective_title=2/5 Relics",
                                             "uiplus_objective_type=primary_objective"}));
  // Without this the main channel would still be taken, and the completion below would wait
  // instead of being shown.
  Hidden();
  sent_.clear();
  // Its completion, with a total above 1, is its progress again.
  manager_.QueueMessage(kObjectiveCompletionMessage, &hud_, kSub);
  manager_.Update();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"primary_objective"}));
}

TEST_F(ObjectiveMessagesTest, ACountedObjectiveShowsOnBothChannelsAndNeitherStaysBlocked) {
  EventNumbers count("uiplus_pickup_count", hud_);
  EventNumbers total("uiplus_pickup_max_count", hud_);
  manager_.Find(kRelics)->count = 1;
  // One request for a counted objective is shown once on each channel, so every recorder below
  // hears its number twice.
  manager_.QueueMessage(kObjectiveProgressMessage, &hud_, kRelics);
  manager_.Update();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"secondary_objective_update", "secondary_objective_update"}))
      << "the main and the secondary channel";
  EXPECT_EQ(count.numbers, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(total.numbers, (std::vector<int32_t>{3, 3}));
  Hidden();  // frees both channels
  manager_.QueueMessage(kObjectiveCompletionMessage, &hud_, kRelics);
  // Queued behind the completion, which takes the main channel in the same Update, so this one
  // appears only after the next hidden report.
  manager_.QueueMessage(kObjectiveFullMessage, &hud_, kPrimary);
  manager_.Update();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"secondary_objective_complete", "secondary_objective_complete"}));
  Hidden();
  manager_.Update();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"primary_objective"})) << "the main channel was released";
  // Two for the progress, two for the completion and one for the primary, which uses the main
  // channel only.
  EXPECT_EQ(manager_.Tally().messagesShown, 5u) << "a message a channel";
}

TEST_F(ObjectiveMessagesTest, HiddenObjectivesAndGoneInstancesLeaveTheChannelFree) {
  manager_.QueueMessage(kObjectiveFullMessage, &hud_, kQuiet);
  manager_.QueueMessage(kObjectiveProgressMessage, &hud_, kPrimary);  // a primary has no progress
  Instance& gone = world_.Add(kHudId + 1);
  manager_.QueueMessage(kObjectiveFullMessage, &gone, kPrimary);
  // The slot is freed after the request was queued, so the instance is already gone when Update
  // gets to it.
  FreeInstanceSlot(gone.handle.slotIndex);
  manager_.QueueMessage(kObjectiveFullMessage, &hud_, kRelics);
  // A single Update passes over three requests that show nothing and still shows the fourth, so
  // none of them held the channel.
  manager_.Update();
  // Looked up before Shown(), which empties sent_.
  EXPECT_NE(std::find(sent_.begin(), sent_.end(), "uiplus_objective_secondary_desc=Far north"), sent_.end());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"secondary_objective_start", "secondary_objective_start"}));
  EXPECT_EQ(manager_.Tally().messagesShown, 2u) << "requests that show nothing are not counted";
  // Removes the objectives and the listener for the hidden event, so the report below reaches
  // nobody.
  manager_.Clear();
  EXPECT_EQ(manager_.ObjectiveCount(), 0u);
  Hidden();  // no listener left
  manager_.Update();
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ObjectiveMessagesTest, TheDisplayTextIsTheNameWithTheCountWhileMoreThanOneStepIsCounted) {
  manager_.Find(kRelics)->count = 2;
  manager_.Find(kSub)->count = 4;
  // Here the count follows the name, as in "Relic hunt 2/3", whereas a progress message puts it in
  // front of the count text.
  const struct {
    uint32_t id;
    const char* text;
  } cases[] = {
      {kPrimary, "Find the keep"},   // a single step: the name alone
      {kRelics, "Relic hunt 2/3"},
      {kSub, "Open the gate 4/5"},
      {kQuiet, ""},                  // no name: nothing to show
  };
  for (const auto& c : cases) EXPECT_EQ(manager_.Find(c.id)->GetDisplayText(), c.text) << c.id;
}

}  // namespace objective_messages_test
}  // namespace zyn::test
