/*
 * Tests the request and answer cycle of app tickets. Request only queues the question; the answer
 * comes during StoreClient::RunCallbacks, and Get yields the ticket only after a successful
 * answer. One request is pending at a time, and the store must be initialised for any to be
 * accepted.
 */
#include "platform/store/StoreAppTicket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/store/StoreClient.h"

namespace {

// Counts the answers as well as keeping the last one, so a test can tell a repeated or missing
// answer from a single one.
struct Answer {
  int calls = 0;
  bool ioFailure = false;
  int32_t result = 0;
};

// The user pointer comes back unchanged from Request, so the Answer behind it must live until the
// callbacks have run.
void Hear(bool ioFailure, int32_t result, void* user) {
  auto* answer = static_cast<Answer*>(user);
  ++answer->calls;
  answer->ioFailure = ioFailure;
  answer->result = result;
}

class StoreAppTicketTest : public testing::Test {
 protected:
  void SetUp() override { platform::StoreClient::Init(); }
  void TearDown() override { platform::StoreClient::Shutdown(); }
};

TEST_F(StoreAppTicketTest, TheAnswerArrivesWithTheNextCallbacksAndTheTicketCarriesTheData) {
  Answer answer;
  const uint8_t data[] = {1, 2, 3};
  // A handle of 0 means the request was refused.
  EXPECT_NE(platform::StoreAppTicket::Request(data, sizeof(data), &Hear, &answer), 0u);
  uint8_t ticket[128];
  // Starts at 99 so that the 0 expected below shows the size is written even when Get fails.
  uint32_t size = 99;
  EXPECT_FALSE(platform::StoreAppTicket::Get(ticket, sizeof(ticket), &size));  // not answered yet
  EXPECT_EQ(size, 0u);
  platform::StoreClient::RunCallbacks();
  ASSERT_EQ(answer.calls, 1);
  EXPECT_FALSE(answer.ioFailure);
  EXPECT_EQ(answer.result, platform::StoreAppTicket::kResultOk);
  ASSERT_TRUE(platform::StoreAppTicket::Get(ticket, sizeof(ticket), &size));
  const std::vector<uint8_t> bytes(ticket, ticket + size);
  // The ticket may hold more than the request's data, so the three bytes are searched for anywhere
  // inside it.
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), data, data + sizeof(data)), bytes.end());
  // One byte less than the ticket needs, the nearest size that must fail.
  EXPECT_FALSE(platform::StoreAppTicket::Get(ticket, size - 1, &size));  // too small: nothing copied
  platform::StoreClient::RunCallbacks();
  EXPECT_EQ(answer.calls, 1);  // one answer per request
}

TEST_F(StoreAppTicketTest, ANewRequestReplacesThePendingOneAndFailuresAreReportedOnce) {
  Answer first;
  Answer second;
  platform::StoreAppTicket::Request(nullptr, 0, &Hear, &first);
  platform::StoreAppTicket::Request(nullptr, 0, &Hear, &second);
  // Set after both requests and still effective, because the failure is applied when the answer is
  // made, not when the question is asked.
  platform::StoreAppTicket::FailNext(platform::StoreAppTicket::kResultFail, true);
  platform::StoreClient::RunCallbacks();
  EXPECT_EQ(first.calls, 0);
  ASSERT_EQ(second.calls, 1);
  EXPECT_TRUE(second.ioFailure);
  EXPECT_EQ(second.result, platform::StoreAppTicket::kResultFail);
  uint8_t ticket[128];
  // The size pointer is optional. After a failed answer there is no ticket to fetch.
  EXPECT_FALSE(platform::StoreAppTicket::Get(ticket, sizeof(ticket), nullptr));
  platform::StoreAppTicket::Request(nullptr, 0, &Hear, &second);
  platform::StoreClient::RunCallbacks();
  EXPECT_EQ(second.result, platform::StoreAppTicket::kResultOk);  // the failure was for one answer
}

TEST_F(StoreAppTicketTest, NothingIsAskedWithoutAStoreOrWithTooMuchData) {
  Answer answer;
  // One byte over the limit, so the boundary itself is tested.
  const std::vector<uint8_t> tooLong(platform::StoreAppTicket::kMaxDataBytes + 1, 7);
  EXPECT_EQ(platform::StoreAppTicket::Request(tooLong.data(), static_cast<uint32_t>(tooLong.size()), &Hear, &answer), 0u);
  platform::StoreClient::Shutdown();
  EXPECT_EQ(platform::StoreAppTicket::Request(nullptr, 0, &Hear, &answer), 0u);
  // Restarting the store shows that neither refused request was left pending: the callbacks find
  // nothing to answer.
  platform::StoreClient::Init();
  platform::StoreClient::RunCallbacks();
  EXPECT_EQ(answer.calls, 0);
}

}  // namespace
