/*
 * Runs the microphone natives by table position against one global listener and checks the fields
 * they write: target and seconds of two weights, two cone cosines and the near range. A test first
 * stores the listener's 32-bit word in a value cell; Call then finds the native by position and
 * runs its thunk on that cell. The listener outlives a single test, so the fixture resets it
 * before each one.
 */
#include "game/shell/scripts/natives/NtMicrophone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/sound/voice/SoundListener.h"
#include "tests/game/shell/scripts/NativeWords.h"

namespace zyn::test {
namespace microphone {

// A listener at a low address, as the camera's are.
SoundListener g_listener;

class NtMicrophoneTest : public ::testing::Test {
 protected:
  NtMicrophoneTest() { g_listener.Reset(); }
  static void Call(uint32_t position, uint8_t* value, std::vector<uint32_t> arguments) {
    for (const BuiltNative& native : MicrophoneNatives()) {
      if (native.position != position) continue;
      uint32_t result = 0;
      native.thunk(value, static_cast<uint32_t>(arguments.size()), arguments.data(), &result);
      return;
    }
    ADD_FAILURE() << "no native " << position;
  }
  uint8_t value[4] = {};
  // Stays zero, the word of a null pointer, so natives called on it find no listener.
  uint8_t none[4] = {};
};

TEST_F(NtMicrophoneTest, ConeAnglesBecomeCosinesOfTheirHalves) {
  // The angle is halved before the cosine: 180 gives cos 90 = 0, and 90 gives cos 45 = sqrt(0.5).
  EXPECT_NEAR(ConeCosine(180.0f), 0.0f, 1e-6f);
  EXPECT_EQ(ConeCosine(0.0f), 1.0f);
  EXPECT_NEAR(ConeCosine(90.0f), std::sqrt(0.5f), 1e-6f);
}

TEST_F(NtMicrophoneTest, LevelsConesAndNearRangeOfTheListener) {
  StoreWord(value, Ptr32<SoundListener>(&g_listener).Word());
  ASSERT_EQ(MicrophoneOf(value), &g_listener);
  Call(2, value, {::test::FloatWord(0.25f), ::test::FloatWord(3.0f)});
  EXPECT_EQ(g_listener.distanceWeight.target, 0.25f);
  EXPECT_EQ(g_listener.distanceWeight.seconds, 3.0f);
  // With position 1 the only argument is the time and the target falls back to 1, while position 2
  // takes the target first and then the seconds.
  Call(1, value, {::test::FloatWord(2.0f)});
  EXPECT_EQ(g_listener.distanceWeight.target, 1.0f) << "the default without global sound data";
  EXPECT_EQ(g_listener.distanceWeight.seconds, 2.0f);
  Call(4, value, {::test::FloatWord(0.5f), ::test::FloatWord(1.0f)});
  EXPECT_EQ(g_listener.directionWeight.target, 0.5f);
  Call(3, value, {::test::FloatWord(0.0f)});
  EXPECT_EQ(g_listener.directionWeight.target, 1.0f);
  EXPECT_EQ(g_listener.directionWeight.seconds, 0.0f);
  Call(5, value, {::test::FloatWord(180.0f)});
  Call(6, value, {::test::FloatWord(0.0f)});
  Call(7, value, {::test::FloatWord(12.0f)});
  EXPECT_NEAR(g_listener.directionLow, 0.0f, 1e-6f);
  EXPECT_EQ(g_listener.directionHigh, 1.0f);
  EXPECT_EQ(g_listener.nearRange, 12.0f);
}

TEST_F(NtMicrophoneTest, ANullValueDoesNothing) {
  // Position 7 writes the near range, so the 45 passed below would show here if a null value
  // reached a listener.
  const float before = g_listener.nearRange;
  for (uint32_t position = 1; position <= 7; ++position)
    Call(position, none, {::test::FloatWord(45.0f), ::test::FloatWord(1.0f)});
  EXPECT_EQ(g_listener.nearRange, before);
  EXPECT_EQ(MicrophoneOf(none), nullptr);
  // No player is listed: a new value names no listener.
  EXPECT_EQ(FindLocalMicrophone(), nullptr);
}

}  // namespace microphone
}  // namespace zyn::test
