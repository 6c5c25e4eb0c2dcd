#include "online/feldra/core/ZAuthTicket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "online/feldra/core/IServiceWork.h"
#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/SingletonRegistry.h"
#include "online/feldra/core/ZStopwatch.h"
#include "online/feldra/data/Base64.h"
#include "platform/store/StoreAppTicket.h"
#include "platform/store/StoreClient.h"
#include "platform/threads/Thread.h"
#include "tests/online/feldra/CountingAllocator.h"

namespace {

constexpr int64_t kAfterRetryMs = 5000;  // more than 4 whole seconds after the clock's start
constexpr int32_t kLocalTicketBytes = 18 + 8 + 8;  // the local store's mark, the user id as data, the user id

std::atomic<int64_t> fakeNow{0};
int64_t FakeClock() { return fakeNow.load(); }

/// Ticks that leave the ticket alone: the test refreshes it itself, on its own clock.
class IdleWork : public Feldra::IServiceWork {
 public:
  void ProcessRequests() override {}
  void UpkeepConnections() override {}
  void RefreshTicket() override {}
  void FlushMetrics() override {}
  void TrackUsage() override {}
  void FinalFlush() override {}
};

class ZAuthTicketTest : public testing::Test {
 protected:
  void SetUp() override {
    feldra_test::MakeErrorContextForTheProcess();
    fakeNow = 0;
    Feldra::ZStopwatch::SetClock(&FakeClock);
    platform::StoreClient::Init();
    Feldra::SetServiceDomain("services.test");
  }
  void TearDown() override {
    Feldra::Shutdown();
    platform::StoreClient::Shutdown();
    Feldra::ZStopwatch::SetClock(nullptr);
    Feldra::SetServiceDomain("");
    EXPECT_EQ(allocator_.LiveBlocks(), 0u);
  }
  Feldra::ZAuthTicket& Start() {
    EXPECT_EQ(Feldra::Initialize(&allocator_, "kolv", Feldra::kTransportSecure), 0);
    return *Feldra::ZAuthTicket::Get();
  }
  static void ExpectResetFields(Feldra::ZAuthTicket& ticket) {
    const Feldra::ZTicketRecord fields = ticket.Read();
    EXPECT_STREQ(fields.userId.CStr(), "0");
    EXPECT_STREQ(fields.ticketData.CStr(), "0");
    EXPECT_EQ(fields.provider, 0);
    EXPECT_EQ(fields.ticketSize, 0);
  }

  feldra_test::CountingAllocator allocator_;
  IdleWork idle_;
  Feldra::ScopedServiceWork work_{idle_};
};

TEST_F(ZAuthTicketTest, TheStoreTicketIsAskedOnceDueAndHeldWhenItArrivesOnTheGameThread) {
  Feldra::ZAuthTicket& ticket = Start();
  ExpectResetFields(ticket);  // requests before the first ticket carry these
  ticket.Refresh();
  EXPECT_EQ(ticket.GetState(), Feldra::ZAuthTicket::kNone);  // not 4 seconds after the start yet
  fakeNow = kAfterRetryMs;
  ticket.Refresh();
  EXPECT_EQ(ticket.GetState(), Feldra::ZAuthTicket::kRequested);
  platform::StoreClient::RunCallbacks();
  ASSERT_TRUE(ticket.IsHeld());
  const Feldra::ZTicketRecord fields = ticket.Read();
  EXPECT_EQ(fields.provider, 1);
  EXPECT_EQ(fields.ticketSize, kLocalTicketBytes);
  EXPECT_EQ(std::to_string(platform::StoreClient::GetUserId()), fields.userId.CStr());
  uint8_t bytes[64];
  uint32_t size = 0;
  ASSERT_TRUE(platform::StoreAppTicket::Get(bytes, sizeof(bytes), &size));
  EXPECT_STREQ(fields.ticketData.CStr(), Feldra::Base64Encode(bytes, size).CStr());
  fakeNow = 3 * kAfterRetryMs;
  ticket.Refresh();  // held: nothing is asked
  EXPECT_TRUE(ticket.IsHeld());
}

TEST_F(ZAuthTicketTest, AStoreFailureReturnsToNoTicketAndTheNextRequestWaitsMoreThanFourSeconds) {
  const struct {
    int32_t result;
    bool ioFailure;
  } failures[] = {{platform::StoreAppTicket::kResultFail, false}, {platform::StoreAppTicket::kResultOk, true}};
  Feldra::ZAuthTicket& ticket = Start();
  int64_t now = kAfterRetryMs;
  for (const auto& failure : failures) {
    fakeNow = now;
    ticket.Refresh();
    ASSERT_EQ(ticket.GetState(), Feldra::ZAuthTicket::kRequested);
    platform::StoreAppTicket::FailNext(failure.result, failure.ioFailure);
    platform::StoreClient::RunCallbacks();
    EXPECT_EQ(ticket.GetState(), Feldra::ZAuthTicket::kNone);
    EXPECT_EQ(ticket.GetProvider(), 0);
    EXPECT_EQ(ticket.GetTicketSize(), 0);
    fakeNow = now + 4999;  // 4 whole seconds: not yet
    ticket.Refresh();
    EXPECT_EQ(ticket.GetState(), Feldra::ZAuthTicket::kNone);
    now += 5000;
  }
  fakeNow = now;
  ticket.Refresh();
  EXPECT_EQ(ticket.GetState(), Feldra::ZAuthTicket::kRequested);
  platform::StoreClient::RunCallbacks();
  EXPECT_TRUE(ticket.IsHeld());
}

TEST_F(ZAuthTicketTest, WithoutAStoreNoTicketIsRequested) {
  platform::StoreClient::Shutdown();
  Feldra::ZAuthTicket& ticket = Start();
  fakeNow = kAfterRetryMs;
  ticket.Refresh();
  EXPECT_EQ(ticket.GetState(), Feldra::ZAuthTicket::kNone);
  ExpectResetFields(ticket);
}

TEST_F(ZAuthTicketTest, ADisabledTicketIsNeverRequestedAndIsAskedForAtOnceWhenEnabledAgain) {
  Feldra::ZAuthTicket& ticket = Start();
  ticket.SetEnabled(false);
  fakeNow = kAfterRetryMs;
  ticket.Refresh();
  EXPECT_EQ(ticket.GetState(), Feldra::ZAuthTicket::kNone);
  platform::StoreClient::RunCallbacks();
  ExpectResetFields(ticket);
  fakeNow = 10 * kAfterRetryMs;
  ticket.Refresh();
  EXPECT_EQ(ticket.GetState(), Feldra::ZAuthTicket::kNone) << "still disabled, however long it waits";
  ticket.SetEnabled(true);
  ticket.Refresh();  // no request was made while disabled: the wait is long over
  EXPECT_EQ(ticket.GetState(), Feldra::ZAuthTicket::kRequested);
  platform::StoreClient::RunCallbacks();
  EXPECT_TRUE(ticket.IsHeld());
}

TEST_F(ZAuthTicketTest, InvalidateForgetsOnlyAHeldTicketAndTheServerMayReplaceIt) {
  Feldra::ZAuthTicket& ticket = Start();
  ticket.Invalidate();  // none held: nothing changes
  EXPECT_EQ(ticket.GetState(), Feldra::ZAuthTicket::kNone);
  fakeNow = kAfterRetryMs;
  ticket.Refresh();
  platform::StoreClient::RunCallbacks();
  ASSERT_TRUE(ticket.IsHeld());
  ticket.AcceptServerTicket("c2VydmVyLXRpY2tldA==");
  EXPECT_TRUE(ticket.IsHeld());
  EXPECT_EQ(ticket.GetProvider(), Feldra::ZAuthTicket::kServerProvider);
  EXPECT_EQ(ticket.GetTicketSize(), 20);
  EXPECT_STREQ(ticket.GetTicketData().CStr(), "c2VydmVyLXRpY2tldA==");
  ticket.Invalidate();
  EXPECT_EQ(ticket.GetState(), Feldra::ZAuthTicket::kNone);
  ExpectResetFields(ticket);
  ticket.Refresh();  // the last request was just now
  EXPECT_EQ(ticket.GetState(), Feldra::ZAuthTicket::kNone);
  fakeNow = 2 * kAfterRetryMs + 1;
  ticket.Refresh();
  EXPECT_EQ(ticket.GetState(), Feldra::ZAuthTicket::kRequested);
}

TEST_F(ZAuthTicketTest, HeadersReadAWholeTicketWhileItArrivesOnAnotherThread) {
  Feldra::ZAuthTicket& ticket = Start();
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  struct Reader {
    Feldra::ZAuthTicket* ticket;
    std::atomic<bool>* stop;
    std::atomic<int>* torn;
  } reader{&ticket, &stop, &torn};
  platform::Thread thread;
  thread.Start("reader", [](void* context) -> uint32_t {
    auto* r = static_cast<Reader*>(context);
    while (!r->stop->load()) {
      const Feldra::ZTicketRecord fields = r->ticket->Read();
      if (fields.ticketSize != fields.ticketData.Length() && fields.ticketSize != 0) ++*r->torn;
    }
    return 0;
  }, &reader);
  for (int i = 0; i < 200; ++i) ticket.AcceptServerTicket(i % 2 ? "abc" : "abcdefgh");
  stop = true;
  thread.Join();
  EXPECT_EQ(torn.load(), 0);
}

}  // namespace
