/*
 * Tests the notification queue and the error manager that feeds it, against a fake host in place
 * of input, frame time and sound. One notification is current and the rest wait. Accepting input
 * starts a lockout, and the frames passed by Update run it down before the callback hears the
 * answer. The error manager picks an error by priority, shows it as a notification, and moves it
 * through its states as answers arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/notify/ErrorManager.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/notify/NotificationHost.h"

namespace {

// An input system with action states, a main loop with a frame time and a sound layer that
// notes what it is asked to play ("play ID SOUND") and stop ("stop ID").
struct FakeHost final : zyn::NotificationHost {
  int32_t states[32] = {};
  bool withoutTakeover = false;
  // At 100 ms a frame the lockout of 0.25 seconds outlasts two updates and ends in the third.
  uint32_t frameMs = 100;
  std::vector<std::string> sounds;
  int32_t GetActionState(int32_t type) const override { return states[type]; }
  void SetActionState(int32_t type, int32_t state) override { states[type] = state; }
  bool LastChangeWithoutTakeover() const override { return withoutTakeover; }
  uint32_t FrameMilliseconds() const override { return frameMs; }
  void PlayNotificationSound(int32_t id, int32_t sound) override {
    sounds.push_back("play " + std::to_string(id) + " " + std::to_string(sound));
  }
  void StopNotificationSound(int32_t id) override { sounds.push_back("stop " + std::to_string(id)); }
};

// Keeps the pairs in order of arrival, so a test can tell a missing answer from a repeated one.
struct Answers final : zyn::CallbackBase2P<void, int, int> {
  std::vector<std::pair<int, int>> received;
  void Call(int answer, int user) override { received.emplace_back(answer, user); }
};

class NotificationTest : public testing::Test {
 protected:
  void SetUp() override { notifications_.BindInput(); }
  void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) notifications_.Update();
  }

  // The order of these members matters: the host is registered before the manager is built, and on
  // destruction the manager goes first, while the host is still there.
  FakeHost host_;
  zyn::ScopedService<zyn::NotificationHost> useHost_{zyn::NotificationHostSlot(), host_};
  zyn::NotificationDisplayManagerBase notifications_;
};

TEST_F(NotificationTest, AnAnswerReachesTheCallbackAfterTheLockoutAndInputMeanwhileIsIgnored) {
  Answers answers;
  // A value other than the default 0 and the takeover's -1, so that giving it back can be told
  // from a reset.
  host_.states[17] = 4;
  EXPECT_EQ(notifications_.AddPrompt(2, &answers, 0, "Quit?", 0), 1);
  ASSERT_NE(notifications_.Current(), nullptr);
  EXPECT_EQ(notifications_.Current()->kind, zyn::NotificationRecord::kPrompt);
  EXPECT_EQ(notifications_.Current()->style, 1) << "style 0 becomes 1";
  EXPECT_EQ(host_.states[17], -1) << "the waiting notification takes action type 17 over";

  // The answer comes from user 3 although the prompt was added for user 2; the callback receives
  // the user who answered.
  notifications_.InputCallback().Call(1, 3);
  EXPECT_EQ(host_.states[17], 4) << "accepting gives the saved state back";
  EXPECT_FLOAT_EQ(notifications_.Lockout(), 0.25f);
  notifications_.OnInput(0, 0);  // within the lockout: ignored
  Frames(2);                     // 0.2 seconds
  EXPECT_TRUE(answers.received.empty());
  // The third frame brings the time to 0.3 seconds, past 0.25. The callback runs, and with nothing
  // queued there is no current notification afterwards.
  Frames(1);
  EXPECT_EQ(answers.received, (std::vector<std::pair<int, int>>{{1, 3}}));
  EXPECT_EQ(notifications_.Current(), nullptr);
}

TEST_F(NotificationTest, IdsCountFromOneAndRemoveMatchesUsersUnlessAnyIsAsked) {
  Answers answers;
  const int first = notifications_.AddMessage(0, &answers, 1, "a");
  const int second = notifications_.AddPrompt(1, &answers, 1, "b", 7);
  const int third = notifications_.AddMessage(2, &answers, 1, "c");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(third, 3);
  EXPECT_FALSE(notifications_.Remove(second, 0)) << "user 0 does not match user 1";
  EXPECT_EQ(notifications_.QueuedCount(), 2u);
  // False does not mean that nothing happened: the queued entry is removed, as the count below
  // shows. True is returned when the current notification was the one removed.
  EXPECT_FALSE(notifications_.Remove(second, -1)) << "any user; not the current one";
  EXPECT_EQ(notifications_.QueuedCount(), 1u);
  EXPECT_TRUE(notifications_.Remove(first, -1));
  ASSERT_NE(notifications_.Current(), nullptr);
  EXPECT_EQ(notifications_.Current()->id, third) << "the next queued one becomes current";
}

TEST_F(NotificationTest, ATextIsReplacedShownOrWaitingAndAnUnknownIdChangesNothing) {
  const int32_t shown = notifications_.AddMessage(0, nullptr, 1, "9 s");
  const int32_t waiting = notifications_.AddMessage(0, nullptr, 1, "later");
  EXPECT_TRUE(notifications_.ReplaceText(shown, "8 s"));
  EXPECT_STREQ(notifications_.Current()->text, "8 s");
  EXPECT_TRUE(notifications_.ReplaceText(waiting, "sooner"));
  // This id has not been handed out yet.
  EXPECT_FALSE(notifications_.ReplaceText(waiting + 1, "none"));
  const std::string longText(zyn::kNotificationTextSize + 10, 'x');
  EXPECT_TRUE(notifications_.ReplaceText(shown, longText.c_str()));
  // One place in the buffer is kept for the terminating zero, so ten characters too many and the
  // last fitting one are cut.
  EXPECT_EQ(std::string(notifications_.Current()->text).size(), zyn::kNotificationTextSize - 1);
  // The waiting text was replaced while still in the queue, and it is the new text that comes up.
  EXPECT_TRUE(notifications_.Remove(shown, -1));
  EXPECT_STREQ(notifications_.Current()->text, "sooner");
}

TEST_F(NotificationTest, AMessageSoundsUntilAcceptedAndAgainWhenRequeued) {
  const int32_t message = notifications_.AddMessage(0, nullptr, 0, "Saved");
  notifications_.AddPrompt(0, nullptr, 0, "Quit?", 0);  // a prompt is silent
  // Only the message has made a sound: notification 1 played sound 17.
  EXPECT_EQ(host_.sounds, (std::vector<std::string>{"play 1 17"}));
  EXPECT_EQ(notifications_.Current()->soundId, zyn::kNotificationSound);
  notifications_.Requeue(*notifications_.Current());
  EXPECT_EQ(host_.sounds.back(), "play 1 17");
  notifications_.InputCallback().Call(0, 0);
  EXPECT_EQ(host_.sounds.back(), "stop " + std::to_string(message));
  // The prompt and the requeued message are both still waiting, since no Update has run down the
  // lockout of the accepted one.
  EXPECT_EQ(notifications_.QueuedCount(), 2u);
}

TEST_F(NotificationTest, APromptWithAValueKeepsIt) {
  notifications_.AddPrompt(0, nullptr, 3, "Buy?", 250);
  // An extra value other than zero selects this kind; with 0, as in the first test, the record is
  // a plain prompt.
  EXPECT_EQ(notifications_.Current()->kind, zyn::NotificationRecord::kPromptWithValue);
  EXPECT_EQ(notifications_.Current()->extraValue, 250);
  EXPECT_EQ(notifications_.Current()->style, 3);
}

// Adds the error manager on top of the notification fixture. Create returns null while a manager
// exists, so TearDown has to destroy it or the next test's SetUp would fail.
class ErrorManagerTest : public NotificationTest {
 protected:
  void SetUp() override {
    NotificationTest::SetUp();
    ASSERT_NE(zyn::ErrorManager::Create(), nullptr);
    EXPECT_EQ(zyn::ErrorManager::Create(), nullptr) << "only one";
  }
  void TearDown() override {
    zyn::ErrorManager::Destroy();
    NotificationTest::TearDown();
  }
  // Valid only between Create and Destroy, as the pointer is used without a check.
  static zyn::ErrorManager& Errors() { return *zyn::GetErrorManager(); }
};

TEST_F(ErrorManagerTest, HigherPrioritiesGoFirstAndEqualOnesKeepTheirOrder) {
  for (int8_t priority : {1, 5, 5, 3}) Errors().AddError(priority, nullptr, nullptr, "x");
  std::vector<int32_t> order;
  for (const zyn::ErrorRecord* record : Errors().Errors()) order.push_back(record->id);
  // Error ids count from 0 in order of adding, so the priorities 1, 5, 5, 3 belong to ids 0 to 3.
  // Sorted, the two fives keep their order as 1 and 2, then comes 3, and 0 is last.
  EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 0}));
}

TEST_F(ErrorManagerTest, AnErrorIsShownOnceWhileItStaysCurrent) {
  // Asks for a message each time it is called, so only the manager's own bookkeeping can keep the
  // second Update from adding another notification.
  struct Source final : zyn::CallbackBase1P<int, int> {
    int Call(int) override { return zyn::ErrorManager::kShowMessage; }
  } source;
  const std::string longText(600, 'e');
  Errors().AddError(1, &source, nullptr, longText.c_str());
  Errors().Update();
  Errors().Update();
  ASSERT_NE(notifications_.Current(), nullptr);
  EXPECT_EQ(notifications_.Current()->kind, zyn::NotificationRecord::kMessage);
  EXPECT_EQ(strlen(notifications_.Current()->text), 511u) << "the text is cut to 511 characters";
  EXPECT_EQ(notifications_.QueuedCount(), 0u) << "not shown a second time";
  EXPECT_EQ(Errors().Current()->notificationId, notifications_.Current()->id);
}

TEST_F(ErrorManagerTest, AnAnsweredPromptReturnsToIdleAndTheNextErrorIsShown) {
  Answers sink;
  const int32_t storage = Errors().AddError(5, nullptr, &sink, "Storage full");
  const int32_t network = Errors().AddError(1, nullptr, nullptr, "Network down");
  // Neither error has a source to ask, so their states are set by hand.
  Errors().SetErrorState(storage, zyn::ErrorManager::kShowPrompt, 2);
  Errors().SetErrorState(network, zyn::ErrorManager::kShowMessage, 1);
  Errors().SetErrorState(99, zyn::ErrorManager::kShowMessage, 1);  // no such error: ignored
  Errors().Update();
  ASSERT_NE(Errors().Current(), nullptr);
  EXPECT_EQ(Errors().Current()->id, storage);
  EXPECT_EQ(notifications_.Current()->style, 2) << "the display value is the style";

  notifications_.OnInput(0, 1);
  // Three frames outlast the lockout, so the answer reaches the sink and the error is marked as
  // answered.
  Frames(3);
  EXPECT_EQ(sink.received, (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(Errors().Current()->state, zyn::ErrorManager::kAnswered);

  // This update only brings the answered error back to idle and leaves none current. The next
  // error needs one more Update to be shown.
  Errors().Update();
  EXPECT_EQ(Errors().Current(), nullptr);
  EXPECT_EQ(Errors().Errors()[0]->state, zyn::ErrorManager::kIdle);
  Errors().Update();
  ASSERT_NE(Errors().Current(), nullptr);
  EXPECT_EQ(Errors().Current()->id, network);
  EXPECT_STREQ(notifications_.Current()->text, "Network down");
}

}  // namespace
