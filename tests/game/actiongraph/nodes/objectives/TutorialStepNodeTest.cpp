// The tutorial step node for a player with her input-action table, against the game's
// objective manager holding tutorials of each display type: when a tutorial shows, how it
// holds the input, pauses the game and ends, its pages, and the query of its state.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/npc/BattleConductor.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/regions/RegionManager.h"
#include "engine/file/FileSystem.h"
#include "engine/file/LocalizedText.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"
#include "game/ui/map/TutorialSettings.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/actiongraph/nodes/ScriptedGraphInput.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/game/ui/map/ObjectiveRecords.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/script/LocalsTableWriter.h"

namespace nodetest {
namespace tutorial_step_node {

using zyn::AGValue;
using zyn::MissionObjective;
using zyn::TutorialSettings;

// Drives one node type in three modes, a prompt, a paged prompt and a query, and checks its
// outputs, the tutorial's state in the manager and its effects on input, HUD and battle flags. The
// fixture registers five tutorials with a real objective manager and logs the HUD events sent for
// the player. A test builds the node with BuildStep, shows the tutorial with Press, then lets
// frames pass or holds an action with PressAction. The player list, the battle conductor and the
// file system are shared by the whole process, so what a test changes there has to be put back.
constexpr int16_t kType = 63;
constexpr uint32_t kPlayerId = 630;
constexpr uint32_t kAction = 17;  // a free type's action, so a restriction leaves its press working
constexpr uint32_t kSecondAction = 40;
// Long enough for a one-frame press to fall inside the delay: PressAction uses up one frame of the
// three.
constexpr uint32_t kDelayFrames = 3;
enum Mode : int32_t { kPrompt = 0, kPaged = 1, kQuery = 2 };
enum Input : uint32_t { kShow = 0, kEnd = 1, kCompleteNow = 4, kNextPage = 5, kPause = 6, kResume = 7 };
enum Output : uint32_t { kShown = 0, kNotShown = 1, kCompleted = 2, kPaused = 3 };
// A paged node reports its second page on output 2, so its completion moves to output 3. In a
// prompt node the same two numbers mean completed and paused, so the constants must match the mode
// that was built.
constexpr uint32_t kSecondPage = 2, kPagedCompleted = 3;

/// A tutorial record with its extra record.
::test::ObjectiveRecord Tutorial(uint32_t id, uint32_t display, int32_t largest, bool twoPages = false) {
  ::test::ObjectiveRecord record(zyn::kPrimaryObjective, id, zyn::ObjectiveData::kTutorialBytes);
  // The tutorial settings sit in an extra record inside the objective's bytes, so their offsets
  // are relative to this position. The flag byte set below marks the extra record as present.
  const uint32_t at = zyn::ObjectiveData::kExtraRecordAt;
  record.PutByte(zyn::ObjectiveData::kExtraFlagAt, 1)
      .Put(at + TutorialSettings::kDisplayTypeAt, display)
      .Put(at + TutorialSettings::kActionAt, kAction)
      .Put(at + TutorialSettings::kLargestShowingsAt, static_cast<uint32_t>(largest))
      .Put(at + TutorialSettings::kSecondActionAt, kSecondAction)
      .PutByte(at + TutorialSettings::kSecondPageAt, twoPages ? 1 : 0);
  return record;
}

/// The "uiplus_" events the player's instance is sent, by name.
class HudEvents final : public zyn::EventListener {
 public:
  // The log is held by reference and shared by the listeners, so it shows the order of events
  // across different names. It has to outlive them.
  HudEvents(const char* event, const zyn::Instance& player, std::vector<std::string>& log)
      : EventListener(event, &player, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
        event_(event),
        log_(log) {}
  void HandleEvent(zyn::EventId, zyn::Msg*) override { log_.push_back(event_); }

 private:
  std::string event_;
  std::vector<std::string>& log_;
};

// Member order matters here. The tutorial records come before the manager that is given their
// data, useManager_ comes after the manager it refers to, and hud comes before the listeners that
// write to it, so the later ones are destroyed first.
class TutorialStepNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  enum Id : uint32_t { kSystemic = 40, kPlain = 41, kTraining = 42, kOnce = 43, kTwoPages = 44, kCompletion = 47, kUnknown = 99 };

  // The event system is set up before the listeners are created. The player needs both her
  // instance flag and an entry in the player list, because the tests look her up there as player
  // 0.
  TutorialStepNodeTest() {
    zyn::InitEventSystem();
    hero_ = &world.Add(kPlayerId);
    hero_->flags |= zyn::Instance::kPlayerFlag;
    record_.Attach(*hero_);
    zyn::GetPlayerList().CreatePlayer(*hero_);
    services.input = &input;
    table = &input.TableOf(*hero_);
    for (::test::ObjectiveRecord* r : {&systemic_, &plain_, &training_, &once_, &twoPages_}) manager.AddTutorial(r->Data());
    for (const char* event : {"uiplus_message_label", "uiplus_systemic_tutorial", "uiplus_tutorial",
                              "uiplus_tutorial_end", "uiplus_training_tutorial_start",
                              "uiplus_systemic_tutorial_cancel_early"})
      listeners_.push_back(std::make_unique<HudEvents>(event, *hero_, hud));
  }
  // The listeners go first, while the instance and the log they refer to still exist. The list and
  // the conductor's flags would otherwise carry over into the next test.
  ~TutorialStepNodeTest() override {
    listeners_.clear();
    zyn::GetPlayerList().Clear();
    ::BattleConductor::Get().controlFlags = conductorFlags_;
  }

  // Builds a fresh node for the mode with matching input and output counts: 1 and 3 for a query, 8
  // and 4 for a prompt, 10 and 4 for a paged prompt. The restriction and the delay are written
  // twice, at 96 and 100 and again at 176 and 180, so both places hold the same values.
  void BuildStep(int32_t mode, uint32_t id, uint8_t restrict = 0, uint8_t force = 0) {
    Record record;
    record.I32(0, mode).U32(4, kPlayerId).U32(24, id).U8(96, restrict).U32(100, kDelayFrames).U8(104, force);
    record.U8(176, restrict).U32(180, kDelayFrames).Size(184);
    Rebuild(kType, record, mode == kQuery ? 1 : mode == kPrompt ? 8 : 10, mode == kQuery ? 3 : 4);
  }
  void Press(uint32_t input, const AGValue& value = AGValue::Signal()) {
    Write(input, value);
    Drain();
  }
  // Holds the action for exactly one frame and then lets go, so two calls in a row are two
  // separate presses and not one long hold.
  void PressAction(uint32_t action) {
    input.devices[0].held.insert(action);
    Frame();
    input.devices[0].held.clear();
  }
  MissionObjective& Of(uint32_t id) { return *manager.Find(id); }

  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record_;
  zyn::Instance* hero_ = nullptr;
  ::test::ObjectiveRecord systemic_ = Tutorial(kSystemic, TutorialSettings::kSystemicMessage, -1);
  ::test::ObjectiveRecord plain_ = Tutorial(kPlain, TutorialSettings::kPrompt, -1);
  ::test::ObjectiveRecord training_ = Tutorial(kTraining, TutorialSettings::kTrainingPrompt, -1);
  ::test::ObjectiveRecord once_ = Tutorial(kOnce, TutorialSettings::kPrompt, 1);
  ::test::ObjectiveRecord twoPages_ = Tutorial(kTwoPages, TutorialSettings::kPrompt, -1, true);
  zyn::MissionObjectiveManagerImpl manager;
  zyn::ScopedService<zyn::MissionObjectiveManager> useManager_{zyn::MissionObjectiveManagerSlot(), manager};
  ScriptedGraphInput input;
  ScriptedActionTable* table = nullptr;
  std::vector<std::string> hud;
  std::vector<std::unique_ptr<HudEvents>> listeners_;
  // The initializer runs before the constructor's body and before the test, so it keeps the flags
  // as they were for the destructor to restore.
  uint8_t conductorFlags_ = ::BattleConductor::Get().controlFlags;
};

TEST_F(TutorialStepNodeTest, AQueryReadsTheStateAndTheActionOfAKnownTutorialOnly) {
  Of(kPlain).SetState(MissionObjective::kComplete, true);
  BuildStep(kQuery, kPlain);
  Press(0);
  // For a completed tutorial output 0 carries zero, output 1 a non-zero word and output 2 the
  // action, 17.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(On(0)[0].words[0], 0u);
  EXPECT_NE(On(1)[0].words[0], 0u);
  EXPECT_EQ(On(2)[0].words[0], kAction);
  BuildStep(kQuery, kUnknown);
  Press(0);
  // An unknown id sends nothing at all, not even zeros, so a graph can't mistake it for a tutorial
  // in some state.
  EXPECT_TRUE(sent.empty());
}

TEST_F(TutorialStepNodeTest, APictureWithoutItsFileIsNotAskedForAndThePromptStillShows) {
  constexpr uint32_t kPictured = 45;
  ::test::ObjectiveRecord pictured = Tutorial(kPictured, TutorialSettings::kPrompt, -1);
  const std::string picture = "bow_practice";
  for (uint32_t i = 0; i < picture.size(); ++i)
    pictured.PutByte(zyn::ObjectiveData::kImagePathAt + i, static_cast<uint8_t>(picture[i]));
  manager.AddTutorial(pictured.Data());
  zyn::test::MemoryFileSystem files;  // holds no picture
  zyn::FileSystem* previous = zyn::GetFileSystem();
  zyn::SetFileSystem(&files);
  // The image list belongs to the shared menu manager and may already hold entries, so the test
  // compares counts and doesn't expect zero.
  const uint32_t images = zyn::GetMenuManagerImpl().Images().Count();
  BuildStep(kPrompt, kPictured);
  Press(kShow);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kShown}));
  EXPECT_EQ(zyn::GetMenuManagerImpl().Images().Count(), images) << "the loader would stop the game for a missing file";
  // The prompt is ended before the file system is switched back, so the node doesn't go on running
  // against a different one.
  Press(kEnd);
  zyn::SetFileSystem(previous);
}

TEST_F(TutorialStepNodeTest, APromptWaitsForItsActionPastTheDelayThenEndsAndGivesTheInputBack) {
  BuildStep(kPrompt, kPlain, 1);
  Press(kShow);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kShown}));
  EXPECT_EQ(Of(kPlain).State(), MissionObjective::kActive);
  EXPECT_EQ(input.types[0], 0);
  // Uses count because reading types[2] would insert the entry whose absence is being checked.
  EXPECT_EQ(input.types.count(2), 0u) << "type 2 is left alone while the filter waits";
  EXPECT_EQ(::BattleConductor::Get().controlFlags & ::BattleConductor::kAttacksOnPlayers, 0);
  const zyn::Player& player = *zyn::GetPlayerList().GetPlayer(0);
  EXPECT_EQ(player.inTutorial, 1);
  Clear();
  // This press takes the first of the three delay frames. The three frames run after it carry the
  // page past its delay, so the same press then completes the tutorial.
  PressAction(kAction);
  EXPECT_TRUE(sent.empty()) << "a press within the page's delay does not count";
  Frames(kDelayFrames);
  EXPECT_EQ(input.types[19], static_cast<int32_t>(kAction)) << "past the delay type 19 carries the action";
  PressAction(kAction);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kCompleted}));
  EXPECT_EQ(Of(kPlain).State(), MissionObjective::kInactive) << "a tutorial without a limit may show again";
  // The restriction had set type 0 to 0. Completion puts it back to -1 and clears type 19, so the
  // player isn't left with filtered input.
  EXPECT_EQ(input.types[0], -1);
  EXPECT_EQ(input.types[19], 0);
  EXPECT_NE(::BattleConductor::Get().controlFlags & ::BattleConductor::kAttacksOnPlayers, 0);
  EXPECT_EQ(hud, (std::vector<std::string>{"uiplus_tutorial", "uiplus_tutorial_end"}));
  EXPECT_EQ(player.inTutorial, 0);

  // Shows the same tutorial again to take the other way out, through the end input and not the
  // action. The player's inTutorial mark must be cleared on both paths.
  Press(kShow);
  EXPECT_EQ(player.inTutorial, 1);
  Press(kEnd);
  EXPECT_EQ(player.inTutorial, 0) << "an end before the action gives her back too";
}

TEST_F(TutorialStepNodeTest, AUsedUpTutorialShowsOnlyWhenForced) {
  struct Case {
    const char* name;
    uint8_t force;
    std::vector<uint32_t> outputs;
  };
  const Case cases[] = {{"used up", 0, {kNotShown}}, {"forced", 1, {kShown}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Of(kOnce).SetState(MissionObjective::kInactive, true);
    // One showing against a limit of one makes the tutorial used up. State and count are set again
    // for each case because both cases share one tutorial object.
    static_cast<zyn::MissionTutorial&>(Of(kOnce)).shownCount = 1;
    BuildStep(kPrompt, kOnce, 0, c.force);
    Press(kShow);
    EXPECT_EQ(Outputs(), c.outputs);
  }
  Clear();
  // The forced case ran last, so its node is still built and showing when this input arrives.
  Press(kCompleteNow);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kCompleted}));
  EXPECT_EQ(Of(kOnce).State(), MissionObjective::kComplete) << "its showings are used up";
}

/// The texts of one "uiplus_" event the player's instance is sent.
class HudTexts final : public zyn::EventListener {
 public:
  HudTexts(const char* event, const zyn::Instance& player, std::vector<std::string>& log)
      : EventListener(event, &player, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate), log_(log) {}
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    const auto* value = static_cast<const AGValue*>(msg != nullptr ? msg->GetPayload() : nullptr);
    // A missing payload or string is logged as an empty text, so the event still counts in the
    // comparison and no null pointer is followed.
    log_.push_back(value != nullptr && value->string != nullptr ? value->string->Text() : "");
  }

 private:
  std::vector<std::string>& log_;
};

// Only the tutorial the regions name for the completion gets the percent in its description,
// and a text from the data is never used as a format.
TEST_F(TutorialStepNodeTest, TheCompletionTutorialsDescriptionCarriesTheCompletionPercent) {
  constexpr uint16_t kPercentText = 1;
  zyn::test::MemoryFileSystem files;
  packer::LocalsTableSource locals;
  locals.keys = {-1, 1};
  // The text holds a %s besides the percent. If it were used as a format, the %s would ask for an
  // argument that isn't there; the expected result keeps it as written and turns %d%% into 0%.
  locals.strings = {"", "%s found %d%% of it"};
  files.Add("local\\locals.bin", packer::WriteLocalsTable(locals));
  zyn::FileSystem* previous = zyn::GetFileSystem();
  zyn::SetFileSystem(&files);
  zyn::LoadLocalizationTable();
  constexpr uint32_t kOther = 46;
  ::test::ObjectiveRecord completion = Tutorial(kCompletion, TutorialSettings::kSystemicMessage, -1);
  ::test::ObjectiveRecord other = Tutorial(kOther, TutorialSettings::kSystemicMessage, -1);
  manager.AddTutorial(completion.Description(kPercentText).Data());
  manager.AddTutorial(other.Description(kPercentText).Data());
  zyn::RegionManager& regions = zyn::RegionManager::GetInstance();
  regions.SetTutorialIds(kCompletion, 0);
  std::vector<std::string> texts;
  HudTexts descriptions("uiplus_message_desc", *hero_, texts);
  // The cast gives both ids one type, which the braced list needs because kCompletion is an
  // enumerator and kOther a plain integer. The order of the ids is also the order of the expected
  // texts.
  for (uint32_t id : {static_cast<uint32_t>(kCompletion), kOther}) {
    BuildStep(kPrompt, id);
    Press(kShow);
    Press(kEnd);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"%s found 0% of it", "%s found %d%% of it"}));
  // Undoes the setup in reverse: the table is unloaded while the file system it was loaded from is
  // still in place, and the local file system is replaced before it is destroyed.
  regions.SetTutorialIds(0, 0);
  zyn::UnloadLocalizationTable();
  zyn::SetFileSystem(previous);
}

TEST_F(TutorialStepNodeTest, ASystemicMessageIsThreeHudEventsAndItsEndCancelsItEarly) {
  BuildStep(kPrompt, kSystemic);
  Press(kShow);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kShown}));
  Press(kEnd);
  EXPECT_EQ(hud, (std::vector<std::string>{"uiplus_message_label", "uiplus_systemic_tutorial",
                                           "uiplus_systemic_tutorial_cancel_early"}));
}

TEST_F(TutorialStepNodeTest, ATrainingPromptEndedEarlyFadesOutOverHalfASecond) {
  BuildStep(kPrompt, kTraining);
  Press(kShow);
  Clear();
  Frames(10);
  Press(kEnd);
  EXPECT_TRUE(sent.empty()) << "an end only starts the fade";
  // Half a second is about 15 frames here: nothing is sent after 14, and the completion is there
  // after 16.
  Frames(14);
  EXPECT_TRUE(sent.empty());
  Frames(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kCompleted}));

  BuildStep(kPrompt, kTraining);
  Press(kShow);
  Clear();
  // Five seconds are about 150 frames at the same rate, so 148 are still too few and 151 are
  // enough.
  Frames(148);
  EXPECT_TRUE(sent.empty());
  Frames(3);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kCompleted})) << "left alone it ends after five seconds";
}

TEST_F(TutorialStepNodeTest, PausingFreezesTheGameOnceAndReportsIt) {
  BuildStep(kPrompt, kPlain);
  Press(kShow);
  Clear();
  Press(kPause);
  Press(kPause);
  Press(kResume);
  // The second pause adds no freeze of its own, so one resume is enough to undo both presses. The
  // pause output still answers all three presses, with 1, 1 and 0.
  EXPECT_EQ(services.freezes, (std::vector<int32_t>{3, -4}));
  std::vector<uint32_t> paused;
  for (const AGValue& v : On(kPaused)) paused.push_back(v.words[0]);
  EXPECT_EQ(paused, (std::vector<uint32_t>{1, 1, 0}));
  Press(kEnd);
  EXPECT_EQ(Of(kPlain).State(), MissionObjective::kInactive) << "an ended prompt no longer runs";
  EXPECT_EQ(hud.back(), "uiplus_tutorial_end");
}

TEST_F(TutorialStepNodeTest, APagedPromptTurnsToItsSecondPageThenCompletes) {
  BuildStep(kPaged, kPlain);
  Press(kShow);
  EXPECT_TRUE(sent.empty()) << "a one-page tutorial is not a paged node's";
  BuildStep(kPaged, kTwoPages);
  Press(kShow);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kShown}));
  // The next-page input turns the page without the first page's action having been pressed.
  Press(kNextPage);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kShown, kSecondPage}));
  // Lets the second page's own delay pass first. Otherwise the silence after the next press could
  // come from the delay and not from the wrong action.
  Frames(kDelayFrames);
  PressAction(kAction);
  EXPECT_EQ(Outputs().size(), 2u) << "the second page waits for its own action";
  PressAction(kSecondAction);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kShown, kSecondPage, kPagedCompleted}));
}

TEST_F(TutorialStepNodeTest, ARemovedTutorialIsForgotten) {
  BuildStep(kPrompt, kPlain);
  Press(kShow);
  Clear();
  // The event takes the id by address and size, and an enumerator has no address, so it is copied
  // to a variable.
  const uint32_t id = kPlain;
  zyn::GetEventManager()->SendByName("Objective_Getting_Removed_UsedByCodeOnly", nullptr, sizeof id, &id, 0);
  // Goes past the delay so that the press would have completed a tutorial that was still showing.
  Frames(kDelayFrames + 1);
  PressAction(kAction);
  Press(kCompleteNow);
  EXPECT_TRUE(sent.empty());
}

}  // namespace tutorial_step_node
}  // namespace nodetest
