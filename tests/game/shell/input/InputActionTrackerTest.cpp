/*
 * Checks how the tracker merges several input sources into one set of action slots and reports
 * changes. A write from an inactive source is dropped, and an active source of a higher level
 * keeps its slot from lower ones; accepted writes update the slot and call the callbacks.
 * RecordFrame moves the frame time that state durations are measured from and, for source 0, reads
 * the input service and passes the actions on to the network record.
 */
#include "game/shell/input/InputActionTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/shell/data/GeneralBank.h"
#include "game/shell/input/Input.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tools/packer/InputActionMapWriter.h"

namespace {

using inputtest::ManualClock;

struct Call {
  uint32_t event;
  int32_t action;
};
// The callbacks are plain functions with no room for a test object, so the calls are gathered in a
// global that SetUp empties before each test.
std::vector<Call> g_calls;
void Record(zyn::Instance*, uint32_t event, int32_t action) { g_calls.push_back({event, action}); }

class InputActionTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    tracker.SetCallbacks(Record, Record, Record);
  }
  ManualClock clock;
  zyn::Instance owner;
  zyn::InputActionTracker tracker{&owner};
};

TEST_F(InputActionTrackerTest, FreshAndDisabledSlots) {
  // The level of the owning source sits above the low three bits: 42 is 5 * 8 + 2, so a new slot
  // belongs to level 5 and has the tracked bit set. Disabling clears that bit and leaves 40.
  EXPECT_EQ(tracker.GetSlot(0).flags, 42);
  tracker.DisableAction(3);
  EXPECT_EQ(tracker.GetSlot(3).flags, 40);
  tracker.SetSourceActive(5, true);
  tracker.SetValue(5, 3, 1.0f);
  EXPECT_EQ(tracker.GetSlot(3).value, 0.0f) << "untracked";
  tracker.EnableAllActions();
  EXPECT_EQ(tracker.GetSlot(3).flags, 42);
  tracker.SetDown(5, 600, true);  // outside the slots: ignored
}

TEST_F(InputActionTrackerTest, InactiveSourceWritesNothingEvenIntoItsOwnSlot) {
  // Slot 1 starts out owned by level 5, but source 5 has not been made active, so ownership alone
  // does not let it write.
  tracker.SetDown(5, 1, true);
  EXPECT_EQ(tracker.GetSlot(1).flags & zyn::InputActionTracker::kDown, 0);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(InputActionTrackerTest, HigherActiveLevelHoldsTheSlot) {
  tracker.SetSourceActive(2, true);
  tracker.SetSourceActive(5, true);
  struct Step {
    int source;
    bool fiveActive;
    float value;
    float expected;
  } steps[] = {
      {2, true, 0.5f, 0.0f},   // 5 owns and is active
      {2, false, 0.5f, 0.5f},  // 5 inactive: 2 takes the slot
      {5, false, 0.7f, 0.5f},  // 5 inactive writes nothing
      {5, true, 0.7f, 0.7f},   // 5 takes it back
      {2, true, 0.9f, 0.7f},
  };
  for (const Step& step : steps) {
    // Whether source 5 is active is set before each write, because that is what decides if source
    // 2 may take over a slot held by 5.
    tracker.SetSourceActive(5, step.fiveActive);
    tracker.SetValue(step.source, 4, step.value);
    EXPECT_EQ(tracker.GetSlot(4).value, step.expected) << "source " << step.source;
  }
  EXPECT_EQ(tracker.GetSlot(4).flags >> 3, 5);
}

TEST_F(InputActionTrackerTest, DownRepeatsValueAndDirectionOnlyOnChange) {
  tracker.SetSourceActive(0, true);
  const float dir[4] = {1, 0, 0, 0};
  const float onlyW[4] = {1, 0, 0, 9};
  // The first frame reports down, direction and value. The next two repeat down alone, since the
  // value is the same and the third frame's direction differs in w only.
  for (int frame = 0; frame < 3; ++frame) tracker.Update(0, 7, true, true, true, 0.5f, true, frame == 2 ? onlyW : dir, false);
  std::vector<uint32_t> events;
  for (const Call& call : g_calls) events.push_back(call.event);
  EXPECT_EQ(events, std::vector<uint32_t>({zyn::kTrackerDownEvent, zyn::kTrackerDirectionEvent, zyn::kTrackerValueEvent,
                                           zyn::kTrackerDownEvent, zyn::kTrackerDownEvent}));
  EXPECT_EQ(tracker.GetSlot(7).direction[3], 0.0f) << "a change in w alone counts as none";
}

TEST_F(InputActionTrackerTest, DirectionTurnsWithTheOwner) {
  tracker.SetSourceActive(3, true);
  // A quarter turn about Z moves the X axis onto the Y axis. The check takes the absolute value
  // and so leaves the sense of the turn open.
  owner.rotation = {0.0f, 0.0f, 1.5707963f, zyn::kEulerOrderDefault};
  const float east[4] = {1, 0, 0, 0};
  tracker.SetDirection(3, 9, east, true);
  EXPECT_NEAR(tracker.GetSlot(9).direction[0], 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(tracker.GetSlot(9).direction[1]), 1.0f, 1e-5f);
  zyn::InputActionTracker ownerless(nullptr);
  ownerless.SetSourceActive(3, true);
  ownerless.SetDirection(3, 9, east, true);
  EXPECT_EQ(ownerless.GetSlot(9).direction[0], 1.0f) << "no owner: no rotation";
}

TEST_F(InputActionTrackerTest, NetworkActionWithValueZeroGoesDownAndUp) {
  tracker.SetSourceActive(2, true);
  // New slots belong to level 5, so source 5 has to be inactive for the network action to get in.
  tracker.SetSourceActive(5, false);
  clock.Advance(100);
  tracker.RecordFrame();  // source 0 inactive: only the frame time moves
  const zyn::NetworkInputAction press{11, 0.0f, {0, 1, 0, 0}};
  tracker.ApplyNetworkAction(press);
  const zyn::InputActionTracker::Slot& slot = tracker.GetSlot(11);
  EXPECT_EQ(slot.flags & zyn::InputActionTracker::kDown, 0);
  EXPECT_EQ(slot.downChangeTime, tracker.GetFrameTime());
  // The action goes down and up within one call, so the current and the previous change carry the
  // same frame time.
  EXPECT_EQ(slot.previousDownChangeTime, tracker.GetFrameTime());
  EXPECT_EQ(slot.direction[1], 1.0f);
}

TEST_F(InputActionTrackerTest, StateFramesCountFromTheLastChange) {
  tracker.SetSourceActive(5, true);
  tracker.RecordFrame();
  tracker.SetDown(5, 2, true);
  clock.Advance(1000);
  tracker.RecordFrame();
  // Durations are in thirtieths of a second: 1000 ms are 30 frames. After the release, 500 ms give
  // 15 for the up state, while the down state counts from the press, 1500 ms back, and gives 45.
  EXPECT_FLOAT_EQ(tracker.GetStateFrames(2, true), 30.0f);
  tracker.SetDown(5, 2, false);
  clock.Advance(500);
  tracker.RecordFrame();
  EXPECT_FLOAT_EQ(tracker.GetStateFrames(2, false), 15.0f);
  EXPECT_FLOAT_EQ(tracker.GetStateFrames(2, true), 45.0f) << "from the previous change";
}

TEST_F(InputActionTrackerTest, RecordFrameReadsTheInputAndFillsTheNetworkRecord) {
  inputtest::ScriptedInputDevice device(16, 4);
  packer::InputActionMapWriter writer;
  const uint8_t button = writer.AddSource(zyn::kInputSourceButton, 3, 0.5f, 1.0f);
  writer.AddAction(17, button).priority = 1;
  const std::vector<uint8_t> bytes = writer.Write();
  const zyn::InputActionMap map{bytes.data(), uint32_t(bytes.size())};
  zyn::SetGeneralBankInputData({&map, 1, nullptr, 0});
  zyn::Input::InitWithDevice(&device);

  struct Net : zyn::InputActionNetSink {
    void SetAction(int index, bool down, float, const float*) override {
      if (down) downs.push_back(index);
    }
    void Send() override { ++sends; }
    std::vector<int> downs;
    int sends = 0;
  };
  // The lookup is a plain function pointer, so its lambda cannot capture; a static can be named
  // without that. It is reset on the next line because it would keep its contents if the test ran
  // again.
  static Net net;
  net = Net();
  zyn::InputActionTracker::SetNetworkPlayerLookup([](zyn::Instance*) -> zyn::InputActionNetSink* { return &net; });
  owner.flags = zyn::Instance::kPlayerFlag;
  tracker.SetSourceActive(0, true);
  tracker.SetInputPlayer(0);

  device.Button(3, 1.0f);
  clock.Advance(33);
  // The order matters: the device value is read by the service's Update, and RecordFrame then
  // takes the finished action from the service.
  zyn::Input::Update(false);
  tracker.RecordFrame();
  EXPECT_TRUE(tracker.GetSlot(17).flags & zyn::InputActionTracker::kDown);
  EXPECT_EQ(tracker.GetSlot(17).value, 1.0f);
  EXPECT_EQ(net.downs, std::vector<int>({17}));
  EXPECT_EQ(net.sends, 1);

  // The lookup belongs to the class and not to this tracker, so it would stay in force for later
  // tests.
  zyn::InputActionTracker::SetNetworkPlayerLookup(nullptr);
  zyn::Input::Shutdown();
  zyn::SetGeneralBankInputData({});
}

}  // namespace
