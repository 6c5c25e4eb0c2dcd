/*
 * Checks the kit's sockets and the slots their operations complete in, first over the platform's
 * loopback, then over an installed driver. An operation that cannot finish at once stays pending
 * in its slot, and SocketSet's Wait performs it when the socket is ready. Waiting also returns at
 * once for a slot already complete, so the tests set a handled slot back to idle. Further tests
 * fill the list of local interfaces from a scripted one and send through a driver that loses,
 * doubles, reorders and delays datagrams.
 */
#include "net/transport/sockets/Socket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/kit/threads/ThreadedMode.h"
#include "net/transport/sockets/LocalInterfaces.h"
#include "net/transport/sockets/SocketSet.h"
#include "platform/net/NetworkInterfaces.h"
#include "tests/support/LossySocketDriver.h"
#include "tests/support/RecordingSocketDriver.h"

namespace {

using Corvane::InetAddress;
using Corvane::Socket;
using Corvane::SocketOperation;
using Corvane::SocketSet;

TEST(KitSocket, ALoopbackDatagramCompletesAPendingReceiveThroughTheSetsWait) {
  SocketSet set;
  Socket a, b;
  ASSERT_TRUE(a.Open(true));
  ASSERT_TRUE(b.Open(true));
  // Port 0 lets the system choose; Bind writes the chosen port back, so aAt and bAt can be used as
  // real addresses afterwards.
  InetAddress aAt(u"127.0.0.1", 0), bAt(u"127.0.0.1", 0);
  ASSERT_TRUE(a.Bind(aAt));
  ASSERT_TRUE(b.Bind(bAt));
  EXPECT_EQ(b.GetState(), Socket::kBound);
  EXPECT_NE(bAt.GetPort(), 0);
  EXPECT_EQ(b.GetLocalAddress(), bAt);
  EXPECT_TRUE(b.SetRecvBufferSize(8192));

  SocketOperation* receive = set.AllocateSlot();
  SocketOperation* send = set.AllocateSlot();
  uint8_t got[64] = {};
  InetAddress from;
  // The receive is posted before anything is sent, so it has to stay pending. Its buffer and
  // `from` are filled later, inside Wait, and must stay valid until then.
  ASSERT_TRUE(b.RecvFrom(got, sizeof(got), &from, *receive));
  EXPECT_EQ(receive->state, SocketOperation::kPending);  // nothing there yet
  EXPECT_FALSE(set.Wait(0));

  // sizeof counts the terminating zero, so nine bytes travel and the received buffer can be
  // compared as a string.
  const char hello[] = "datagram";
  ASSERT_TRUE(a.SendTo(hello, sizeof(hello), bAt, *send));
  EXPECT_EQ(send->state, SocketOperation::kComplete);
  EXPECT_EQ(send->transferred, sizeof(hello));
  EXPECT_TRUE(set.Wait(0));  // a slot already complete: true at once
  // Left complete, this slot would make the next Wait return at once without the receive having
  // been performed.
  send->state = SocketOperation::kIdle;

  ASSERT_TRUE(set.Wait(5000));
  EXPECT_EQ(receive->state, SocketOperation::kComplete);
  EXPECT_EQ(a.GetOperationResult(*receive), 0);
  EXPECT_EQ(receive->transferred, sizeof(hello));
  EXPECT_STREQ(reinterpret_cast<const char*>(got), "datagram");
  EXPECT_EQ(from, aAt);
  set.FreeSlot(receive);
  set.FreeSlot(send);
  EXPECT_EQ(set.GetAllocatedCount(), 0u);
}

TEST(KitSocket, SendsLeaveOnlyTheLoopbackAndTheSetHoldsSixteenSlots) {
  Socket socket;
  ASSERT_TRUE(socket.Open(true));
  SocketSet set;
  SocketOperation* send = set.AllocateSlot();
  const char byte = 1;
  // A refused send still completes its slot, with an error as its result, so nobody waits for it.
  EXPECT_FALSE(socket.SendTo(&byte, 1, InetAddress(u"10.1.2.3", 3074), *send));
  EXPECT_EQ(send->state, SocketOperation::kComplete);
  EXPECT_NE(socket.GetOperationResult(*send), 0);

  // Starts at 1 because the send above already took a slot.
  for (uint32_t i = 1; i < SocketSet::kSlotCount; ++i) ASSERT_NE(set.AllocateSlot(), nullptr);
  EXPECT_EQ(set.AllocateSlot(), nullptr);  // a ninth socket would find no slots
  set.FreeSlot(send);
  SocketOperation* again = set.AllocateSlot();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->position, 0u);  // the first free position
  socket.Close();
  EXPECT_EQ(socket.GetState(), Socket::kClosed);
}

TEST(KitSocket, AnInstalledDriverReplacesThePlatformsSockets) {
  test_support::RecordingSocketDriver driver;
  // Must come before the Socket is built: it already has its driver socket before Open is called.
  // The inner block ends the socket's life before the driver is taken out again.
  Corvane::SetSocketDriver(&driver);
  {
    SocketSet set;
    Socket socket(7);
    ASSERT_NE(socket.GetDriverSocket(), nullptr);
    ASSERT_TRUE(socket.Open(true));
    EXPECT_TRUE(socket.SetRecvBufferSize(8192));  // nothing to do
    InetAddress local(u"127.0.0.1", 0);
    ASSERT_TRUE(socket.Bind(local));
    EXPECT_EQ(local.GetPort(), 4242);  // what the driver chose

    SocketOperation* send = set.AllocateSlot();
    driver.sendStatus = Corvane::SocketDriver::kInProgress;
    const char data[5] = {};
    // Succeeds although the driver has sent nothing yet: the operation is pending, and `data` has
    // to stay in place until Wait performs it.
    ASSERT_TRUE(socket.SendTo(data, 5, InetAddress(u"127.0.0.2", 9), *send));
    EXPECT_EQ(send->state, SocketOperation::kPending);
    EXPECT_EQ(driver.calls.back().address.address, 0x7F000002u);
    EXPECT_EQ(driver.calls.back().address.port, 9);
    EXPECT_FALSE(set.Wait(10));  // the driver reports nothing ready
    driver.writable = true;
    driver.sendStatus = Corvane::SocketDriver::kDone;
    ASSERT_TRUE(set.Wait(10));  // the pending send is performed now
    EXPECT_EQ(send->state, SocketOperation::kComplete);
    EXPECT_EQ(send->transferred, 5u);
    // One select for each of the two Wait calls, including the one that found nothing ready.
    EXPECT_EQ(driver.selects, 2);

    SocketOperation* receive = set.AllocateSlot();
    driver.receiveStatus = Corvane::SocketDriver::kFailed;
    // A driver failure shows twice: the call returns false and the slot carries the kit's own
    // error code.
    EXPECT_FALSE(socket.RecvFrom(nullptr, 0, nullptr, *receive));
    EXPECT_EQ(socket.GetOperationResult(*receive), SocketOperation::kDriverError);
  }
  EXPECT_EQ(driver.destroyed, 1);
  // Taking the driver out returns the one that was installed.
  EXPECT_EQ(Corvane::SetSocketDriver(nullptr), &driver);
}

TEST(KitLocalInterfaces, LoopbackAndUnaddressedInterfacesAreLeftOut) {
  using platform::InterfaceKind;
  Corvane::LocalInterfaceList list;
  {
    // Having no interfaces is not a failure: the call succeeds with an empty list.
    platform::ScopedInterfaceList none({});
    EXPECT_TRUE(Corvane::FillLocalInterfaces(list));
    EXPECT_TRUE(list.entries.empty());
  }
  platform::ScopedInterfaceList scripted({{1, InterfaceKind::kLoopback, {127, 0, 0, 1}, {255, 0, 0, 0}, {}},
                                          {2, InterfaceKind::kEthernet, {127, 0, 0, 2}, {255, 255, 255, 0}, {}},
                                          {3, InterfaceKind::kOther, {0, 0, 0, 0}, {0, 0, 0, 0}, {}}});
  ASSERT_TRUE(Corvane::FillLocalInterfaces(list));
  ASSERT_EQ(list.entries.size(), 1u);
  const Corvane::LocalInterface& entry = list.entries[0];
  const uint8_t broadcast[4] = {127, 0, 0, 255};
  EXPECT_EQ(std::memcmp(&entry.broadcast, broadcast, 4), 0);
  EXPECT_EQ(entry.flags, Corvane::LocalInterface::kBroadcast);
  EXPECT_EQ(std::u16string(entry.name.GetText()), u"Unknown");
}

}  // namespace

namespace {

// Two kit sockets over the lossy driver, and what reaches the second.
class LossyPairTest : public ::testing::Test {
 protected:
  LossyPairTest() {
    // The driver goes in before the sockets are made, so both are created on it.
    Corvane::SetSocketDriver(&driver_);
    a_ = std::make_unique<Socket>();
    b_ = std::make_unique<Socket>();
    EXPECT_TRUE(a_->Open(true));
    EXPECT_TRUE(b_->Open(true));
    EXPECT_TRUE(a_->Bind(aAt_));
    EXPECT_TRUE(b_->Bind(bAt_));
    receive_ = set_.AllocateSlot();
    send_ = set_.AllocateSlot();
  }
  ~LossyPairTest() override {
    // The sockets go first, while their driver is still installed. Left to the members' own
    // destruction, they would outlive its removal.
    a_.reset();
    b_.reset();
    Corvane::SetSocketDriver(nullptr);
  }
  void Send(uint8_t name) {
    ASSERT_TRUE(a_->SendTo(&name, 1, bAt_, *send_));
    // Frees the slot for the next send and keeps the wait in Arriving from returning for a
    // finished send.
    send_->state = SocketOperation::kIdle;
  }
  // The names that arrive within the wait, in order.
  std::vector<uint8_t> Arriving(uint32_t waitMs) {
    std::vector<uint8_t> names;
    // Takes one datagram per round and stops at the first wait that brings none, so waitMs bounds
    // the wait for each datagram, not the total.
    for (;;) {
      uint8_t name = 0;
      InetAddress from;
      b_->RecvFrom(&name, 1, &from, *receive_);
      // RecvFrom may complete at once, and then no wait is needed. After a wait the state is
      // checked again, because true alone does not say which slot completed.
      if (receive_->state != SocketOperation::kComplete && !(set_.Wait(waitMs) && receive_->state == SocketOperation::kComplete)) {
        break;
      }
      receive_->state = SocketOperation::kIdle;
      names.push_back(name);
    }
    // The last receive is still pending and points at locals of the loop, so it is withdrawn
    // before they are forgotten.
    receive_->state = SocketOperation::kIdle;
    return names;
  }

  test_support::LossySocketDriver driver_{2026};
  SocketSet set_;
  std::unique_ptr<Socket> a_, b_;
  InetAddress aAt_{u"127.0.0.1", 0}, bAt_{u"127.0.0.1", 0};
  SocketOperation* receive_ = nullptr;
  SocketOperation* send_ = nullptr;
};

TEST_F(LossyPairTest, ACleanDriverDeliversInOrder) {
  for (uint8_t name = 1; name <= 3; ++name) Send(name);
  EXPECT_EQ(Arriving(200), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(LossyPairTest, DropsDuplicatesOvertakingDelaysAndAVanishedPeer) {
  // The rates used are 0 and 1, so each step has a certain outcome and does not depend on chance.
  driver_.dropRate = 1;
  Send(1);
  EXPECT_TRUE(Arriving(30).empty());
  driver_.dropRate = 0;
  driver_.duplicateRate = 1;
  Send(2);
  EXPECT_EQ(Arriving(200), (std::vector<uint8_t>{2, 2}));
  driver_.duplicateRate = 0;
  driver_.reorderRate = 1;
  Send(3);
  // Only 3 is held back; the rate is reset before 4 is sent, so 4 overtakes it.
  driver_.reorderRate = 0;
  Send(4);
  EXPECT_EQ(Arriving(200), (std::vector<uint8_t>{4, 3}));
  driver_.delayMs = 40;
  Send(5);
  // The 2000 is only an upper bound, far above the delay of 40, so a slow machine does not fail
  // the test.
  EXPECT_EQ(Arriving(2000), (std::vector<uint8_t>{5}));  // later, but it comes
  driver_.delayMs = 0;
  // Peers vanish by port: what is sent to b's port is lost from here on, although the send itself
  // still succeeds.
  driver_.vanished.insert(bAt_.GetPort());
  Send(6);
  EXPECT_TRUE(Arriving(30).empty());
  // Datagram 1 fell to the drop rate and 6 to the vanished peer; both count as dropped.
  EXPECT_EQ(driver_.dropped, 2u);
}

}  // namespace
