// Script clocks: shared by copies, counting while running, firing once or every duration,
// paused and resumed with the game, their threads gone a frame after them.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/NtClock.h"

namespace zyn::test {
namespace {

// Makes clock values in script memory through the native type's own construct, assign and destroy
// calls, drives them with the clock natives looked up by position, and reads the shared
// NtClockInst that ClockOf finds for a value. Tests move time by hand with manager.Update, so the
// elapsed times are exact sums of the frames given. The fixture owns the values it makes: teardown
// destroys and frees them, runs one more frame and expects the thread count it started with.
uint32_t ClockRow() {
  uint32_t row = 0;
  while (strcmp(NativeTypeRows()[row].className, "NtClock") != 0) ++row;
  return row;
}

NativeThunk ClockNative(uint32_t position) {
  for (const BuiltNative& native : ClockNatives())
    if (native.position == position) return native.thunk;
  // ADD_FAILURE is used because the fatal gtest assertions return nothing and so cannot stand in a
  // function that returns a value.
  ADD_FAILURE() << "no clock native " << position;
  return nullptr;
}

class NtClockTest : public ::testing::Test {
 protected:
  NtClockTest() { descriptor_ = RCObjectRef<NativeScriptType>(NewTableNativeType(ClockRow())); }
  ~NtClockTest() override {
    for (uint8_t* value : values_) {
      descriptor_->Destroy(value);
      ScriptFree(value);
    }
    manager.Update(0.0f);  // threads of gone clocks leave
    EXPECT_EQ(manager.ThreadCount(), threadsBefore_);
  }
  // A clock value in script memory, from an initial record when given.
  uint8_t* NewValue(bool running = false, float duration = 0.0f, bool repeat = false) {
    auto* value = static_cast<uint8_t*>(ScriptAlloc(4));
    // The initial record is twelve bytes: the running flag at 0, the float duration at 4 and the
    // repeat flag at 8, with zeros between.
    uint8_t initial[12] = {};
    initial[0] = running ? 1 : 0;
    memcpy(initial + 4, &duration, sizeof duration);
    initial[8] = repeat ? 1 : 0;
    descriptor_->Construct(value, initial);
    values_.push_back(value);
    return value;
  }
  static void Call(uint8_t* value, uint32_t position, float argument = 0.0f) {
    uint32_t word = 0;
    // The native takes 32-bit words, so the float's bits are copied rather than its value
    // converted: 2.0f travels as 0x40000000.
    memcpy(&word, &argument, sizeof word);
    ClockNative(position)(value, 1, &word, nullptr);
  }
  static float Elapsed(uint8_t* value) { return ClockOf(value)->elapsed; }

  ScriptManagerImpl& manager = RealScriptManager();
  // Read while the fixture is built, before a test can make a clock, so it is the baseline for the
  // destructor.
  uint32_t threadsBefore_ = RealScriptManager().ThreadCount();
  RCObjectRef<NativeScriptType> descriptor_;
  std::vector<uint8_t*> values_;
};

TEST_F(NtClockTest, ARunningClockFiresOnceUntilStartedAgainOrGivenANewDuration) {
  uint8_t* clock = NewValue(true, 1.0f);
  EXPECT_EQ(ClockOf(clock)->state, NtClockInst::kRunning);
  manager.Update(0.6f);
  EXPECT_EQ(ClockOf(clock)->fired, 0);
  manager.Update(0.6f);
  EXPECT_EQ(ClockOf(clock)->fired, 1);
  Call(clock, 7, 2.0f);  // a new duration lets it fire again
  EXPECT_EQ(ClockOf(clock)->fired, 0);
  // Elapsed was 1.2 when the duration became 2.0, so this frame takes it to 2.2 and past the new
  // limit.
  manager.Update(1.0f);
  EXPECT_EQ(ClockOf(clock)->fired, 1);
  EXPECT_FLOAT_EQ(Elapsed(clock), 2.2f) << "a fired clock still counts";
  Call(clock, 1);
  Call(clock, 0);
  EXPECT_EQ(Elapsed(clock), 0.0f) << "stop then start restarts from 0";
}

TEST_F(NtClockTest, ARepeatingClockLosesOneDurationPerFrame) {
  uint8_t* clock = NewValue(true, 1.0f, true);
  // One frame passes three durations but takes off one: 3.5 becomes 2.5. The empty frames below
  // take off one more each until 0.5 is under the duration.
  manager.Update(3.5f);
  EXPECT_FLOAT_EQ(Elapsed(clock), 2.5f);
  manager.Update(0.0f);
  EXPECT_FLOAT_EQ(Elapsed(clock), 1.5f);
  manager.Update(0.0f);
  EXPECT_FLOAT_EQ(Elapsed(clock), 0.5f);
  manager.Update(0.0f);
  EXPECT_FLOAT_EQ(Elapsed(clock), 0.5f);
}

TEST_F(NtClockTest, TheGamePauseResumesEveryPausedClockIncludingOnesAScriptPaused) {
  uint8_t* running = NewValue(true, 10.0f);
  uint8_t* pausedByScript = NewValue(true, 10.0f);
  uint8_t* stopped = NewValue(false, 10.0f);
  Call(pausedByScript, 2);
  manager.PauseThreads();
  manager.Update(1.0f);
  EXPECT_EQ(Elapsed(running), 0.0f) << "paused with the game";
  Call(running, 3);  // a script may resume it meanwhile
  // Leaves the clock paused by a script inside the game pause, so the resume below has to restart
  // it as well.
  Call(running, 2);
  manager.ResumeThreads();
  manager.Update(1.0f);
  EXPECT_EQ(Elapsed(running), 1.0f);
  EXPECT_EQ(Elapsed(pausedByScript), 1.0f) << "resumed by the end of the game pause";
  EXPECT_EQ(ClockOf(stopped)->state, NtClockInst::kStopped);
}

TEST_F(NtClockTest, CopiesShareOneClockAndCompareEqual) {
  uint8_t* first = NewValue();
  uint8_t* second = NewValue();
  uint8_t* copy = NewValue();
  descriptor_->Assign(copy, first);
  EXPECT_EQ(ClockOf(copy), ClockOf(first));
  EXPECT_EQ(ClockOf(first)->GetRefCount(), 2u);
  const uint32_t argument = Ptr32<uint8_t>(copy).Word();
  uint8_t same = 7;
  ClockNative(8)(first, 1, &argument, &same);
  EXPECT_EQ(same, 1);
  const uint32_t other = Ptr32<uint8_t>(second).Word();
  ClockNative(8)(first, 1, &other, &same);
  EXPECT_EQ(same, 0);
  const uint32_t missing = 0;
  // 7 is neither answer of the comparison, so finding it afterwards shows that nothing was
  // written.
  same = 7;
  ClockNative(8)(first, 1, &missing, &same);
  EXPECT_EQ(same, 7) << "a missing argument leaves the result";
}

}  // namespace
}  // namespace zyn::test
