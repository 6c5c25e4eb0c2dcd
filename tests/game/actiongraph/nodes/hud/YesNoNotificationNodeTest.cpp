// The yes-or-no question node against a notification queue of the test's own: what it asks,
// the answers it reports, and a question withdrawn with the node.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"

namespace nodetest {
namespace yes_no_notification_node {

using zyn::AGValue;

constexpr int16_t kType = 514;
// Outputs are compared by index and in the order they were sent. Either reply sends kAnswer first,
// then kYes or kNo.
enum Output : uint32_t { kAnswer = 0, kYes = 1, kNo = 2 };

class YesNoNotificationNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  void Ask() {
    Write(0, AGValue::Signal());
    Drain();
  }
  // Stands in for the person answering: it calls the shown question's callback by hand, drains so
  // the node's outputs are recorded, then clears the queue so that a following Ask starts from
  // nothing. The ASSERT leaves only this helper, not the calling test.
  void Answer(int answer) {
    ASSERT_NE(notifications.Current(), nullptr);
    notifications.Current()->callback->Call(answer, 0);
    Drain();
    notifications.Clear(false);
  }

  zyn::NotificationDisplayManagerBase notifications;
};

TEST_F(YesNoNotificationNodeTest, AQuestionIsAskedOnlyWithItsTextAndItsAnswerIsReported) {
  ASSERT_EQ(zyn::GetNotificationDisplayManager(), &notifications);
  Build(kType, Record().Size(4), 2, 3);
  Ask();
  EXPECT_EQ(notifications.Current(), nullptr) << "an empty question is not asked";

  Rebuild(kType, Record().Text(0, "Rest here?"), 2, 3);
  Ask();
  ASSERT_NE(notifications.Current(), nullptr);
  EXPECT_STREQ(notifications.Current()->text, "Rest here?");
  EXPECT_EQ(notifications.Current()->kind, zyn::NotificationRecord::kPrompt);
  // An answer of 1 sends a non-zero word on kAnswer and then kYes; the later answer of 0 sends
  // zero and then kNo.
  Answer(1);
  Ask();
  Answer(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{kAnswer, kYes, kAnswer, kNo}));
  EXPECT_NE(On(kAnswer)[0].words[0], 0u);
  EXPECT_EQ(On(kAnswer)[1].words[0], 0u);
}

TEST_F(YesNoNotificationNodeTest, ADestroyedNodeWithdrawsItsQuestionSoALateAnswerReachesNothing) {
  Build(kType, Record().Text(0, "Leave the camp?"), 2, 3);
  Ask();
  // The first question is still unanswered here. Had the second been appended, QueuedCount would
  // be 1 rather than 0.
  Ask();
  EXPECT_EQ(notifications.QueuedCount(), 0u) << "a second ask replaces the first question";
  ASSERT_NE(notifications.Current(), nullptr);
  // The replacement node has no text and is never asked, so an empty queue afterwards can only
  // come from the old node's withdrawal.
  Rebuild(kType, Record().Size(4), 2, 3);
  EXPECT_EQ(notifications.Current(), nullptr);
  EXPECT_EQ(notifications.QueuedCount(), 0u);
}

}  // namespace yes_no_notification_node
}  // namespace nodetest
