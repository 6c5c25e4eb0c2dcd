// The objective nag node for the first player while her primary objective runs: its interval
// on unpaused frames, the three stages and their answers, and what the HUD is told.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/map/MissionObjectiveManagerImpl.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/actiongraph/nodes/ScriptedGraphInput.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/game/ui/map/ObjectiveRecords.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace objective_nag_node {

using zyn::AGValue;

constexpr int16_t kType = 62;
constexpr uint32_t kPlayerId = 620, kPrimary = 100;
constexpr float kInterval = 10.0f;
// 300 frames make up the 10 second interval, so a frame stands for a thirtieth of a second, and
// the 150 frames an answer is waited for are 5 seconds. Changing kInterval means changing
// kIntervalFrames with it.
constexpr int kIntervalFrames = 300, kAnswerFrames = 150;
constexpr uint32_t kHintButton = 137;
enum Input : uint32_t { kStart = 0, kStop = 1, kPause = 2, kResume = 3 };
// The values are port numbers, used both to press inputs and to compare outputs, so their order
// has to match the node's ports.
enum Output : uint32_t { kStarted = 0, kStopped = 1, kHintAsked = 2, kLooking = 3, kNagged = 4, kStage = 5 };

/// The HUD's notices to the player, as "event text".
class HudNotices final : public zyn::EventListener {
 public:
  HudNotices(const char* event, const zyn::Instance& player, std::vector<std::string>& log)
      : EventListener(event, &player, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
        event_(event),
        log_(log) {}
  // Both the message and its payload may be missing. A notice with a text is logged as
  // "uiplus_notify objectives", one without as the bare event name, with no trailing space.
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
    const auto* value = static_cast<const AGValue*>(payload);
    log_.push_back(event_ + (value != nullptr && value->string != nullptr ? " " + std::string(value->string->Text()) : ""));
  }

 private:
  std::string event_;
  // Shared by the three listeners, so the notices of different events are kept in the order in
  // which they were sent. The string list must outlive the listeners.
  std::vector<std::string>& log_;
};

class ObjectiveNagNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  ObjectiveNagNodeTest() {
    zyn::InitEventSystem();
    hero_ = &world.Add(kPlayerId);
    hero_->flags |= zyn::Instance::kPlayerFlag;
    record_.Attach(*hero_);
    zyn::GetPlayerList().CreatePlayer(*hero_);
    manager.AddObjective(primary_.Data());
    // The nag counts only while its objective is running, so without this the interval would pass
    // in silence in every test.
    manager.Find(kPrimary)->SetState(zyn::MissionObjective::kActive, true);
    services.input = &input;
    for (const char* event : {"uiplus_notify", "uiplus_notify_hide", "uiplus_hide_objective"})
      notices_.push_back(std::make_unique<HudNotices>(event, *hero_, hud));
  }
  ~ObjectiveNagNodeTest() override {
    // The listeners are dropped first, while the player they were registered for is still in the
    // list.
    notices_.clear();
    zyn::GetPlayerList().Clear();
  }

  // Builds a fresh node, starts it and forgets the outputs of the start, so that a test sees what
  // comes after. The HUD log is not cleared here; tests that go through earlier stages first clear
  // it themselves where that matters.
  void Start(uint8_t keepNagging = 0) {
    Rebuild(kType, Record().F32(0, kInterval).U8(4, keepNagging).U32(28, kPrimary).Size(32), 7, 6);
    Press(kStart);
    Clear();
  }
  void Press(uint32_t input, const AGValue& value = AGValue::Signal()) {
    Write(input, value);
    Drain();
  }
  // Sends the player an event without a payload, in the way the menu and the scripted look report
  // back to the node.
  void Tell(const char* event) {
    zyn::GetEventManager()->SendByName(event, hero_, 0, nullptr, 0);
    Drain();
  }
  // The stage travels as the value on its output, not as a choice of output, so it is read from
  // the first word of each value sent there.
  std::vector<uint32_t> Stages() const {
    std::vector<uint32_t> stages;
    for (const AGValue& v : On(kStage)) stages.push_back(v.words[0]);
    return stages;
  }

  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record_;
  zyn::Instance* hero_ = nullptr;
  ::test::ObjectiveRecord primary_{zyn::kPrimaryObjective, kPrimary};
  zyn::MissionObjectiveManagerImpl manager;
  zyn::ScopedService<zyn::MissionObjectiveManager> useManager_{zyn::MissionObjectiveManagerSlot(), manager};
  ScriptedGraphInput input;
  std::vector<std::string> hud;
  std::vector<std::unique_ptr<HudNotices>> notices_;
};

TEST_F(ObjectiveNagNodeTest, ANagComesAfterTheIntervalOfUnpausedFrames) {
  Rebuild(kType, Record().F32(0, kInterval).U32(28, kPrimary).Size(32), 7, 6);
  Press(kStart);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kStarted, kStage}));
  Clear();
  // One frame short of the interval: 299 frames must be silent and the 300th must nag, which
  // catches a count that is off by one in either direction.
  Frames(kIntervalFrames - 1);
  EXPECT_TRUE(sent.empty());
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kNagged, kStage}));
  EXPECT_EQ(Stages(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(hud, (std::vector<std::string>{"uiplus_notify objectives"}));

  Start();
  Frames(100);
  Press(kPause);
  // 100 frames are counted, 600 pass while paused, and the 200 after resuming bring the count to
  // 300. Had the pause reset the count, the nag would not come yet.
  Frames(2 * kIntervalFrames);
  EXPECT_TRUE(sent.empty()) << "pausing stops the count";
  Press(kResume);
  Frames(kIntervalFrames - 100);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kNagged, kStage}));
}

TEST_F(ObjectiveNagNodeTest, TheStatusMenuAnswersTheListStageAndTheNextNagOffersTheHint) {
  Start();
  Frames(kIntervalFrames);
  // Closing the status menu is the answer to stage 1. It hides the notice and lets the next
  // interval lead to stage 2 instead of repeating the list.
  Tell("uiplus_status_menu_end");
  Clear();
  Frames(kIntervalFrames);
  EXPECT_EQ(Stages(), (std::vector<uint32_t>{2}));
  // The log was never cleared, so it shows the whole exchange: the first notice, its hiding and
  // the hint's offer.
  EXPECT_EQ(hud, (std::vector<std::string>{"uiplus_notify objectives", "uiplus_notify_hide",
                                           "uiplus_notify objectives_hint"}));
}

TEST_F(ObjectiveNagNodeTest, AnUnansweredHintEndsItsWaitAndStopsTheNagUnlessItKeepsNagging) {
  // Both runs go to the unanswered hint in the same way and differ only in the record's byte at
  // offset 4.
  for (uint8_t keep : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(keep));
    Start(keep);
    Frames(kIntervalFrames);
    Tell("uiplus_status_menu_end");
    Frames(kIntervalFrames);
    hud.clear();
    Clear();
    Frames(kAnswerFrames);
    EXPECT_EQ(hud, (std::vector<std::string>{"uiplus_notify_hide", "uiplus_hide_objective primary_objective"}));
    Frames(2 * kIntervalFrames);
    // The outputs were cleared before the answer wait, so for keep 0 this also shows that the end
    // of the wait fires no output. For keep 1 the two further intervals must bring at least one
    // nag.
    EXPECT_EQ(Outputs().empty(), keep == 0) << "a stopped nag nags no more";
  }
}

TEST_F(ObjectiveNagNodeTest, AskingForTheHintMovesToTheLookStage) {
  Start();
  Frames(kIntervalFrames);
  Tell("uiplus_status_menu_end");
  Frames(kIntervalFrames);
  Clear();
  // The button is held for exactly one frame, which is enough for the node to take it as the
  // request.
  input.devices[0].held.insert(kHintButton);
  Frame();
  input.devices[0].held.clear();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kHintAsked}));
  Clear();
  hud.clear();
  // One frame more than the interval: the hint has to end before the count towards the look stage
  // can run.
  Frames(kIntervalFrames + 1);
  EXPECT_EQ(Stages(), (std::vector<uint32_t>{3})) << "without a hint vocal the hint ends at once";
  EXPECT_EQ(hud.back(), "uiplus_notify objectives_show");
}

// Her look-at flag is up from the look's start until its end, or until a stop ends the look.
TEST_F(ObjectiveNagNodeTest, TheLookStageHoldsHerLookAtFlagWhileSheLooks) {
  // The flag has two ways down, the end of the look and a stop of the node, and each is tried from
  // a newly started nag.
  for (bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped" : "ended");
    Start();
    Frames(kIntervalFrames);
    Tell("uiplus_status_menu_end");
    Frames(kIntervalFrames);
    // From here to the extra frame below, the hint is asked for and the interval passes, which
    // brings the nag to stage 3.
    input.devices[0].held.insert(kHintButton);
    Frame();
    input.devices[0].held.clear();
    Frames(kIntervalFrames + 1);
    const zyn::Player& player = *zyn::GetPlayerList().GetPlayer(0);
    EXPECT_EQ(player.lookAtFlag, 0) << "the look stage is nagged, not yet looked at";
    Clear();
    // The stage alone leaves the flag at 0; it is this event that raises it and fires the looking
    // output.
    Tell("evEnterLookAtScriptedTarget");
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kLooking}));
    EXPECT_EQ(player.lookAtFlag, 1);
    if (stopped) Press(kStop);
    else Tell("evExitLookAtScriptedTarget");
    EXPECT_EQ(player.lookAtFlag, 0);
  }
}

TEST_F(ObjectiveNagNodeTest, AnObjectiveThatStopsRunningStopsTheNag) {
  Start();
  manager.Find(kPrimary)->SetState(zyn::MissionObjective::kComplete, true);
  Frames(2 * kIntervalFrames);
  EXPECT_TRUE(sent.empty());
  // The same manager serves the whole test, so the objective has to run again before the second
  // half can nag.
  manager.Find(kPrimary)->SetState(zyn::MissionObjective::kActive, true);
  Start();
  Frames(kIntervalFrames);
  Clear();
  hud.clear();
  Press(kStop);
  // Stopping also sends the stage once more, still 1 because the list notice was waiting for its
  // answer.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kStopped, kStage}));
  EXPECT_EQ(Stages(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(hud, (std::vector<std::string>{"uiplus_notify_hide"})) << "a waiting nag hides its notice";
}

}  // namespace objective_nag_node
}  // namespace nodetest
