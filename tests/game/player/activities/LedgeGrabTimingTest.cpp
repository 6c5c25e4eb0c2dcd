// The ledge-grab timing prompt: its delay, the press that must reach entry 170, the window of
// the difficulty table (50 frames without one), the no-prompt markup, and the target
// refreshes beside it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/markup/Markup.h"
#include "game/player/activities/markup/LedgeGrabTiming.h"
#include "game/player/services/presentation/PlayerGrabPromptService.h"
#include "game/player/services/world/PlayerMarkupReads.h"
#include "tests/game/player/conditions/StatusConditionRig.h"

namespace ledge_grab_timing_test {

using test_activities::BoundHandler;
using test_activities::Role;
using test_conditions::HookRig;
using zyn::LedgeGrabTimingState;

// Stands in for the prompt service and records what the grab handlers ask of it. Begin and End
// flip active, which IsActive reports back, so the handlers see the effect of their own earlier
// calls from one Run to the next.
class FakePrompts final : public zyn::PlayerGrabPromptService {
 public:
  void Begin(zyn::Instance&, const zyn::GrabPromptSettings& s) override {
    active = true;
    begun.push_back(s);
  }
  void End(zyn::Instance&) override {
    active = false;
    ++ends;
  }
  bool IsActive(zyn::Instance&) override { return active; }
  void SetPosition(zyn::Instance&, const zyn::Vector3& p) override { positions.push_back(p); }
  // False leaves *frames unwritten, so the caller has to bring its own default, and with window at
  // -1 the prompt gets 50 frames. Zero would count as a table value here, not as a missing one.
  bool GrabWindow(int32_t* frames) override {
    if (window < 0) return false;
    *frames = window;
    return true;
  }
  bool active = false;
  int ends = 0;
  int32_t window = -1;  ///< no difficulty table
  std::vector<zyn::GrabPromptSettings> begun;
  std::vector<zyn::Vector3> positions;
};

// Dynamic flag bit 3 is set on whatever markup is asked about. StaticFlags fails without writing
// its outputs, so the no-prompt result comes from the dynamic word alone.
class NoPromptMarkups final : public zyn::PlayerMarkupReads {
 public:
  bool DynamicFlags(const zyn::Markup&, uint32_t* word) override {
    *word = 1u << 3;
    return true;
  }
  bool StaticFlags(const zyn::Markup&, uint32_t*, uint32_t*) override { return false; }
  uint64_t ReservationTime(const zyn::Markup&) override { return 0; }
  bool OwnerDataFlag1(const zyn::Instance&) override { return false; }
  uint64_t SessionTimeMs() override { return 0; }
};

// Starts with a grab requested but not yet entered: entry 137 gives a delay of 15 frames and the
// play clock stands at 1000 ms. Tests call Enter first, then move time on through Run.
class TimingRig : public HookRig {
 public:
  static constexpr uint32_t kEnteredAt = 1000;
  TimingRig() : usePrompts_(zyn::PlayerGrabPromptServiceSlot(), prompts) {
    clock.playMs = kEnteredAt;
    SetInt(137, 15);
    player->grabRequest = zyn::Player::kGrabRequested;
  }
  /// Frames in the state: the time in state and the play clock move on together.
  void Run(float frames) {
    sc->timeInState += frames;
    // At 30 frames a second, 14 frames give 1000 + 466.67 + 0.5, cut to 1467 ms, and 15 give 1500
    // ms, exactly the prompt start. Working from the total time in state keeps rounding from
    // adding up over several Runs.
    clock.playMs = kEnteredAt + static_cast<uint32_t>(sc->timeInState * 1000.0f / 30.0f + 0.5f);
    zyn::LedgeGrabTiming_Update(sc);
  }
  // The record stays down at this value until Grab is called again, so a press is still there in
  // later Runs.
  void Grab(float value) {
    controls.records[126].flags = zyn::PlayerControlRecord::kDown;
    controls.records[126].value = value;
  }
  uint32_t State() const { return sc->work.grabTiming.grabState; }

  FakePrompts prompts;

 private:
  zyn::ScopedService<zyn::PlayerGrabPromptService> usePrompts_;
};

// The other tests in this file call the handlers directly, so a wrong entry or role in the
// controller's table would show up here alone.
TEST(LedgeGrabTiming, BoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 54, Role::kEnter), &zyn::LedgeGrabTiming_Enter);
  EXPECT_EQ(BoundHandler(0, 54, Role::kContinue), &zyn::LedgeGrabTiming_Continue);
  EXPECT_EQ(BoundHandler(0, 54, Role::kUpdate), &zyn::LedgeGrabTiming_Update);
  EXPECT_EQ(BoundHandler(0, 54, Role::kExit), &zyn::LedgeGrabTiming_Exit);
  EXPECT_EQ(BoundHandler(0, 53, Role::kEnter), &zyn::TargetRefresh_Enter);
  EXPECT_EQ(BoundHandler(0, 53, Role::kExit), &zyn::TargetRefresh_Exit);
  EXPECT_EQ(BoundHandler(0, 61, Role::kContinue), &zyn::AttachOffset_Continue);
  EXPECT_EQ(BoundHandler(0, 91, Role::kPreEnter), &zyn::TargetRefresh_PreEnter);
}

TEST(LedgeGrabTiming, ARequestedGrabWaitsAndThePromptShowsAfterTheDelay) {
  TimingRig rig;
  zyn::LedgeGrabTiming_Enter(rig.sc);
  EXPECT_EQ(rig.State(), LedgeGrabTimingState::kWaiting);
  EXPECT_EQ(rig.player->grabStateMirror, LedgeGrabTimingState::kWaiting);
  // Enter uses the request up, which is why the second Enter below goes idle.
  EXPECT_EQ(rig.player->grabRequest, 0u);
  EXPECT_FLOAT_EQ(rig.sc->work.grabTiming.promptStartTime, 1500.0f);  // 15 frames later
  rig.Run(14.0f);
  EXPECT_TRUE(rig.prompts.begun.empty());
  rig.SetInt(171, 4);
  rig.Run(1.0f);
  ASSERT_EQ(rig.prompts.begun.size(), 1u);
  EXPECT_EQ(rig.prompts.begun[0].window, 50);  // no difficulty table
  EXPECT_EQ(rig.prompts.begun[0].kind, 4);
  EXPECT_EQ(rig.prompts.begun[0].marker, -1);
  // Without a request the Enter idles, and the Update does nothing.
  zyn::LedgeGrabTiming_Enter(rig.sc);
  EXPECT_EQ(rig.State(), LedgeGrabTimingState::kIdle);
  EXPECT_EQ(rig.sc->work.grabTiming.previousGrabState, LedgeGrabTimingState::kWaiting);
}

TEST(LedgeGrabTiming, APressMustReachTheSmallestAcceptedValue) {
  TimingRig rig;
  rig.SetFloat(170, 0.5f);
  zyn::LedgeGrabTiming_Enter(rig.sc);
  rig.Run(15.0f);  // shown
  rig.Grab(0.49f);
  rig.Run(1.0f);
  EXPECT_EQ(rig.State(), LedgeGrabTimingState::kWaiting);
  // One position after two Updates: the Update that begins the prompt sends none, and the next one
  // does.
  EXPECT_EQ(rig.prompts.positions.size(), 1u);  // the active prompt follows her
  // Reaching entry 170 exactly is enough: 0.49 was refused and 0.5 is taken.
  rig.Grab(0.5f);
  rig.Run(1.0f);
  EXPECT_EQ(rig.State(), LedgeGrabTimingState::kSucceeded);
  EXPECT_EQ(rig.player->grabStateMirror, LedgeGrabTimingState::kSucceeded);
  EXPECT_EQ(rig.prompts.ends, 1);
  EXPECT_FALSE(rig.prompts.active);
  // A succeeded grab is not restarted by the Continue.
  rig.player->grabRequest = zyn::Player::kGrabRequested;
  zyn::LedgeGrabTiming_Continue(rig.sc);
  EXPECT_EQ(rig.State(), LedgeGrabTimingState::kSucceeded);
  zyn::LedgeGrabTiming_Exit(rig.sc);
  EXPECT_EQ(rig.State(), LedgeGrabTimingState::kIdle);
  EXPECT_EQ(rig.player->grabStateMirror, LedgeGrabTimingState::kIdle);
}

TEST(LedgeGrabTiming, TheWindowComesFromTheDifficultyTableElseFiftyFrames) {
  struct Case {
    int32_t table;
    float lastWaiting;
  };
  // The limit is the 15 frame delay plus the window: 15 + 50 = 65 without a table, 15 + 20 = 35
  // with one. At the limit itself the grab still waits, and half a frame more fails it.
  for (const Case& c : {Case{-1, 65.0f}, Case{20, 35.0f}}) {
    TimingRig rig;
    rig.prompts.window = c.table;
    zyn::LedgeGrabTiming_Enter(rig.sc);
    rig.Run(c.lastWaiting);
    EXPECT_EQ(rig.State(), LedgeGrabTimingState::kWaiting) << c.table;
    rig.Run(0.5f);
    EXPECT_EQ(rig.State(), LedgeGrabTimingState::kFailed) << c.table;
    EXPECT_EQ(rig.player->grabStateMirror, LedgeGrabTimingState::kFailed);
  }
}

TEST(LedgeGrabTiming, ANoPromptMarkupNeverShowsNorSucceedsByInput) {
  TimingRig rig;
  NoPromptMarkups reads;
  zyn::ScopedService<zyn::PlayerMarkupReads> useReads(zyn::PlayerMarkupReadsSlot(), reads);
  zyn::Markup ledge;
  rig.player->candidateTarget.markup = &ledge;
  zyn::LedgeGrabTiming_Enter(rig.sc);
  rig.Grab(1.0f);
  // Two Runs, because an ordinary prompt begins in one Update and takes the press in a later one.
  // By frame 40 both chances have passed.
  rig.Run(20.0f);
  rig.Run(20.0f);
  EXPECT_TRUE(rig.prompts.begun.empty());
  EXPECT_EQ(rig.State(), LedgeGrabTimingState::kWaiting);
  // 20 + 20 + 26 = 66 frames, past the limit of 65: the time limit runs even though no prompt was
  // shown.
  rig.Run(26.0f);
  EXPECT_EQ(rig.State(), LedgeGrabTimingState::kFailed);
  // ledge is destroyed before rig, so the player must not keep pointing at it.
  rig.player->candidateTarget.markup = nullptr;
}

TEST(LedgeGrabTiming, TargetRefreshes) {
  HookRig rig;
  zyn::TargetRefresh_Enter(rig.sc);  // state flag bit 3 clear: nothing
  EXPECT_TRUE(rig.hooks.targetSteps.empty());
  rig.player->stateFlags |= 1u << 3;
  zyn::TargetRefresh_Enter(rig.sc);
  zyn::TargetRefresh_Exit(rig.sc);
  // Both calls write to one list, so the order is checked across Enter and Exit.
  EXPECT_EQ(rig.hooks.targetSteps, (std::vector<std::string>{"authority", "clear", "clear", "authority"}));
  // Entry 61: the callback cleared, the attach offset's height from entry 135 when it has one.
  rig.player->candidateTarget.attachOffset.z = 3.0f;
  zyn::AttachOffset_Continue(rig.sc);
  EXPECT_FLOAT_EQ(rig.player->candidateTarget.attachOffset.z, 3.0f);
  rig.SetFloat(135, -12.5f);
  zyn::AttachOffset_Continue(rig.sc);
  EXPECT_FLOAT_EQ(rig.player->candidateTarget.attachOffset.z, -12.5f);
  EXPECT_EQ(rig.sc->stateCallback, static_cast<zyn::StateControl::StateCallback>(&zyn::DoNothing));
}

}  // namespace ledge_grab_timing_test
