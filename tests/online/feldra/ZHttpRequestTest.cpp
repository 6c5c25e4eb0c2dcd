#include "online/feldra/net/ZHttpRequest.h"

#include <gtest/gtest.h>

#include <string>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/ZErrorContext.h"
#include "online/feldra/core/ZObjectLockRegistry.h"
#include "tests/online/feldra/CountingAllocator.h"

namespace {

using Feldra::ZHttpRequest;

class ZHttpRequestTest : public testing::Test {
 protected:
  void SetUp() override { feldra_test::MakeThreadErrorRecord(); }
  void TearDown() override {
    Feldra::Shutdown();  // the ticket and the lock registry were made on first use
    EXPECT_EQ(allocator_.LiveBlocks(), 0u);
  }
  std::string Drain(ZHttpRequest& request, int64_t now) {
    std::string sent;
    char piece[64];
    while (uint32_t got = request.TakeBody(now, piece, sizeof piece)) sent.append(piece, got);
    return sent;
  }

  feldra_test::CountingAllocator allocator_;
  int owner_ = 0;
};

TEST_F(ZHttpRequestTest, TheOwnerIsRegisteredForTheRequestsLife) {
  {
    ZHttpRequest request(Feldra::ZUrl("http://h/p"), &owner_, true, 30);
    EXPECT_EQ(Feldra::ZObjectLockRegistry::Get()->CountUses(&owner_), 1);
    EXPECT_EQ(request.GetTimeout(), 30);
  }
  EXPECT_EQ(Feldra::ZObjectLockRegistry::Get()->CountUses(&owner_), 0);
}

TEST_F(ZHttpRequestTest, AFinishedRequestKeepsItsStatus) {
  ZHttpRequest request(Feldra::ZUrl("http://h/p"), &owner_, true, 30);
  EXPECT_TRUE(request.IsIdle());
  request.SetStatus(ZHttpRequest::kQueued);
  EXPECT_TRUE(request.IsActive());
  EXPECT_TRUE(request.HasStatus(ZHttpRequest::kQueued | ZHttpRequest::kConnected));
  request.SetStatus(ZHttpRequest::kCompleted);
  EXPECT_TRUE(request.IsIdle());
  EXPECT_FALSE(request.IsActive());
  request.SetStatus(ZHttpRequest::kFinished);
  request.SetStatus(ZHttpRequest::kQueued);
  EXPECT_EQ(request.GetStatus(), ZHttpRequest::kFinished);
  EXPECT_FALSE(request.IsIdle());
}

TEST_F(ZHttpRequestTest, AnErrorBecomesTheThreadsLastResult) {
  const struct {
    int32_t error;
    int32_t result;
  } cases[] = {{0, Feldra::kResultOk},          {1, Feldra::kResultSendFailed},   {2, Feldra::kResultReceiveFailed},
               {3, Feldra::kResultOperationFailed}, {4, Feldra::kResultSendFailed}, {5, Feldra::kResultReceiveFailed},
               {6, Feldra::kResultConnectionFailed}, {7, Feldra::kResultConnectionLost},
               {8, Feldra::kResultConnectionFailed}, {9, Feldra::kResultClosed},    {10, Feldra::kResultOperationFailed},
               {11, Feldra::kResultAborted},       {12, Feldra::kResultClosed},      {13, Feldra::kResultInvalidOperation},
               {14, Feldra::kResultReceiveFailed}, {15, Feldra::kResultConnectionFailed},
               {16, Feldra::kResultTimeout},       {17, Feldra::kResultUnknown},     {99, Feldra::kResultUnknown}};
  ZHttpRequest request(Feldra::ZUrl("http://h/p"), &owner_, true, 30);
  for (const auto& c : cases) {
    request.SetError(c.error);
    EXPECT_EQ(Feldra::ZErrorContext::Get().GetLastError().code, c.result) << c.error;
    EXPECT_EQ(request.GetError(), c.error);
  }
}

TEST_F(ZHttpRequestTest, TheOwnErrorComesBeforeTheAnswersAndTheTransports) {
  ZHttpRequest request(Feldra::ZUrl("http://h/p"), &owner_, true, 30);
  request.SetMethod("GET");
  request.SendHead(false);
  request.SetTransportError(Feldra::kRequestTimedOut);
  EXPECT_EQ(request.GetError(), Feldra::kRequestTimedOut);
  const char answer[] = "HTTP/1.1 404 Not Found\r\n";
  request.GetResponse().AddLine(answer, sizeof answer - 1);
  request.GetResponse().AddLine("\r\n", 2);
  request.GetResponse().Finish(request.GetUrl());
  EXPECT_EQ(request.GetError(), Feldra::kRequestStatus);
  request.SetError(Feldra::kRequestAborted);
  EXPECT_EQ(request.GetError(), Feldra::kRequestAborted);
  request.SendHead(false);
  EXPECT_EQ(request.GetError(), Feldra::kRequestOk) << "a new send forgets the last one's errors";
}

TEST_F(ZHttpRequestTest, ASendCarriesTheWholeBodyEachTimeAndNoMoreThanItsLength) {
  ZHttpRequest request(Feldra::ZUrl("https://h/p"), &owner_, true, 30);
  request.SetMethod("POST");
  request.SetContentType("text/plain");
  request.SetContentLength(6);
  ASSERT_TRUE(request.WriteBody("abc", 3));
  const std::string head = request.SendHead(false).CStr();
  EXPECT_EQ(head.rfind("POST /p HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(head.find("Content-Length:6\r\n"), std::string::npos);
  EXPECT_NE(head.find("FL-BuildID:y@2013-05-14T15:46:41.610Z@KOLVBUILD-v4\r\n"), std::string::npos);
  EXPECT_EQ(request.GetStatus(), ZHttpRequest::kSendingBody);
  EXPECT_EQ(request.BodyRemaining(), 3);
  EXPECT_FALSE(request.WriteBody("defg", 4));
  EXPECT_EQ(request.GetError(), Feldra::kRequestBodyNotSent);
  ASSERT_TRUE(request.WriteBody("def", 3));
  EXPECT_TRUE(request.BodyEnded());
  EXPECT_EQ(Drain(request, 0), "abcdef");
  EXPECT_TRUE(request.BodyDrained());

  request.SendHead(false);  // as after a redirect
  EXPECT_EQ(Drain(request, 0), "abcdef");
}

TEST_F(ZHttpRequestTest, AnUnlimitedChunkedBodyEndsOnlyWhenFinished) {
  ZHttpRequest request(Feldra::ZUrl("http://h/p"), &owner_, true, 30);
  request.SetMethod("PUT");
  request.SetChunked(true);
  const std::string head = request.SendHead(false).CStr();
  EXPECT_NE(head.find("Transfer-Encoding:chunked\r\n"), std::string::npos);
  EXPECT_EQ(head.find("Content-Length"), std::string::npos);
  Feldra::ZMemoryBufferChain source(false);
  source.AppendBuffer(Feldra::ZMemoryBuffer::Create(5, "hello", 5));
  ASSERT_TRUE(request.SendBodyFrom(source));
  EXPECT_EQ(request.BodyRemaining(), -1);
  EXPECT_EQ(Drain(request, 0), "hello");
  EXPECT_FALSE(request.BodyDrained());
  EXPECT_TRUE(request.FinishChunked());
  EXPECT_TRUE(request.BodyDrained());
}

TEST_F(ZHttpRequestTest, ResetForgetsTheDescription) {
  ZHttpRequest request(Feldra::ZUrl("http://h/p"), &owner_, true, 30);
  request.SetMethod("POST");
  request.SetContentLength(3);
  request.SetChunked(true);
  request.GetUserHeaders().Set("X-A", "1");
  request.Reset();
  EXPECT_TRUE(request.GetMethod().IsEmpty());
  EXPECT_EQ(request.GetContentLength(), 0u);
  EXPECT_FALSE(request.IsChunked());
  EXPECT_EQ(request.GetUserHeaders().Count(), 0u);
}

}  // namespace
