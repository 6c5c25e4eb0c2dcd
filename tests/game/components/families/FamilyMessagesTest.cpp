// The shared Message routine and the standard messages: forwarding to the family state's
// handler, enable and disable, and the damage stamp with its recency.
#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "game/components/families/FamilyMessages.h"
#include "game/physics/families/FamilyEvents.h"
#include "tests/game/components/families/FamilyFixtures.h"

namespace zyn {
namespace family_messages_test {

// Global because stateHandler is assigned a plain function, which cannot carry a fixture pointer.
// The list outlives each test, so SetUp has to empty it.
std::vector<StateMessage> g_handled;
// Logs the message and then runs the standard handling on it, so one forwarded event shows both
// that it arrived and what it did to the state. Without the second call the disable and damage
// tests would see no change.
uintptr_t RecordState(Instance* instance, const StateMessage& message) {
  g_handled.push_back(message);
  return HandleStandardMessage(*instance, message);
}

class FamilyMessagesTest : public testing::Test {
 protected:
  void SetUp() override {
    g_handled.clear();
    state_.stateHandler = &RecordState;
  }
  ::test::FamilyScene scene_;
  Instance& crate_ = scene_.AddFamilyInstance(100);
  FamilyState& state_ = ::test::FamilyScene::State(crate_);
};

TEST_F(FamilyMessagesTest, ForwardingHandsTheIdAndDataToTheStateHandlerWhenThereIsOne) {
  const uint32_t data = 5;
  ForwardFamilyEvent(&crate_, 0x1234, &data);
  ASSERT_EQ(g_handled.size(), 1u);
  EXPECT_EQ(g_handled[0].id, 0x1234u);
  EXPECT_EQ(g_handled[0].argument, reinterpret_cast<uintptr_t>(&data));
  state_.stateHandler = nullptr;
  ForwardFamilyEvent(&crate_, 0x1234, &data);
  // An instance added straight to the world has no family state, so there is no handler to look
  // up. The null instance below must be stopped even earlier.
  Instance& bare = scene_.world.Add(101);
  ForwardFamilyEvent(&bare, 0x1234, &data);
  ForwardFamilyEvent(nullptr, 0x1234, &data);
  EXPECT_EQ(g_handled.size(), 1u) << "no handler, no user data, no instance: nothing";
}

// One message has to reach two separate flag words, the family state's and the object component's.
// Checking both after each message catches a handler that updates only one of them.
TEST_F(FamilyMessagesTest, DisableAndEnableSwitchTheStateAndObjectComponentBits) {
  ForwardFamilyEvent(&crate_, kObjectDisable, nullptr);
  EXPECT_NE(state_.stateFlags & FamilyState::kDisabled, 0u);
  EXPECT_NE(GetObjectComponent(&crate_)->stateFlags & ObjectComponent::kDisabled, 0u);
  ForwardFamilyEvent(&crate_, kObjectEnable, nullptr);
  EXPECT_EQ(state_.stateFlags & FamilyState::kDisabled, 0u);
  EXPECT_EQ(GetObjectComponent(&crate_)->stateFlags & ObjectComponent::kDisabled, 0u);
}

TEST_F(FamilyMessagesTest, DamageStampsTheTimeThirdWordAndWidenedPriorityAndIsRecentForOneFrame) {
  DamageMessage damage = {};
  damage.thirdWord = 0xABCD;
  damage.extraByte = 0xF0;  // -16
  // A non-zero value set beforehand lets the check below tell a word left alone from one cleared
  // to 0.
  state_.stamp.word = 9;
  scene_.shell.now = 1000;
  ForwardFamilyEvent(&crate_, kTakeDamageMessage, &damage);
  EXPECT_EQ(state_.stamp.time, 1000u);
  EXPECT_EQ(StampId(state_.stamp), 0xABCDu);
  // The byte is widened with its sign: 0xF0 is 240 unsigned, and 240 - 256 = -16. Widening without
  // the sign would give 240.
  EXPECT_EQ(StampValue(state_.stamp), -16);
  EXPECT_EQ(StampWord(state_.stamp), 9) << "the word is left as it was";
  ForwardFamilyEvent(&crate_, kTakeDamageMessage, nullptr);
  EXPECT_EQ(state_.stamp.time, 1000u) << "a damage message without its record writes nothing";

  struct Case {
    uint32_t stampMs, nowMs, frameMs;
    bool recent;
  };
  // A stamp is recent while now - stamp is at most the frame's length: 1033 - 1000 = 33 passes
  // with a 33 ms frame, 34 does not. The subtraction is unsigned, so 5 - 0xFFFFFFF0 gives 21
  // across the wrap. A stamp of 0 is an ordinary time, not a mark for never stamped.
  for (const Case& c : {Case{1000, 1033, 33, true}, Case{1000, 1034, 33, false}, Case{1000, 1016, 16, true},
                        Case{1000, 1017, 16, false}, Case{0, 10, 33, true} /* the clock's first frame */,
                        Case{0xFFFFFFF0u, 5, 33, true} /* across the wrap */}) {
    scene_.shell.now = c.nowMs;
    scene_.shell.frameDurationMs = c.frameMs;
    FamilyStamp stamp;
    stamp.time = c.stampMs;
    EXPECT_EQ(StampIsRecent(stamp), c.recent) << c.stampMs << " at " << c.nowMs;
  }
}

}  // namespace family_messages_test
}  // namespace zyn
