// PRUDP stations whose transports run their own threads: a synchronous connect from a
// thread that dispatches nothing, and reliable traffic through a lossy driver (drops,
// duplicates, reordering and delay) while the transport threads deliver it.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/sockets/SocketDriver.h"
#include "tests/net/transport/PRUDPLoopback.h"
#include "tests/support/LossySocketDriver.h"

namespace {

using Corvane::PRUDPEndPoint;
using prudp_test::LoopbackStation;

// Runs two loopback stations over a shared lossy driver, each with its own transport thread.
// Records that those threads write are read under the main lock.
class PRUDPThreadTest : public ::testing::Test {
 protected:
  // The lossy driver has to be installed and the timers shortened before the stations are built
  // and started.
  PRUDPThreadTest() : core_(Corvane::Core::Acquire()), previous_(Corvane::SetSocketDriver(&driver)) {
    prudp_test::ShortenTimers(Corvane::StreamSettings::ForType(Corvane::kStreamTypeGame));
    a = std::make_unique<LoopbackStation>();
    b = std::make_unique<LoopbackStation>();
    a->transport.Start();
    b->transport.Start();
  }
  ~PRUDPThreadTest() override {
    // The stations go first and explicitly. Left to member destruction, they would outlive the
    // change back to the previous driver and the release of the core.
    a.reset();
    b.reset();
    Corvane::SetSocketDriver(previous_);
    Corvane::Core::ReleaseInstance();
  }
  /// Waits (20 s at most) until the condition, read under the main lock, holds.
  static bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      {
        // The lock is held only for the check. Keeping it through the sleep would shut out the
        // threads that are to make the condition true.
        Corvane::MainLockHold hold;
        if (done()) return true;
      }
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  transport_test::ScopedLoopbackKit kit{true};
  Corvane::Core* core_;
  test_support::LossySocketDriver driver{2026};
  // Must stay declared after the driver: members are initialised in declaration order, and this
  // one's initialiser installs the driver.
  Corvane::SocketDriver* previous_;
  std::unique_ptr<LoopbackStation> a, b;
};

TEST_F(PRUDPThreadTest, ASynchronousConnectFromAThreadThatDispatchesNothingThenReliableTrafficThroughLoss) {
  PRUDPEndPoint* endPoint = a->stream.CreateEndPoint(b->URL());
  endPoint->SetEventHandler(&a->handler);
  Corvane::Result result;
  // Without a callback, Connect blocks until it has an outcome. The join also makes it correct to
  // read the result from this thread afterwards.
  std::thread caller([&] { endPoint->Connect(result, nullptr, nullptr, nullptr, nullptr, 10000); });
  caller.join();
  ASSERT_TRUE(result.IsSuccess()) << std::hex << result.GetCode();
  EXPECT_TRUE(WaitFor([&] { return endPoint->IsConnected(); }));

  {
    Corvane::MainLockHold hold;
    driver.dropRate = 0.05;
    driver.duplicateRate = 0.05;
    // Held-back and delayed datagrams are released from the transport threads' waits.
    driver.reorderRate = 0.05;
    driver.delayMs = 1;
  }
  constexpr uint32_t kMessages = 120;
  for (uint32_t i = 0; i < kMessages; ++i) {
    Corvane::Buffer* message = prudp_test::PlannedMessage(i);
    endPoint->Send(result, message, PRUDPEndPoint::kSendReliable);
    message->Release();
    ASSERT_TRUE(result.IsSuccess()) << i;
    // Keeps the sender from running far ahead. After message 9 at least 5 of the 10 sent must have
    // arrived, so no more than 5 are outstanding before the next batch. The index is at least 9
    // here, so the unsigned subtraction cannot wrap.
    if (i % 10 == 9) {
      ASSERT_TRUE(WaitFor([&] { return b->handler.messages.size() > i - 5; })) << i;
    }
  }
  ASSERT_TRUE(WaitFor([&] { return b->handler.messages.size() >= kMessages; }));
  // Held to the end of the test body, because the transport threads still run and could touch the
  // records being compared. It is let go before the fixture stops the stations.
  Corvane::MainLockHold hold;
  EXPECT_TRUE(prudp_test::ArrivedOnceInOrder(b->handler.messages, kMessages));
  EXPECT_TRUE(a->handler.faults.empty());
  a->stream.ReleaseEndPoint(endPoint);
}

TEST_F(PRUDPThreadTest, ASynchronousDisconnectWaitsForThePeersAcknowledgement) {
  PRUDPEndPoint* endPoint = a->stream.CreateEndPoint(b->URL());
  Corvane::Result result;
  endPoint->Connect(result, nullptr, nullptr, nullptr, nullptr, 10000);
  ASSERT_TRUE(result.IsSuccess());
  // Also blocks for lack of a callback, for at most 10 seconds.
  endPoint->Disconnect(result, nullptr, nullptr, 10000);
  EXPECT_TRUE(result.IsSuccess());
  // The return shows only that A's call is finished, so B's side is polled. It must have seen
  // exactly one disconnect.
  EXPECT_TRUE(WaitFor([&] { return endPoint->IsNotConnected() && b->handler.disconnects == 1; }));
  a->stream.ReleaseEndPoint(endPoint);
}

}  // namespace
